#pragma once
// The left/right levels of the program's stream over the last few seconds, each with
// the moment it was set. A sound's frames take the levels set at the same point of the
// sound's own time, so a pan started with a sound is heard from the sound's start,
// however long the device took to open and however far ahead it buffers.
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>

class LevelTimeline {
public:
    using Clock = std::chrono::steady_clock;
    // Changes older than this are forgotten, but for the one in force at that point.
    static constexpr auto kKept = std::chrono::seconds(10);

    explicit LevelTimeline(uint32_t initial);
    void Set(uint32_t levels, Clock::time_point at);
    // The levels in force at `at`: the last set at or before it; the oldest kept for an
    // earlier moment.
    uint32_t At(Clock::time_point at) const;
    // When the levels were last set.
    Clock::time_point LastSet() const;

private:
    struct Change {
        Clock::time_point at;
        uint32_t levels;
    };
    mutable std::mutex mutex_;
    std::deque<Change> changes_;
};
