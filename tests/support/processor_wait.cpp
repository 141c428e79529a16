/*
 * Reads schedstat's second field, the nanoseconds spent waiting to run; an unreadable file gives
 * zero.
 */
#include "support/processor_wait.h"

#include <fstream>

std::chrono::nanoseconds WaitedForProcessor()
{
    std::ifstream stat("/proc/thread-self/schedstat");
    long long onProcessor = 0;
    long long waiting = 0;
    stat >> onProcessor >> waiting;
    return std::chrono::nanoseconds(waiting);
}
