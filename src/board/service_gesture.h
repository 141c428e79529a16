#pragma once
// The service gesture that opens the boards' test pages on the splash: a left click on
// the loading sign while the Delete key's toggle is on and the key is not held down.
#include <Qt>

bool ServiceGestureAccepted(Qt::MouseButton button);
