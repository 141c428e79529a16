#pragma once
// Ends a fuzz run at a broken promise: the input is kept as a crash, named here.
#include <cstdio>

inline void Check(bool condition, const char* what = "a check failed")
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        __builtin_trap();
    }
}
