/*
 * Gives monotonic milliseconds from the steady clock, unless a test has installed a clock of its
 * own. The override lives in a function-local static.
 */
#include "platform/monotonic_clock.h"

#include <chrono>

namespace {
MonotonicClock& Override()
{
    static MonotonicClock clock;
    return clock;
}
}  // namespace

qint64 MonotonicMillis()
{
    // An empty function counts as no override.
    if (Override())
        return Override()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

MonotonicClock SetMonotonicClock(MonotonicClock clock)
{
    MonotonicClock previous = std::move(Override());
    Override() = std::move(clock);
    return previous;
}
