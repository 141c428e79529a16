#pragma once
// SIGTERM and SIGINT from the desktop session are delivered to the event loop, where
// the program ends the same way as by its close button.
#include <functional>

// Call once, after the application object exists.
void OnTerminationSignal(std::function<void()> handler);
