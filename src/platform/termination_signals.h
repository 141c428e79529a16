#pragma once
// SIGTERM and SIGINT from the desktop session are delivered to the event loop, where
// the program ends the same way as by its close button. The session does not wait for
// long: from the first signal on, errors are not shown in boxes (see error_box.h), and
// an end that takes longer than kEndGraceSeconds is cut short.
#include <functional>

inline constexpr unsigned kEndGraceSeconds = 4;
// The exit status of an end cut short.
inline constexpr int kEndOverdueExitCode = 3;

// Call once, after the application object exists and before the windows are created,
// so that a signal during start-up is kept for the event loop instead of killing.
void OnTerminationSignal(std::function<void()> handler);

// Whether SIGTERM or SIGINT has arrived in this run.
bool TerminationSignalled();
