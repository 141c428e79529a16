// The main window's side of the attraction scheduler: its tick hands the ghost turn
// the roster of the ghost window and the sound player of the sound window.
#include "attraction/ghost_turn.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/main/fm_main.h"
#include "windows/sound/fm_sound.h"

namespace {
class ProgramGhostTurnActions : public GhostTurnActions {
public:
    void LoadGhostLibrary() override { fmSound->Player.LoadGhostLibrary(); }
    void PlayGhostSound() override { fmSound->Player.PlayGhostSound(); }
    void ShowUnknownHours() override { fmGhost->ShowUnknownHours(); }
};
}  // namespace

void TfmMain::Timer_GhostTimer()
{
    GhostSchedulerTick(GhostTick, GhostEventAt, [] {
        ProgramGhostTurnActions actions;
        GhostTurn(fmGhost->Roster, fmGhost->Active, actions);
    });
}
