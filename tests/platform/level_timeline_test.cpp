/*
 * Checks LevelTimeline, which keeps a history of level values and answers which one was in force
 * at a given moment. Set records a change at a time, Plan records changes at offsets from a start
 * time, and At finds the latest change at or before the moment asked, falling back to the value
 * given to the constructor. Changes older than kKept are dropped, except the one still in force at
 * the horizon. A change stamped earlier than the last one takes the last one's time, and at equal
 * times the later call wins.
 */
#include "platform/level_timeline.h"

#include <gtest/gtest.h>

namespace {
using Clock = LevelTimeline::Clock;
using std::chrono::milliseconds;
}  // namespace

TEST(LevelTimeline, GivesTheLevelsInForceAtEachMoment)
{
    const Clock::time_point t0 = Clock::now();
    // 7 is what At answers before any change.
    LevelTimeline timeline(7);
    timeline.Set(1, t0);
    timeline.Set(2, t0 + milliseconds(10));
    timeline.Set(3, t0 + milliseconds(20));
    // Worked case: this change is moved to 20 ms, beside the 3 set there, so at 20 ms the answer
    // is 4.
    timeline.Set(4, t0 + milliseconds(15));  // stamped out of order: counts from the last one's time

    struct Row {
        const char* name;
        milliseconds at;
        uint32_t levels;
    };
    const Row rows[] = {
        {"before any change: the levels it was made with", milliseconds(-1), 7},
        {"at a change", milliseconds(0), 1},
        {"between two changes: the earlier", milliseconds(9), 1},
        {"at the next change", milliseconds(10), 2},
        {"at two changes of one moment: the later", milliseconds(20), 4},
        {"after the last change", milliseconds(5000), 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(timeline.At(t0 + row.at), row.levels);
    }
}

TEST(LevelTimeline, ForgetsOldChangesButKeepsTheOneInForce)
{
    const Clock::time_point t0 = Clock::now();
    LevelTimeline timeline(7);
    timeline.Set(1, t0);
    timeline.Set(2, t0 + milliseconds(100));
    // This change lies kKept plus 500 ms after t0, which pushes the change at t0 past the horizon.
    timeline.Set(3, t0 + LevelTimeline::kKept + milliseconds(500));
    // The 1 set at t0 would answer at 50 ms; with it forgotten, the oldest kept change, 2, answers
    // instead.
    EXPECT_EQ(timeline.At(t0 + milliseconds(50)), 2u) << "the change at t0 is forgotten: the oldest kept answers";
    EXPECT_EQ(timeline.At(t0 + LevelTimeline::kKept), 2u) << "still in force at the horizon";
    EXPECT_EQ(timeline.At(t0 + LevelTimeline::kKept + milliseconds(500)), 3u);
}

// A sound's planned changes hold from their offsets on; the next sound's plan makes what
// the last one had not reached yet at once, so the levels end where that plan ended.
TEST(LevelTimeline, PlannedChangesHoldFromTheirPointsAndACutShortPlanEndsAtOnce)
{
    const Clock::time_point t0 = Clock::now();
    LevelTimeline timeline(7);
    // Offsets count from t0: 1 at 0 ms, 2 at 50 ms, 3 at 100 ms.
    timeline.Plan({{milliseconds(0), 1}, {milliseconds(50), 2}, {milliseconds(100), 3}}, t0);
    EXPECT_EQ(timeline.At(t0 - milliseconds(1)), 7u);
    EXPECT_EQ(timeline.At(t0 + milliseconds(49)), 1u);
    EXPECT_EQ(timeline.At(t0 + milliseconds(50)), 2u);
    EXPECT_EQ(timeline.At(t0 + milliseconds(5000)), 3u);

    // A new plan at 60 ms cuts the old one short: its pending 3 takes effect at 60 ms, and the new
    // 4 lands at 60 + 40 = 100 ms.
    timeline.Plan({{milliseconds(40), 4}}, t0 + milliseconds(60));
    EXPECT_EQ(timeline.At(t0 + milliseconds(55)), 2u) << "what was reached stays";
    EXPECT_EQ(timeline.At(t0 + milliseconds(60)), 3u) << "the rest of the old plan at once";
    EXPECT_EQ(timeline.At(t0 + milliseconds(99)), 3u);
    EXPECT_EQ(timeline.At(t0 + milliseconds(100)), 4u);
}
