#pragma once
// The attraction scheduler's count of minutes and the ghost turn it starts: pick an
// enabled ghost, draw a sound, and play it when the ghost's regime allows the hour.
#include <functional>

#include "attraction/active_ghost_state.h"
#include "attraction/ghost_roster.h"

// What a ghost turn calls out to: the sound player and the ghost settings window.
class GhostTurnActions {
public:
    virtual ~GhostTurnActions() = default;
    virtual void LoadGhostLibrary() = 0;
    virtual void PlayGhostSound() = 0;
    // A ghost of the random regime was drawn: its hour fields show "??".
    virtual void ShowUnknownHours() = 0;
};

// One scheduler tick: counts it, draws the wait at the first tick and runs the turn
// when the count reaches it, then starts counting again.
void GhostSchedulerTick(qint32& GhostTick, qint32& GhostEventAt, const std::function<void()>& ghostTurn);

// Whether a ghost of this regime (and these hours, for the pre-set time) may sound at
// hour h; the random regime draws once more.
enum class RegimeDecision { Silent, Play, DrawForRandom };
RegimeDecision DecideRegime(qint32 regime, qint32 fromHour, qint32 toHour, int hour);

// Reads the roster and writes what it chose and drew into active.
void GhostTurn(const GhostRoster& roster, ActiveGhostState& active, GhostTurnActions& actions);
