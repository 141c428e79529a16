/*
 * Times and plays ghost events. The scheduler tick counts ticks up to a randomly drawn target,
 * then runs one turn and starts over. A turn picks an enabled ghost and copies its settings into
 * the active state. It draws a sound kind, number and effect, then asks DecideRegime whether the
 * current hour allows a sound. Playing goes through the actions: the library is loaded first, then
 * the sound is played.
 */
#include "attraction/ghost_turn.h"

#include "platform/random_source.h"

namespace {
constexpr int kFirstWait = 300;
constexpr int kWaitSpread = 900;  // waits of 300..1199 ticks
}  // namespace

void GhostSchedulerTick(qint32& GhostTick, qint32& GhostEventAt, const std::function<void()>& ghostTurn)
{
    ++GhostTick;
    Randomize();
    // The target is drawn only on the first tick after a reset: 300 plus a draw from Random(900).
    if (GhostTick == 1)
        GhostEventAt = kFirstWait + Random(kWaitSpread);
    if (GhostTick == GhostEventAt) {
        ghostTurn();
        // The reset makes the next tick number 1, which draws a new wait.
        GhostTick = 0;
    }
}

RegimeDecision DecideRegime(qint32 regime, qint32 fromHour, qint32 toHour, int hour)
{
    switch (regime) {
    case 1:
        return RegimeDecision::Play;
    case 2:
        // Regime 2 plays from 20:00 to 07:59; regime 3 plays from 08:00 to 19:59.
        return hour >= 20 || hour < 8 ? RegimeDecision::Play : RegimeDecision::Silent;
    case 3:
        return hour >= 8 && hour < 20 ? RegimeDecision::Play : RegimeDecision::Silent;
    case 4: {
        // Both hours included; a from-hour later than the to-hour wraps past midnight.
        const bool inside =
            fromHour <= toHour ? hour >= fromHour && hour <= toHour : hour >= fromHour || hour <= toHour;
        // For example, from 22 to 3: hours 23 and 2 play, and hour 12 is silent.
        return inside ? RegimeDecision::Play : RegimeDecision::Silent;
    }
    case 5:
        return RegimeDecision::DrawForRandom;
    default:
        return RegimeDecision::Silent;
    }
}

void GhostTurn(const GhostRoster& roster, ActiveGhostState& active, GhostTurnActions& actions)
{
    // Cleared first, so an all-off roster leaves no ghost from an earlier turn; the Nrav, Dop and
    // effect fields are not cleared here.
    active.EnabledCount = active.GhostPick = active.ActiveGhost = 0;
    active.ActiveSpecial = active.ActiveRegime = active.ActiveSoundKind = active.ActiveSoundNumber = 0;

    for (int k = 1; k <= kGhostCount; ++k)
        if (roster.Ghosts[size_t(k)].ON)
            ++active.EnabledCount;
    if (active.EnabledCount == 0)
        return;

    Randomize();
    active.GhostPick = Random(active.EnabledCount) + 1;
    active.ActiveSoundKind = Random(2);
    active.ActiveSoundNumber = Random(10);
    active.ActiveSoundEffect = Random(3);

    // The pick is a ghost number to search from, not an index among the enabled ghosts.
    int chosen = 0;
    for (int step = 0; step < kGhostCount && chosen == 0; ++step) {
        // The search starts at ghost GhostPick and wraps. With pick 7 it checks 7, 8, 1, 2 and so
        // on; since a ghost is enabled, one is found within eight steps.
        const int k = (active.GhostPick - 1 + step) % kGhostCount + 1;
        if (roster.Ghosts[size_t(k)].ON)
            chosen = k;
    }
    const TGhostRecord& ghost = roster.Ghosts[size_t(chosen)];
    active.ActiveGhost = chosen;
    active.ActiveSpecial = ghost.Special;
    active.ActiveRegime = ghost.Regime;
    active.ActiveRegime_Dop_1 = ghost.Regime_Dop_1;
    active.ActiveRegime_Dop_1a = ghost.Regime_Dop_1a;
    active.ActiveNrav_1 = ghost.Nrav_1;
    active.ActiveNrav_2 = ghost.Nrav_2;
    active.ActiveNrav_3 = ghost.Nrav_3;
    active.ActiveNrav_4 = ghost.Nrav_4;

    const int hour = LocalTime().hour();
    bool play = false;
    switch (DecideRegime(active.ActiveRegime, active.ActiveRegime_Dop_1, active.ActiveRegime_Dop_1a, hour)) {
    case RegimeDecision::Silent:
        break;
    case RegimeDecision::Play:
        play = true;
        break;
    case RegimeDecision::DrawForRandom:
        // Regime 5 shows the unknown-hours notice, then plays only when a second Random(2) draw
        // gives 1.
        actions.ShowUnknownHours();
        play = Random(2) == 1;
        break;
    }
    if (play) {
        actions.LoadGhostLibrary();
        actions.PlayGhostSound();
    }
}
