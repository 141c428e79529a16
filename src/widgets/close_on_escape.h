#pragma once
// Escape closes a child window the way its own close control does: the same handler,
// run through the program's guard. On a bare X server it is the keyboard's way out.
// A held Escape closes it once, on its press, not again on each repeat.
#include <functional>

class QWidget;

void CloseOnEscape(QWidget* window, std::function<void()> closeHandler);
