/*
 * Builds and runs the frameless main window: its picture-shaped outline, image buttons, navigation
 * labels, status lights, menus and tray icon, with every handler wrapped by GuardedSlot or
 * Guarded. The constructor only creates controls and timers. FormCreate resets the run state,
 * installs the hint style and prepares the shared start-button image. FormShow puts up the splash
 * once, applies the language and refreshes the eight ghost panels. Child windows open only while
 * the attraction is stopped, and closing the window by any route quits the application.
 */
#include "windows/main/fm_main.h"

#include "platform/cursor.h"
#include "platform/guard.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/registry_keys.h"
#include "platform/shell.h"
#include "platform/tray.h"
#include "widgets/artwork.h"
#include "widgets/click_label.h"
#include "widgets/hints.h"
#include "widgets/hover_poll.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"
#include "widgets/skinned_menu.h"
#include "widgets/status_lights.h"
#include "widgets/window_drag.h"
#include "widgets/window_placement.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/help/fm_help.h"
#include "windows/main/main_layout.h"
#include "windows/main/main_links.h"
#include "windows/main/main_places.h"
#include "windows/main/system_sounds.h"
#include "windows/net/fm_net.h"
#include "windows/settings/fm_nastr.h"
#include "windows/sound/fm_sound.h"
#include "windows/splash/fm_logo.h"
#include "windows/text/text_blocks.h"
#include "windows/web/fm_web_server.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

TfmMain* fmMain = nullptr;
// Points at this window's start-button image once FormCreate has run; the destructor clears it
// again.
QImage* ButtonFace = nullptr;

namespace {
// Window colour 0xB36A36, seen only where the picture leaves a gap.
const QColor kWindowColour = ColorFromBgr(0xB36A36);
// FormCreate appends this once to the application style sheet, checking for it first so repeated
// calls do not stack copies.
const QString kHintStyle = QStringLiteral(
    "QToolTip { color: #271D52; background-color: #FFFFCA; border: 1px solid #10508D; border-radius: 0px;"
    " font-family: Verdana; font-size: 12px; padding: 2px; }");

// Sizes are set in pixels, so text size does not follow the screen's point-to-pixel ratio.
QFont Verdana(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The sound window's player.
class PlayerSystemSounds : public SystemSounds {
public:
    // Each call reaches fmSound's player at call time, so the sound window must exist before the
    // first sound is played through this fallback.
    void LoadSystemLibrary() override { fmSound->Player.LoadSystemLibrary(); }
    void PlaySystemSound(qint32 index) override { fmSound->Player.PlaySystemSound(index); }
    int SystemWaveCount() const override { return fmSound->Player.WaveList_Ghost.Count(); }
};

void SetTextColour(QWidget* label, quint32 bgr)
{
    // Only the WindowText role is changed; every other colour the label inherits stays as it was.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorFromBgr(bgr));
    label->setPalette(palette);
}
}  // namespace

TfmMain::~TfmMain()
{
    // The global is cleared only while it still points at this window's image, so it is not left
    // dangling and no other holder's image is touched.
    if (ButtonFace == buttonFace_.get())
        ButtonFace = nullptr;
}

TfmMain::TfmMain()
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Tarquell"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(MainLayout::kWindowSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowColour);
    setPalette(palette);
    // The window's outline is that of its picture.
    setMask(OutlineOf(MainWindowPicture()));

    // The picture lists are filled before BuildControls because the image buttons are created from
    // these lists and a start index into each.
    BitmapList_Btn = ButtonPictures();
    BitmapList_Yellow = YellowPictures();
    BitmapList_Ghost = GhostPictures();

    SubFormOpen = false;  // a new main window starts with no child window open
    // Hover polling runs every 100 ms, the ghost turn every 60000 ms, and the presentation every
    // 20 ms. Sb_Attraction_ShowClick starts and stops Timer_Ghost.
    Timer_Work = HoverPollTimer(this, 100, [this] { Timer_WorkTimer(); });
    Timer_Ghost = GuardedTimer(this, 60000, [this] { Timer_GhostTimer(); });
    Timer_Presentation = GuardedTimer(this, 20, [this] { Timer_PresentationTimer(); });

    BuildControls();
    BuildMenus();
    BuildLivingParts();
}

void TfmMain::BuildControls()
{
    // Makes a child TImageControl from a picture list and an index, names it, and places it at an
    // absolute box.
    auto imageButton = [this](const char* name, const TBitmapList* list, int index, QRect box) {
        auto* control = new TImageControl(this, list, index);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(box);
        return control;
    };
    Sb_Close = imageButton("Sb_Close", &BitmapList_Btn, 6, MainLayout::kCloseBox);
    Sb_Setting = imageButton("Sb_Setting", &BitmapList_Btn, 9, MainLayout::kSettingBox);
    Sb_Help = imageButton("Sb_Help", &BitmapList_Btn, 0, MainPlaces::kHelp);
    Sb_Internet = imageButton("Sb_Internet", &BitmapList_Btn, 2, MainPlaces::kInternet);
    Sb_Min = imageButton("Sb_Min", &BitmapList_Btn, 4, MainPlaces::kMin);
    connect(Sb_Close, &TImageControl::clicked, this, GuardedSlot(this, &TfmMain::Sb_CloseClick));
    connect(Sb_Setting, &TImageControl::clicked, this, GuardedSlot(this, &TfmMain::Sb_SettingClick));
    connect(Sb_Help, &TImageControl::clicked, this, GuardedSlot(this, &TfmMain::Sb_HelpClick));
    connect(Sb_Internet, &TImageControl::clicked, this, GuardedSlot(this, &TfmMain::Sb_InternetClick));
    connect(Sb_Min, &TImageControl::clicked, this, GuardedSlot(this, &TfmMain::Sb_MinClick));
    for (TImageControl* button : {Sb_Close, Sb_Setting, Sb_Help, Sb_Internet, Sb_Min})
        button->setCursor(Qt::PointingHandCursor);

    // The four ghost pictures start at indices 0, 10, 20 and 30 of BitmapList_Ghost (10*i for i =
    // 0..3) and take the layout boxes 1..4. No click handler is connected to them here.
    TImageControl** pictures[] = {&Img_Ghost_1, &Img_Ghost_2, &Img_Ghost_3, &Img_Ghost_4};
    for (int i = 0; i < 4; ++i) {
        *pictures[i] = imageButton(qPrintable(QStringLiteral("Img_Ghost_%1").arg(i + 1)), &BitmapList_Ghost, 10 * i,
                                   MainLayout::GhostPictureBox(i + 1));
        (*pictures[i])->setCursor(Qt::PointingHandCursor);
    }

    // Starts on the Russian start face. A click toggles the attraction, and the left button's down
    // and up events set and clear StartPressed.
    Sb_Attraction_Show =
        imageButton("Sb_Attraction_Show", &BitmapList_Yellow, kYellowStartRussian, MainLayout::kStartBox);
    Sb_Attraction_Show->setCursor(Qt::PointingHandCursor);
    connect(Sb_Attraction_Show, &TImageControl::clicked, this, GuardedSlot(this, &TfmMain::Sb_Attraction_ShowClick));
    connect(Sb_Attraction_Show, &TImageControl::mouseDown, this,
            GuardedSlot(this, &TfmMain::Sb_Attraction_ShowMouseDown));
    connect(Sb_Attraction_Show, &TImageControl::mouseUp, this, GuardedSlot(this, &TfmMain::Sb_Attraction_ShowMouseUp));

    // WA_StyledBackground lets a plain QWidget paint its style-sheet background. The
    // #Panel_Setting selector matches the object name set just before, so the rounded border does
    // not spread to Lbl_Lang inside it. The panel stays hidden until Sb_Setting toggles it.
    Panel_Setting = new QWidget(this);
    Panel_Setting->setObjectName(QStringLiteral("Panel_Setting"));
    Panel_Setting->setAttribute(Qt::WA_StyledBackground);
    Panel_Setting->setStyleSheet(
        QStringLiteral("#Panel_Setting { background: #FBAD2E; border: 2px solid #8D5010; border-radius: 12px; }"));
    Panel_Setting->setGeometry(638, 368, 100, 34);
    Panel_Setting->hide();
    Lbl_Lang = new TClickLabel(QStringLiteral("English"), Panel_Setting);
    Lbl_Lang->setObjectName(QStringLiteral("Lbl_Lang"));
    Lbl_Lang->setFont(Verdana(11));
    SetTextColour(Lbl_Lang, 0x521D27);
    Lbl_Lang->setGeometry(8, 3, 84, 28);
    connect(Lbl_Lang, &TClickLabel::clicked, this, GuardedSlot(this, &TfmMain::Lbl_LangClick));

    // Lbl1 and Lbl2 share font, colour and left edge, differ only in their tops (100 and 300), and
    // start hidden.
    for (auto [label, top] : {std::pair{&Lbl1, 100}, std::pair{&Lbl2, 300}}) {
        *label = new QLabel(this);
        (*label)->setFont(Verdana(21));
        SetTextColour(*label, 0xFFEDD7);
        (*label)->move(45, top);
        (*label)->hide();
    }
    Lbl1->setObjectName(QStringLiteral("Lbl1"));
    Lbl2->setObjectName(QStringLiteral("Lbl2"));

    // One row per navigation label: the member to fill, its object name, its starting caption and
    // its click handler. Row i takes its left edge from kNavigationLefts[i], so the table order
    // must match that array.
    const struct {
        TClickLabel** label;
        const char* name;
        const char* caption;
        void (TfmMain::*click)();
    } navigation[] = {
        {&Lbl_Ghost, "Lbl_Ghost", "Призраки", &TfmMain::Lbl_GhostClick},
        {&Lbl_Nastr, "Lbl_Nastr", "Настройки", &TfmMain::Lbl_NastrClick},
        {&Lbl_WebServer, "Lbl_WebServer", "Web Server", &TfmMain::Lbl_WebServerClick},
        {&Lbl_Net, "Lbl_Net", "Сеть", &TfmMain::Lbl_NetClick},
        {&Lbl_Sound, "Lbl_Sound", "Звук", &TfmMain::Lbl_SoundClick},
    };
    for (size_t i = 0; i < std::size(navigation); ++i) {
        // The captions are UTF-8 literals, so they are read with fromUtf8.
        auto* label = new TClickLabel(QString::fromUtf8(navigation[i].caption), this);
        label->setObjectName(QLatin1String(navigation[i].name));
        label->setFont(Verdana(11));
        SetTextColour(label, 0x000000);
        label->setCursor(Qt::PointingHandCursor);
        // No size is ever set, so adjustSize fits each label to its caption before it is moved
        // into place.
        label->adjustSize();
        label->move(MainPlaces::kNavigationLefts[i], MainPlaces::kNavigationTop);
        connect(label, &TClickLabel::clicked, this, GuardedSlot(this, navigation[i].click));
        *navigation[i].label = label;
    }

    // Each status light is a small dark rounded panel holding a 16×8 TShape at (2,1), which starts
    // in the stopped colour.
    auto makeLight = [this](QWidget*& panel, TShape*& light, const char* panelName, const char* lightName, QRect box) {
        panel = new QWidget(this);
        panel->setObjectName(QLatin1String(panelName));
        panel->setAttribute(Qt::WA_StyledBackground);
        panel->setStyleSheet(
            QStringLiteral("#%1 { background: #0F1A3A; border-radius: 4px; }").arg(QLatin1String(panelName)));
        panel->setGeometry(box);
        light = new TShape(panel);
        light->setObjectName(QLatin1String(lightName));
        light->setGeometry(2, 1, 16, 8);
        light->SetPenColor(kLightPenColour);
        light->SetBrushColor(kStoppedColour);
    };
    makeLight(Panel_Indicator_Attraction_Show, Indicator_Attraction_Show, "Panel_Indicator_Attraction_Show",
              "Indicator_Attraction_Show", MainPlaces::kIndicatorAttraction);
    makeLight(Panel_Indicator_Web, Indicator_Web, "Panel_Indicator_Web", "Indicator_Web", MainPlaces::kIndicatorWeb);

    Sb_Presentation = new QPushButton(QStringLiteral("Презентация"), this);
    Sb_Presentation->setObjectName(QStringLiteral("Sb_Presentation"));
    Sb_Presentation->setGeometry(MainPlaces::kPresentation);
    connect(Sb_Presentation, &QPushButton::clicked, this, GuardedSlot(this, &TfmMain::Sb_PresentationClick));
    Button1 = new QPushButton(QStringLiteral("Играем звук"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(MainPlaces::kButton1);
    connect(Button1, &QPushButton::clicked, this, GuardedSlot(this, &TfmMain::Button1Click));
    // Both push buttons share an 11-pixel MS Sans Serif font and the pointing cursor.
    for (QPushButton* button : {Sb_Presentation, Button1}) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(11);
        button->setFont(font);
        button->setCursor(Qt::PointingHandCursor);
    }

    // Panels 1..4 are only hidden here; FormCreate gives them their boxes over the ghost pictures.
    // Panels 5..8 take fixed boxes from kGhostPanels5To8 at index n-5, so n=5 reads entry 0.
    QWidget** panels[] = {&Panel_Ghost_1, &Panel_Ghost_2, &Panel_Ghost_3, &Panel_Ghost_4,
                          &Panel_Ghost_5, &Panel_Ghost_6, &Panel_Ghost_7, &Panel_Ghost_8};
    for (int n = 1; n <= 8; ++n) {
        QWidget* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Panel_Ghost_%1").arg(n));
        if (n <= 4)
            panel->hide();  // shown while the cursor is over the ghost's picture
        else
            panel->setGeometry(MainPlaces::kGhostPanels5To8[size_t(n - 5)]);
        *panels[n - 1] = panel;
    }
}

void TfmMain::BuildMenus()
{
    // Adds an item with a UTF-8 caption and an object name; the caller connects its handler.
    auto action = [](QMenu* menu, const char* name, const char* caption) {
        QAction* item = menu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QLatin1String(name));
        return item;
    };
    Menu_MainForm = new TSkinnedMenu(QStringLiteral("Verdana"), 13, true, true, this);
    Menu_MainForm->setObjectName(QStringLiteral("Menu_MainForm"));
    // Menu_Lang is parented to Menu_MainForm and added as its first item, ahead of the Web,
    // settings, ghosts and exit items.
    Menu_Lang = new TSkinnedMenu(QStringLiteral("Verdana"), 13, true, false, Menu_MainForm);
    Menu_Lang->setObjectName(QStringLiteral("Menu_Lang"));
    MenuItem_Lang_Russ = action(Menu_Lang, "MenuItem_Lang_Russ", "Русский");
    MenuItem_Lang_Engl = action(Menu_Lang, "MenuItem_Lang_Engl", "English (Не готов)");
    Menu_Lang->setTitle(QStringLiteral("Язык интерфейса"));
    MenuItem_Lang = Menu_MainForm->addMenu(Menu_Lang);
    MenuItem_Lang->setObjectName(QStringLiteral("MenuItem_Lang"));
    MenuItem_Web = action(Menu_MainForm, "MenuItem_Web", "Настройки Web доступа");
    MenuItem_Nastr = action(Menu_MainForm, "MenuItem_Nastr", "Настройки программы");
    MenuItem_Ghost = action(Menu_MainForm, "MenuItem_Ghost", "Настройки призраков");
    MenuItem_Exit = action(Menu_MainForm, "MenuItem_Exit", "Выход");
    connect(MenuItem_Lang_Russ, &QAction::triggered, this, GuardedSlot(this, &TfmMain::MenuItem_Lang_RussClick));
    connect(MenuItem_Lang_Engl, &QAction::triggered, this, GuardedSlot(this, &TfmMain::MenuItem_Lang_EnglClick));
    connect(MenuItem_Web, &QAction::triggered, this, GuardedSlot(this, &TfmMain::MenuItem_WebClick));
    connect(MenuItem_Nastr, &QAction::triggered, this, GuardedSlot(this, &TfmMain::MenuItem_NastrClick));
    connect(MenuItem_Ghost, &QAction::triggered, this, GuardedSlot(this, &TfmMain::MenuItem_GhostClick));
    connect(MenuItem_Exit, &QAction::triggered, this, GuardedSlot(this, &TfmMain::MenuItem_ExitClick));

    Menu_Tray = new TSkinnedMenu(QStringLiteral("Arial"), 13, false, true, this);
    Menu_Tray->setObjectName(QStringLiteral("Menu_Tray"));
    TrayMenu_1 = action(Menu_Tray, "TrayMenu_1", "Посетить наш сайт");
    TrayMenu_2 = action(Menu_Tray, "TrayMenu_2", "Посетить страницу программы");
    TrayMenu_3 = action(Menu_Tray, "TrayMenu_3", "Выход");
    connect(TrayMenu_1, &QAction::triggered, this, GuardedSlot(this, &TfmMain::TrayMenu_1Click));
    connect(TrayMenu_2, &QAction::triggered, this, GuardedSlot(this, &TfmMain::TrayMenu_2Click));
    connect(TrayMenu_3, &QAction::triggered, this, GuardedSlot(this, &TfmMain::TrayMenu_3Click));

    // The tray icon carries Menu_Tray as its context menu and stays hidden until Sb_MinClick shows
    // it.
    TrayIcon = new QSystemTrayIcon(TrayIconPicture(), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QStringLiteral("Tarquell"));
    TrayIcon->setContextMenu(Menu_Tray);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a double-click restores the window; every other activation reason is ignored here.
        if (reason == QSystemTrayIcon::DoubleClick)
            Guarded([this] { TrayIconDblClick(); });
    });
}

void TfmMain::FormCreate()
{
    // Resets the splash and presentation state, so a repeated FormCreate starts from the
    // beginning.
    LogoShown = false;
    PresentationTick = 0;

    Registry reg;  // the program's key exists from the first start on
    reg.OpenKey(ProgramKey, true);
    reg.CloseKey();

    // Hints in the program's own style.
    if (!qApp->styleSheet().contains(kHintStyle))
        qApp->setStyleSheet(qApp->styleSheet() + kHintStyle);
    InstallHintLineBreaks();

    AttractionRunning = false;
    GhostTick = 0;
    GhostEventAt = 0;

    // The image is made once, at the start box's size, and reused on later calls. It is cleared to
    // transparent every time, and startFaceDrawn_ set to -1 matches no face, marking it as not yet
    // drawn.
    if (!buttonFace_)
        buttonFace_ = std::make_unique<QImage>(MainLayout::kStartBox.size(), QImage::Format_ARGB32_Premultiplied);
    buttonFace_->fill(Qt::transparent);
    ButtonFace = buttonFace_.get();
    startFaceDrawn_ = -1;

    // The four hover panels are hidden and laid over the ghost pictures' boxes.
    QWidget* panels[] = {Panel_Ghost_1, Panel_Ghost_2, Panel_Ghost_3, Panel_Ghost_4};
    for (int i = 0; i < 4; ++i) {
        panels[i]->hide();
        panels[i]->setGeometry(MainLayout::GhostPictureBox(i + 1));
    }
}

// Only opens the program key with creation allowed and closes it again; nothing is written.
void TfmMain::FormDestroy()
{
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    reg.CloseKey();
}

void TfmMain::FormShow()
{
    if (!LogoShown) {
        // closed_ is cleared before the modal splash, so a close arriving while the splash is up
        // can be told apart from an earlier one.
        closed_ = false;
        fmLogo->ShowModal();  // once per run: its close sets LogoShown
        // Told to end while the splash was up: the rest would take the presentation as
        // seen and store it so.
        if (closed_) {
            CancelShow();
            return;
        }
    }
    // Every show clears SubFormOpen and hides the network, sound and ghost windows.
    SubFormOpen = false;
    fmNet->hide();
    fmSound->hide();
    fmGhost->hide();
    fmHelp->ApplyLanguage();
    PlaceAtTopCentre();
    Lbl_Lang->show();
    // After each show of the main window, the ghost settings window opens on ghost 1.
    fmGhost->CurrentGhost = 1;
    LayoutMainWindow();
    Lbl1->hide();
    Lbl2->hide();
    // Premier runs the presentation on this show only; it is cleared first so later shows skip it.
    if (fmLogo->Premier) {
        fmLogo->Premier = false;
        Sb_PresentationClick();
    }
    // Refreshes all eight specialties first, then all eight regimes, then tempers, then volumes.
    for (auto refresh :
         {&TfmMain::ShowGhostSpecial, &TfmMain::ShowGhostRegime, &TfmMain::ShowGhostNrav, &TfmMain::ShowGhostVolume})
        for (int n = 1; n <= 8; ++n)
            (this->*refresh)(n);
    // The system sound library is loaded through Sounds when set, otherwise through the sound
    // window's player.
    SystemSoundPlayer().LoadSystemLibrary();
}

SystemSounds& TfmMain::SystemSoundPlayer()
{
    // The fallback player is a function-local static built on first use, and Sounds is checked
    // again on every call.
    static PlayerSystemSounds player;
    return Sounds ? *Sounds : player;
}

void TfmMain::PlaceAtTopCentre()
{
    // The left edge comes from CentredLeft(800) and the top is 10; resize restores the fixed
    // window size.
    move(CentredLeft(800), 10);
    resize(MainLayout::kWindowSize);
}

void TfmMain::Sb_Attraction_ShowClick()
{
    AttractionRunning = !AttractionRunning;
    if (AttractionRunning)
        Timer_Ghost->start();
    else
        Timer_Ghost->stop();
    // The running flag picks the hint texts: stopped reads 209 and 264, and running reads 210 and
    // 265.
    const int running = AttractionRunning ? 1 : 0;
    Indicator_Attraction_Show->SetBrushColor(AttractionRunning ? kAttractionRunningColour : kStoppedColour);
    Indicator_Attraction_Show->setToolTip(fmHelp->Texts[209 + running]);
    Sb_Attraction_Show->setToolTip(fmHelp->Texts[264 + running]);
}

void TfmMain::Sb_Attraction_ShowMouseDown(Qt::MouseButton button)
{
    // Only the left button sets StartPressed; other buttons leave it as it was.
    if (button == Qt::LeftButton)
        StartPressed = true;
}

void TfmMain::Sb_Attraction_ShowMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        StartPressed = false;
}

void TfmMain::FormMouseDown(Qt::MouseButton button)
{
    // A frameless window has no title bar, so a left press anywhere on it starts a drag from the
    // cursor position.
    if (button == Qt::LeftButton)
        BeginWindowDrag(this, CursorPos());
}

void TfmMain::OpenChildWindow(TForm* window)
{
    // Nothing opens while the attraction runs. Otherwise the main window is recentred at the top
    // and kept on screen before the child window is shown modally.
    if (AttractionRunning)
        return;
    move(CentredLeft(800), 10);
    KeepInsideScreen(this);
    window->ShowModal();
}

void TfmMain::Lbl_GhostClick() { OpenChildWindow(fmGhost); }
void TfmMain::Lbl_WebServerClick() { OpenChildWindow(fmWebServer); }
void TfmMain::Lbl_NastrClick() { OpenChildWindow(fmNastr); }
void TfmMain::Lbl_NetClick() { OpenChildWindow(fmNet); }
void TfmMain::Lbl_SoundClick() { OpenChildWindow(fmSound); }

void TfmMain::Sb_MinClick()
{
    if (!SystemTrayAvailable()) {
        // Without a notification area the icon could never bring the window back.
        showMinimized();
        return;
    }
    // The icon is shown before the window hides, so the program stays reachable from the tray.
    TrayIcon->show();
    hide();
}

void TfmMain::TrayIconDblClick()
{
    Show();
    TrayIcon->hide();
}

void TfmMain::ComeForward()
{
    // Before its first show the splash is the window to bring forward.
    if (!LogoShown)
        return;
    // A window hidden to the tray is restored as a double-click would restore it, and a minimised
    // one is returned to normal; either way it ends raised and active.
    if (!isVisible())
        TrayIconDblClick();
    else if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TfmMain::OpenMakerPage(int page)
{
    // MakerPageAddress may return no address for a page and language; then nothing is opened.
    if (const auto address = MakerPageAddress(MakerPage(page), fmLogo->Languare))
        ShellOpen(*address);
}

void TfmMain::TrayMenu_1Click() { OpenMakerPage(int(MakerPage::Home)); }
void TfmMain::TrayMenu_2Click() { OpenMakerPage(int(MakerPage::Program)); }
// The internet button and the tray's second item open the same page.
void TfmMain::Sb_InternetClick() { OpenMakerPage(int(MakerPage::Program)); }
void TfmMain::TrayMenu_3Click() { close(); }

void TfmMain::Sb_HelpClick()
{
    try {
        // When no help file name is known for the language, nothing is opened.
        if (const auto name = HelpFileName(fmLogo->Languare))
            ShellOpen(LocateHelpFile(*name, ProgramFolder()));
    } catch (...) {
        // A help file that cannot be opened is not worth a message.
    }
}

void TfmMain::Sb_SettingClick() { Panel_Setting->setVisible(!Panel_Setting->isVisible()); }

void TfmMain::PlayTestSound(qint32 index) { SystemSoundPlayer().PlaySystemSound(index); }

// Test labels 1..4 play system sounds 0..3, and Button1 plays sound 3 as well.
void TfmMain::Lbl_Test_Ghost_1Click() { PlayTestSound(0); }
void TfmMain::Lbl_Test_Ghost_2Click() { PlayTestSound(1); }
void TfmMain::Lbl_Test_Ghost_3Click() { PlayTestSound(2); }
void TfmMain::Lbl_Test_Ghost_4Click() { PlayTestSound(3); }
void TfmMain::Button1Click() { PlayTestSound(3); }

void TfmMain::Lbl_LangClick()
{
    // Toggles only between English and Russian: English becomes Russian, and any other value
    // becomes English.
    fmLogo->Languare = fmLogo->Languare == kLanguageEnglish ? kLanguageRussian : kLanguageEnglish;
    fmHelp->ApplyLanguage();
    // Only the panels over the four pictures follow the switch at once.
    for (auto refresh :
         {&TfmMain::ShowGhostSpecial, &TfmMain::ShowGhostRegime, &TfmMain::ShowGhostNrav, &TfmMain::ShowGhostVolume})
        for (int n = 1; n <= 4; ++n)
            (this->*refresh)(n);
}

void TfmMain::Sb_CloseClick() { close(); }

void TfmMain::closeEvent(QCloseEvent* event)
{
    TForm::closeEvent(event);
    // Set after the base handler runs; FormShow checks it once the splash returns.
    closed_ = true;
    // Closing the main window, by any means, ends the program.
    QCoreApplication::quit();
}

void TfmMain::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole window picture is repainted at the origin, and the controls lie on top of it.
    painter.drawImage(0, 0, MainWindowPicture());
}

void TfmMain::mousePressEvent(QMouseEvent* event)
{
    // The handler runs under Guarded, and the press is accepted either way so it does not travel
    // further.
    Guarded([&] { FormMouseDown(event->button()); });
    event->accept();
}

void TfmMain::contextMenuEvent(QContextMenuEvent* event)
{
    // Right-clicking anywhere on the window pops the main menu up at the cursor's global position.
    Menu_MainForm->popup(event->globalPos());
    event->accept();
}
