#pragma once
// The main window: borderless, 800 x 600, at the top centre of the desktop. Closing it
// ends the program.
#include "ui/bitmap_list.h"
#include "ui/form.h"

#include <QImage>

class QTimer;
class TShape;
struct MainControls;

class TfmMain : public TForm {
    Q_OBJECT
public:
    TfmMain();

    void FormCreate() override;
    void FormDestroy() override;

    void Sb_CloseClick();
    // The language label: switches between English and Russian.
    void Lbl_LangClick();

    // Places the window buttons and the ghost pictures at every show.
    void LayoutMainWindow();
    // Timer_Work, every 100 ms for the whole run: runs MainHoverTick.
    void Timer_WorkTimer();
    // Hover and pressed looks from the cursor position.
    void MainHoverTick();
    // Starts (or restarts) the first-start presentation; one step per Timer_Presentation event.
    void Sb_PresentationClick();
    void Timer_PresentationTimer();

    // Refresh of one row of ghost n's quick-settings panel (n 1..8).
    void ShowGhostSpecial(int n);
    void ShowGhostRegime(int n);
    void ShowGhostNrav(int n);
    void ShowGhostVolume(int n);
    // The attraction scheduler's tick (Timer_Ghost, every 60 s while the attraction runs).
    void Timer_GhostTimer();

    // Main-window state other windows read or write.
    bool LogoShown = false;
    bool AttractionRunning = false;
    bool SubFormOpen = false;
    bool StartPressed = false;
    qint32 PresentationTick = 0;
    int StartFaceIndex = 0;  // the Start face last chosen from BitmapList_Yellow
    qint32 GhostTick = 0;
    qint32 GhostEventAt = 0;

    // The quick-settings panels over the four ghost pictures.
    QWidget* Panel_Ghost_1 = nullptr;
    QWidget* Panel_Ghost_2 = nullptr;
    QWidget* Panel_Ghost_3 = nullptr;
    QWidget* Panel_Ghost_4 = nullptr;
    // The plain quick-settings panels of ghosts 5..8.
    QWidget* Panel_Ghost_5 = nullptr;
    QWidget* Panel_Ghost_6 = nullptr;
    QWidget* Panel_Ghost_7 = nullptr;
    QWidget* Panel_Ghost_8 = nullptr;

    QTimer* Timer_Work = nullptr;          // 100 ms, the whole run
    QTimer* Timer_Ghost = nullptr;         // 60 s, while the attraction runs
    QTimer* Timer_Presentation = nullptr;  // 20 ms, while the presentation runs

    // Picture lists shared with the other windows.
    TBitmapList BitmapList_Btn;     // 10 small window buttons
    TBitmapList BitmapList_Yellow;  // 62 button faces, check images, knobs, backgrounds
    TBitmapList BitmapList_Ghost;   // 40: ten per ghost picture

    // Status lights (colours 0x00BBGGRR), each in its own 20 x 20 panel.
    QWidget* Panel_Indicator_Attraction_Show = nullptr;
    TShape* Indicator_Attraction_Show = nullptr;
    QWidget* Panel_Indicator_Web = nullptr;
    TShape* Indicator_Web = nullptr;

protected:
    void FormShow() override;
    // Fills the eight quick-settings panels and binds their arrows, and runs the hover
    // polling and the presentation on their timers (fm_main_quick_panels.cpp, fm_main_live.cpp).
    void BuildLivingParts();
    void BuildQuickPanels();
    MainControls LivingControls();
    void closeEvent(QCloseEvent* event) override;
};

extern TfmMain* fmMain;

// The Start control's face is drawn into this 164 x 50 picture.
extern QImage* ButtonFace;
