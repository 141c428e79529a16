#pragma once
// The main window: borderless, 800 x 600, cut to the outline of its picture, at the top
// centre of the desktop. From it the user starts and stops the attraction, opens the
// child windows, switches the language, sends the program to the tray and opens the
// help file and the maker's pages. Closing it ends the program.
#include "widgets/bitmap_list.h"
#include "widgets/form.h"
#include "windows/main/main_controls.h"

#include <QImage>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class SystemSounds;
class TClickLabel;
class TImageControl;
class TShape;
class TSkinnedMenu;

class TfmMain : public TForm {
    Q_OBJECT
public:
    TfmMain();
    ~TfmMain() override;

    void FormCreate() override;
    void FormDestroy() override;

    void Sb_CloseClick();
    // Start / Stop of the attraction.
    void Sb_Attraction_ShowClick();
    void Sb_Attraction_ShowMouseDown(Qt::MouseButton button);
    void Sb_Attraction_ShowMouseUp(Qt::MouseButton button);
    // Left button on the window's background: drag the window.
    void FormMouseDown(Qt::MouseButton button);
    // Child windows, shown modally and only while the attraction is stopped.
    void Lbl_GhostClick();
    void Lbl_WebServerClick();
    void Lbl_NastrClick();
    void Lbl_NetClick();
    void Lbl_SoundClick();
    // Context menu.
    void MenuItem_GhostClick() { Lbl_GhostClick(); }
    void MenuItem_WebClick() { Lbl_WebServerClick(); }
    void MenuItem_NastrClick() { Lbl_NastrClick(); }
    void MenuItem_ExitClick() { Sb_CloseClick(); }
    void MenuItem_Lang_RussClick() {}
    void MenuItem_Lang_EnglClick() {}
    // To the tray and back.
    void Sb_MinClick();
    void TrayIconDblClick();
    // A later start of the program asks for the window: back from the tray, from being
    // minimised or from behind other windows.
    void ComeForward();
    // The maker's pages and the help file.
    void TrayMenu_1Click();
    void TrayMenu_2Click();
    void TrayMenu_3Click();
    void Sb_InternetClick();
    void Sb_HelpClick();
    void Sb_SettingClick();
    // Test sounds: the "Test" label of ghost n plays system sound n - 1, Button1 sound 3.
    void Lbl_Test_Ghost_1Click();
    void Lbl_Test_Ghost_2Click();
    void Lbl_Test_Ghost_3Click();
    void Lbl_Test_Ghost_4Click();
    void Button1Click();
    // The language label: switches between English and Russian.
    void Lbl_LangClick();

    // Places the window buttons and the ghost pictures at every show.
    void LayoutMainWindow();
    // Timer_Work, every 100 ms while the window is on the screen: runs MainHoverTick.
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
    bool StartPressed = false;
    qint32 PresentationTick = 0;
    qint32 GhostTick = 0;
    qint32 GhostEventAt = 0;
    int StartFaceIndex = 0;  // the Start face last chosen from BitmapList_Yellow

    // Where the system sounds play: the sound window's player unless set otherwise.
    SystemSounds* Sounds = nullptr;
    SystemSounds& SystemSoundPlayer();

    // Window buttons (BitmapList_Btn).
    TImageControl* Sb_Close = nullptr;
    TImageControl* Sb_Setting = nullptr;
    TImageControl* Sb_Help = nullptr;
    TImageControl* Sb_Internet = nullptr;
    TImageControl* Sb_Min = nullptr;
    // The small settings panel with the language label.
    QWidget* Panel_Setting = nullptr;
    TClickLabel* Lbl_Lang = nullptr;
    // The four ghost pictures (BitmapList_Ghost).
    TImageControl* Img_Ghost_1 = nullptr;
    TImageControl* Img_Ghost_2 = nullptr;
    TImageControl* Img_Ghost_3 = nullptr;
    TImageControl* Img_Ghost_4 = nullptr;
    // The Start control (BitmapList_Yellow); its face is drawn over it.
    TImageControl* Sb_Attraction_Show = nullptr;
    // The presentation's two lines.
    QLabel* Lbl1 = nullptr;
    QLabel* Lbl2 = nullptr;
    // Navigation labels to the child windows.
    TClickLabel* Lbl_Ghost = nullptr;
    TClickLabel* Lbl_Nastr = nullptr;
    TClickLabel* Lbl_WebServer = nullptr;
    TClickLabel* Lbl_Net = nullptr;
    TClickLabel* Lbl_Sound = nullptr;
    QPushButton* Sb_Presentation = nullptr;
    QPushButton* Button1 = nullptr;

    // The quick-settings panels over the four ghost pictures, and the plain ones of
    // ghosts 5..8.
    QWidget* Panel_Ghost_1 = nullptr;
    QWidget* Panel_Ghost_2 = nullptr;
    QWidget* Panel_Ghost_3 = nullptr;
    QWidget* Panel_Ghost_4 = nullptr;
    QWidget* Panel_Ghost_5 = nullptr;
    QWidget* Panel_Ghost_6 = nullptr;
    QWidget* Panel_Ghost_7 = nullptr;
    QWidget* Panel_Ghost_8 = nullptr;

    QTimer* Timer_Work = nullptr;          // 100 ms, while shown and not minimised
    QTimer* Timer_Ghost = nullptr;         // 60 s, while the attraction runs
    QTimer* Timer_Presentation = nullptr;  // 20 ms, while the presentation runs

    // Picture lists shared with the other windows.
    TBitmapList BitmapList_Btn;     // 10 small window buttons, 2 down arrows
    TBitmapList BitmapList_Yellow;  // 62 button faces, check images, knobs, backgrounds
    TBitmapList BitmapList_Ghost;   // 40: ten per ghost picture

    // Status lights (colours 0x00BBGGRR), each in its own 20 x 20 panel.
    QWidget* Panel_Indicator_Attraction_Show = nullptr;
    TShape* Indicator_Attraction_Show = nullptr;
    QWidget* Panel_Indicator_Web = nullptr;
    TShape* Indicator_Web = nullptr;

    // Context menu (right click on the window) and tray menu, with fixed Russian captions.
    TSkinnedMenu* Menu_MainForm = nullptr;
    TSkinnedMenu* Menu_Lang = nullptr;
    QAction* MenuItem_Lang = nullptr;
    QAction* MenuItem_Lang_Russ = nullptr;
    QAction* MenuItem_Lang_Engl = nullptr;
    QAction* MenuItem_Web = nullptr;
    QAction* MenuItem_Nastr = nullptr;
    QAction* MenuItem_Ghost = nullptr;
    QAction* MenuItem_Exit = nullptr;
    TSkinnedMenu* Menu_Tray = nullptr;
    QAction* TrayMenu_1 = nullptr;
    QAction* TrayMenu_2 = nullptr;
    QAction* TrayMenu_3 = nullptr;
    QSystemTrayIcon* TrayIcon = nullptr;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Set by a close of this window, which ends the program.
    bool closed_ = false;

    void BuildControls();
    void BuildMenus();
    // Fills the eight quick-settings panels and binds their arrows, and runs the hover
    // polling and the presentation on their timers (fm_main_quick_panels.cpp, fm_main_live.cpp).
    void BuildLivingParts();
    void BuildQuickPanels();
    // The controls the living parts work on, gathered once: the polling must not look
    // them up by name ten times a second.
    const MainControls& LivingControls();
    MainControls living_;
    std::unique_ptr<QImage> buttonFace_;  // what ButtonFace points at while the window lives
    int startFaceDrawn_ = -1;             // the face ButtonFace holds
    void PlaceAtTopCentre();
    void OpenChildWindow(TForm* window);
    void PlayTestSound(qint32 index);
    void OpenMakerPage(int page);
};

extern TfmMain* fmMain;

// The Start control's face is drawn into this 164 x 50 picture; the main window makes it
// in its create handler and owns it (null without a main window).
extern QImage* ButtonFace;
