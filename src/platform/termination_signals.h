#pragma once
// SIGTERM, SIGINT and SIGHUP from the desktop session are delivered to the event loop,
// where the program ends the same way as by its close button. The session does not wait
// for long: from the first signal on, errors are not shown in boxes (see error_box.h),
// and an end that takes longer than kEndGraceSeconds is cut short. The limit is kept by a
// thread of its own, so a main thread stuck in the kernel (a stalled disk) cannot hold
// it up.
#include <functional>
#include <optional>

inline constexpr unsigned kEndGraceSeconds = 4;
// The exit status of an end cut short.
inline constexpr int kEndOverdueExitCode = 3;

// Call once, after the application object exists and before the windows are created,
// so that a signal during start-up is kept for the event loop instead of killing.
void OnTerminationSignal(std::function<void()> handler);

// The session ends the program without a signal (its end-of-session request, a lost
// display): from now on the same as after a signal, time limit included.
void StartSessionEnd();

// Whether the session's end has begun in this run (a signal or StartSessionEnd).
bool TerminationSignalled();

// The time left before such an end is cut short; none when it has not begun (or nothing
// keeps its time).
std::optional<int> EndTimeLeftMs();
