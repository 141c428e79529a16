#pragma once
// Time the calling thread has spent waiting for a processor since it started (Linux
// schedstat; zero where the kernel does not keep it). Subtracted from a wall-clock
// measurement, it leaves what the code itself held the thread for, also on a loaded
// machine.
#include <chrono>

std::chrono::nanoseconds WaitedForProcessor();
