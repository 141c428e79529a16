#pragma once
// The left/right levels of the program's stream over the last few seconds and the
// next few, each with the moment it holds from. A sound's frames take the levels in
// force at the same point of the sound's own time, so a pan that comes with a sound is
// heard from the sound's start, however long the device took to open and however far
// ahead it buffers.
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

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
    // Changes planned from `start` on, each at its offset from it. Changes planned
    // before for a later moment than `start` are made at `start` instead, in order, so
    // levels left by a plan cut short are the ones it would have ended on.
    void Plan(const std::vector<std::pair<Clock::duration, uint32_t>>& planned, Clock::time_point start);

private:
    // Drops the changes superseded before `before`; the caller holds the lock.
    void Forget(Clock::time_point before);

    struct Change {
        Clock::time_point at;
        uint32_t levels;
    };
    mutable std::mutex mutex_;
    std::deque<Change> changes_;
};
