/*
 * Tests the ghost scheduler and a ghost's turn against scripted random draws and a fixed clock.
 * GhostSchedulerTick counts ticks, draws a wait at the first one, and runs the turn when the count
 * reaches it. GhostTurn picks an enabled ghost, copies its fields into ActiveGhostState and draws
 * the sound. It then uses the ghost's regime and the hour to decide whether to load and play.
 * RecordingActions logs what the turn asks for.
 */
#include "attraction/ghost_turn.h"
#include "support/named_rows.h"
#include "support/sound_fakes.h"

#include <gtest/gtest.h>

namespace {
// Logs each action as a short tag, in call order.
class RecordingActions : public GhostTurnActions {
public:
    void LoadGhostLibrary() override { calls.push_back("load"); }
    void PlayGhostSound() override { calls.push_back("play"); }
    void ShowUnknownHours() override { calls.push_back("??"); }
    std::vector<std::string> calls;
};

// Enables the listed ghosts with one regime and sets Special to k % 6, so the chosen ghost can be
// recognised afterwards.
GhostRoster RosterWith(std::initializer_list<int> enabled, qint32 regime = 1)
{
    GhostRoster roster;
    for (int k : enabled) {
        roster.Ghosts[size_t(k)].ON = true;
        roster.Ghosts[size_t(k)].Regime = regime;
        roster.Ghosts[size_t(k)].Special = k % 6;
    }
    return roster;
}
using Calls = std::vector<std::string>;
}  // namespace

TEST(GhostScheduler, DrawsTheWaitAtTheFirstTickAndRunsTheTurnWhenTheCountReachesIt)
{
    ScriptedRandom random({0, 899});
    qint32 tick = 0;
    qint32 eventAt = 0;
    int turns = 0;
    auto turn = [&] { ++turns; };

    GhostSchedulerTick(tick, eventAt, turn);
    // The wait is the draw plus 300: 0 gives 300 here, and 899 gives 1199 below. Every tick seeds
    // the generator, but only a tick that starts from a count of 0 draws.
    EXPECT_EQ((std::pair{tick, eventAt}), (std::pair{1, 300}));
    EXPECT_EQ(random.calls, (Calls{"seed", "R900"}));
    for (int i = 2; i < 300; ++i)
        GhostSchedulerTick(tick, eventAt, turn);
    EXPECT_EQ((std::pair{tick, turns}), (std::pair{299, 0}));
    GhostSchedulerTick(tick, eventAt, turn);
    // The tick that brings the count to 300 runs the turn and resets the count to 0.
    EXPECT_EQ((std::pair{tick, turns}), (std::pair{0, 1}));

    random.calls.clear();
    GhostSchedulerTick(tick, eventAt, turn);
    EXPECT_EQ((std::pair{tick, eventAt}), (std::pair{1, 1199}));
    EXPECT_EQ(random.calls, (Calls{"seed", "R900"}));

    // A stop freezes the count: the next tick simply goes on from it.
    tick = 250;
    eventAt = 700;
    random.calls.clear();
    GhostSchedulerTick(tick, eventAt, turn);
    EXPECT_EQ((std::pair{tick, eventAt}), (std::pair{251, 700}));
    EXPECT_EQ(random.calls, (Calls{"seed"}));
}

TEST(GhostTurn, NoEnabledGhostDrawsNothingAndResetsTheTurnFields)
{
    ScriptedRandom random;
    RecordingActions actions;
    GhostRoster roster = RosterWith({});
    ActiveGhostState active;
    roster.Ghosts[3].Regime = 1;  // a regime alone does not enable a ghost
    active.ActiveGhost = active.ActiveSpecial = active.ActiveSoundNumber = active.GhostPick = 4;
    active.ActiveSoundEffect = active.ActiveNrav_2 = 2;
    // With no ghost enabled nothing is drawn or played. The pick and the active fields go to 0,
    // while the sound effect and Nrav_2 keep their earlier values.
    GhostTurn(roster, active, actions);
    EXPECT_TRUE(random.calls.empty());
    EXPECT_TRUE(actions.calls.empty());
    EXPECT_EQ((std::array{active.EnabledCount, active.GhostPick, active.ActiveGhost, active.ActiveSpecial,
                          active.ActiveSoundNumber}),
              (std::array{0, 0, 0, 0, 0}));
    EXPECT_EQ((std::pair{active.ActiveSoundEffect, active.ActiveNrav_2}), (std::pair{2, 2})) << "kept from before";
}

TEST(GhostTurn, DrawsInOrderAndSearchesFromThePickedGhostNumber)
{
    struct Case {
        std::initializer_list<int> enabled;
        int pickDraw;
        int chosen;
    };
    // The pick draw from R<n>, plus 1, is a ghost number, and the search runs upward from it to
    // the first enabled ghost. With 1 and 8 enabled, a draw of 1 picks number 2 and lands on 8.
    // With 2, 4 and 6 enabled, a draw of 2 picks 3 and lands on 4.
    const Case cases[] = {
        {{5}, 0, 5},    {{7, 8}, 0, 7},    {{7, 8}, 1, 7},    {{1, 8}, 0, 1},
        {{1, 8}, 1, 8}, {{2, 4, 6}, 2, 4}, {{2, 4, 6}, 0, 2}, {{1, 2, 3, 4, 5, 6, 7, 8}, 7, 8},
    };
    // At noon regime 1 plays, so each case ends with load, then play.
    FixedClock clock(QTime(12, 0));
    for (const Case& c : cases) {
        // The sound draws come after the pick, each taken as drawn: 1 from R2 for the kind, 7 from
        // R10 for the number, and 2 from R3 for the effect.
        ScriptedRandom random({c.pickDraw, 1, 7, 2});
        RecordingActions actions;
        GhostRoster roster = RosterWith(c.enabled);
        ActiveGhostState active;
        roster.Ghosts[size_t(c.chosen)].Nrav_3 = 42;
        roster.Ghosts[size_t(c.chosen)].Regime_Dop_1a = 17;
        GhostTurn(roster, active, actions);
        const int n = int(c.enabled.size());
        EXPECT_EQ(random.calls, (Calls{"seed", "R" + std::to_string(n), "R2", "R10", "R3"}));
        EXPECT_EQ(active.EnabledCount, n);
        EXPECT_EQ(active.GhostPick, c.pickDraw + 1);
        EXPECT_EQ(active.ActiveGhost, c.chosen) << "pick " << c.pickDraw;
        EXPECT_EQ(active.ActiveSpecial, c.chosen % 6);
        EXPECT_EQ((std::array{active.ActiveNrav_3, active.ActiveRegime_Dop_1a, active.ActiveRegime}),
                  (std::array{42, 17, 1}));
        EXPECT_EQ((std::array{active.ActiveSoundKind, active.ActiveSoundNumber, active.ActiveSoundEffect}),
                  (std::array{1, 7, 2}));
        EXPECT_EQ(actions.calls, (Calls{"load", "play"}));
    }
}

namespace {
// from and to go into Regime_Dop_1 and Regime_Dop_1a and are set by the regime 4 rows.
struct RegimeCase {
    const char* name;
    qint32 regime;
    qint32 from;
    qint32 to;
    QTime time;
    std::optional<int> randomDraw;  // regime 5's extra draw
    Calls calls;
};
void PrintTo(const RegimeCase& c, std::ostream* os) { *os << c.name; }

const Calls kPlay{"load", "play"};
const Calls kNone{};
// Regime 0 never plays and regime 1 always plays. Regime 2 plays from 20:00 to 7:59 and regime 3
// from 8:00 to 19:59. Regime 4 plays from the start of the from hour to the end of the to hour,
// across midnight when from is later, so 22 to 2 covers 22:00 to 2:59. Regime 5 shows the unknown
// hours and plays only on an extra draw of 1. Regime 6 and regimes below 0 never play.
const RegimeCase kRegimeCases[] = {
    {"NeverPlays", 0, 0, 0, QTime(12, 0), {}, kNone},
    {"AroundTheClockPlaysAtNight", 1, 0, 0, QTime(3, 0), {}, kPlay},
    {"RegimePastTheLastPlaysNot", 6, 0, 0, QTime(12, 0), {}, kNone},
    {"NegativeRegimePlaysNot", -1, 0, 0, QTime(12, 0), {}, kNone},
    {"NightStartsAt20", 2, 0, 0, QTime(20, 0), {}, kPlay},
    {"NightAtTheDaysLastMinute", 2, 0, 0, QTime(23, 59), {}, kPlay},
    {"NightAtMidnight", 2, 0, 0, QTime(0, 0), {}, kPlay},
    {"NightLastMinuteBefore8", 2, 0, 0, QTime(7, 59), {}, kPlay},
    {"NightEndsAt8", 2, 0, 0, QTime(8, 0), {}, kNone},
    {"NightNotAt1959", 2, 0, 0, QTime(19, 59), {}, kNone},
    {"DaytimeStartsAt8", 3, 0, 0, QTime(8, 0), {}, kPlay},
    {"DaytimeLastMinuteBefore20", 3, 0, 0, QTime(19, 59), {}, kPlay},
    {"DaytimeEndsAt20", 3, 0, 0, QTime(20, 0), {}, kNone},
    {"DaytimeNotAt0759", 3, 0, 0, QTime(7, 59), {}, kNone},
    {"PresetStartsOnTheFromHour", 4, 8, 20, QTime(8, 0), {}, kPlay},
    {"PresetTakesTheWholeToHour", 4, 8, 20, QTime(20, 59), {}, kPlay},
    {"PresetNotBeforeTheFromHour", 4, 8, 20, QTime(7, 59), {}, kNone},
    {"PresetEndsAfterTheToHour", 4, 8, 20, QTime(21, 0), {}, kNone},
    {"PresetOverMidnightStarts", 4, 22, 2, QTime(22, 0), {}, kPlay},
    {"PresetOverMidnightBeforeMidnight", 4, 22, 2, QTime(23, 30), {}, kPlay},
    {"PresetOverMidnightAtMidnight", 4, 22, 2, QTime(0, 0), {}, kPlay},
    {"PresetOverMidnightWholeToHour", 4, 22, 2, QTime(2, 59), {}, kPlay},
    {"PresetOverMidnightEnds", 4, 22, 2, QTime(3, 0), {}, kNone},
    {"PresetOverMidnightNotBefore", 4, 22, 2, QTime(21, 59), {}, kNone},
    {"PresetOneHourInside", 4, 5, 5, QTime(5, 30), {}, kPlay},
    {"PresetOneHourAfter", 4, 5, 5, QTime(6, 0), {}, kNone},
    {"RandomShowsUnknownHoursAndPlaysOnADrawOfOne", 5, 0, 0, QTime(12, 0), 1, {"??", "load", "play"}},
    {"RandomShowsUnknownHoursAndStaysQuietOnZero", 5, 0, 0, QTime(12, 0), 0, {"??"}},
};

class GhostTurnRegime : public ::testing::TestWithParam<RegimeCase> {};
}  // namespace

TEST_P(GhostTurnRegime, DecidesByTheHour)
{
    const RegimeCase& c = GetParam();
    FixedClock clock(c.time);
    // Four zero draws give pick 0 and zero sound values; regime 5 adds its fifth draw.
    std::deque<int> script{0, 0, 0, 0};
    if (c.randomDraw)
        script.push_back(*c.randomDraw);
    ScriptedRandom random(script);
    RecordingActions actions;
    GhostRoster roster = RosterWith({3}, c.regime);
    ActiveGhostState active;
    roster.Ghosts[3].Regime_Dop_1 = c.from;
    roster.Ghosts[3].Regime_Dop_1a = c.to;
    GhostTurn(roster, active, actions);
    EXPECT_EQ(actions.calls, c.calls);
    Calls draws{"seed", "R1", "R2", "R10", "R3"};
    if (c.randomDraw)
        draws.push_back("R2");
    EXPECT_EQ(random.calls, draws) << "the four draws come first, also when nothing plays";
}

INSTANTIATE_TEST_SUITE_P(Rows, GhostTurnRegime, ::testing::ValuesIn(kRegimeCases), RowName());
