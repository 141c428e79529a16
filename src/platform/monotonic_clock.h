#pragma once
// Milliseconds on a clock that only goes forward (never the time of day), for limits
// on how often a peer may do something. Tests put in a clock of their own.
#include <QtGlobal>
#include <functional>

qint64 MonotonicMillis();

using MonotonicClock = std::function<qint64()>;
// For tests: returns the clock installed before; an empty one goes back to the system's.
MonotonicClock SetMonotonicClock(MonotonicClock clock);
