#pragma once
// The three windows a ghost turn goes through, without the rest of the program: the
// ghost window's roster, the sound window's player reading the turn's choice, and the
// main window's scheduler. Removed in reverse order, also when a test stops early.
#include "windows/ghost/fm_ghost.h"
#include "windows/main/fm_main.h"
#include "windows/sound/fm_sound.h"

class GhostTurnWindows {
public:
    GhostTurnWindows()
    {
        fmGhost = new TfmGhost;
        fmSound = new TfmSound;
        fmMain = new TfmMain;
        fmSound->Player.SetActiveGhost(&fmGhost->Active);
    }
    ~GhostTurnWindows()
    {
        delete fmMain;
        delete fmSound;
        delete fmGhost;
        fmMain = nullptr;
        fmSound = nullptr;
        fmGhost = nullptr;
    }
    GhostTurnWindows(const GhostTurnWindows&) = delete;
    GhostTurnWindows& operator=(const GhostTurnWindows&) = delete;
};
