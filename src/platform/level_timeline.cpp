/*
 * Keeps a time-ordered list of level changes, one per moment from which new levels hold, behind a
 * mutex so that setters and readers on different threads see one list. Set and Plan append changes
 * and then trim old ones with Forget; At looks up the change in force at a moment. The list is
 * never empty and its times never decrease, since every append is raised to at least the last
 * time.
 */
#include "platform/level_timeline.h"

#include <algorithm>

// The first change stands at the earliest possible time, so any lookup before the first Set still
// finds the initial levels.
LevelTimeline::LevelTimeline(uint32_t initial) : changes_{{Clock::time_point::min(), initial}} {}

void LevelTimeline::Set(uint32_t levels, Clock::time_point at)
{
    std::lock_guard lock(mutex_);
    // Times only go forward; a change stamped earlier than the last one counts from it.
    changes_.push_back({std::max(at, changes_.back().at), levels});
    Forget(at - kKept);
}

void LevelTimeline::Forget(Clock::time_point before)
{
    // Only the front is dropped, and only while the next change also started before `before`. For
    // changes at 0 s and 5 s and a `before` of 12 s, the 0 s one goes and the 5 s one stays,
    // because it is still in force at 12 s.
    while (changes_.size() > 1 && changes_[1].at < before)
        changes_.pop_front();
}

uint32_t LevelTimeline::At(Clock::time_point at) const
{
    std::lock_guard lock(mutex_);
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), at,
                                        [](Clock::time_point t, const Change& c) { return t < c.at; });
    // The first change later than `at` is found; the one before it is in force.
    return after == changes_.begin() ? after->levels : std::prev(after)->levels;
}

void LevelTimeline::Plan(const std::vector<std::pair<Clock::duration, uint32_t>>& planned, Clock::time_point start)
{
    std::lock_guard lock(mutex_);
    // Taking the minimum with start keeps the list in order, because every clamped time stays at
    // or below every later one.
    for (Change& change : changes_)
        change.at = std::min(change.at, start);
    for (const auto& [offset, levels] : planned)
        changes_.push_back({std::max(start + offset, changes_.back().at), levels});
    Forget(start - kKept);
}
