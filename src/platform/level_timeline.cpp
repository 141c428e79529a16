#include "platform/level_timeline.h"

#include <algorithm>

LevelTimeline::LevelTimeline(uint32_t initial) : changes_{{Clock::time_point::min(), initial}} {}

void LevelTimeline::Set(uint32_t levels, Clock::time_point at)
{
    std::lock_guard lock(mutex_);
    // Times only go forward; a change stamped earlier than the last one counts from it.
    changes_.push_back({std::max(at, changes_.back().at), levels});
    while (changes_.size() > 1 && changes_[1].at < at - kKept)
        changes_.pop_front();
}

uint32_t LevelTimeline::At(Clock::time_point at) const
{
    std::lock_guard lock(mutex_);
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), at,
                                        [](Clock::time_point t, const Change& c) { return t < c.at; });
    return after == changes_.begin() ? after->levels : std::prev(after)->levels;
}

LevelTimeline::Clock::time_point LevelTimeline::LastSet() const
{
    std::lock_guard lock(mutex_);
    return changes_.back().at;
}
