#pragma once
// The main window's layout at every show and its 100-ms hover polling, applied to the
// window's controls. The rules themselves are in main_layout.h.
#include "windows/main/main_controls.h"

#include <QPoint>

// The window state one tick reads besides the controls.
struct MainHoverState {
    bool subFormOpen = false;
    bool startPressed = false;
    qint32 languare = 0;
    int startFaceIndex = 0;   // kept from tick to tick
    int drawnStartFace = -1;  // the face ButtonFace holds; -1 for none
};

// Fills the controls' "Test" labels and arrows from their quick panels, by name.
void FindPanelLabels(MainControls& controls);

// Places the close and settings buttons and the four ghost pictures, hides Panel_Setting.
void LayoutMainWindow(const MainControls& controls);

// One polling tick with the cursor at `cursor` (screen coordinates). A look is set only
// when it changes, so a tick with nothing moving changes and repaints nothing.
void MainHoverTick(const MainControls& controls, QPoint cursor, MainHoverState& state);
