/*
 * Builds the fixed 800 x 600 main window: the four hidden picture panels, three timers and two
 * status lights. FormCreate resets the run state and places the panels. FormShow shows the splash
 * once, hides the child windows and positions the window. Closing the window quits the event loop.
 * The language label flips the language, then refreshes the picture panels.
 */
#include "ui/fm_main.h"

#include "attraction/fm_sound.h"
#include "netserver/fm_net.h"
#include "platform/registry.h"
#include "platform/registry_keys.h"
#include "platform/guard.h"
#include "ui/artwork.h"
#include "ui/fm_ghost.h"
#include "ui/fm_help.h"
#include "ui/fm_logo.h"
#include "ui/text_blocks.h"
#include "ui/shape.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

TfmMain* fmMain = nullptr;
QImage* ButtonFace = nullptr;

TfmMain::TfmMain()
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Tarquell"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(800, 600);

    BitmapList_Btn = ButtonPictures();
    BitmapList_Yellow = YellowPictures();
    BitmapList_Ghost = GhostPictures();

    // All four panels start hidden. FormCreate gives them their positions.
    for (QWidget** panel : {&Panel_Ghost_1, &Panel_Ghost_2, &Panel_Ghost_3, &Panel_Ghost_4}) {
        *panel = new QWidget(this);
        (*panel)->hide();
    }
    Panel_Ghost_1->setObjectName(QStringLiteral("Panel_Ghost_1"));
    Panel_Ghost_2->setObjectName(QStringLiteral("Panel_Ghost_2"));
    Panel_Ghost_3->setObjectName(QStringLiteral("Panel_Ghost_3"));
    Panel_Ghost_4->setObjectName(QStringLiteral("Panel_Ghost_4"));

    Timer_Work = new QTimer(this);
    Timer_Work->setInterval(100);
    Timer_Ghost = new QTimer(this);
    Timer_Ghost->setInterval(60000);
    // Only Timer_Ghost is connected here. Timer_Work and Timer_Presentation are connected in
    // BuildLivingParts.
    connect(Timer_Ghost, &QTimer::timeout, this, [this] { Guarded([this] { Timer_GhostTimer(); }); });
    Timer_Presentation = new QTimer(this);
    Timer_Presentation->setInterval(20);
    // This must come after the three timers are created, because it connects two of them and
    // starts Timer_Work.
    BuildLivingParts();

    // Each light is a 16 x 8 shape at (2, 1) inside its own 20 x 20 panel. The pen and brush
    // values are BGR, as the header states.
    auto makeLight = [this](QWidget*& panel, TShape*& light, const char* panelName, const char* lightName) {
        panel = new QWidget(this);
        panel->setObjectName(QLatin1String(panelName));
        panel->resize(20, 20);
        light = new TShape(panel);
        light->setObjectName(QLatin1String(lightName));
        light->setGeometry(2, 1, 16, 8);
        light->SetPenColor(0x805600);
        light->SetBrushColor(0xC08000);
    };
    makeLight(Panel_Indicator_Attraction_Show, Indicator_Attraction_Show, "Panel_Indicator_Attraction_Show",
              "Indicator_Attraction_Show");
    makeLight(Panel_Indicator_Web, Indicator_Web, "Panel_Indicator_Web", "Indicator_Web");
}

void TfmMain::FormCreate()
{
    LogoShown = false;
    PresentationTick = 0;

    // Opening with create set to true makes the program's key if it is missing.
    Registry reg;  // the program's key exists from the first start on
    reg.OpenKey(ProgramKey, true);
    reg.CloseKey();

    AttractionRunning = false;
    GhostTick = 0;
    GhostEventAt = 0;

    // The global face picture is allocated only on the first FormCreate. Later calls reuse it.
    if (!ButtonFace)
        ButtonFace = new QImage(164, 50, QImage::Format_ARGB32_Premultiplied);

    // The panels are placed at x = 45, 225, 420 and 615, all at y = 152 and 120 px square,
    // matching the panel mask built in BuildQuickPanel.
    const int lefts[] = {45, 225, 420, 615};
    QWidget* panels[] = {Panel_Ghost_1, Panel_Ghost_2, Panel_Ghost_3, Panel_Ghost_4};
    for (int i = 0; i < 4; ++i) {
        panels[i]->hide();
        panels[i]->setGeometry(lefts[i], 152, 120, 120);
    }
}

void TfmMain::FormDestroy()
{
    Registry reg;
    reg.OpenKey(ProgramKey, true);
    reg.CloseKey();
}

void TfmMain::FormShow()
{
    if (!LogoShown)
        fmLogo->ShowModal();  // once per run: its close sets LogoShown
    fmNet->hide();
    fmSound->hide();
    fmGhost->hide();
    SubFormOpen = false;
    // Horizontally centred for the window's width, and 10 px from the top.
    move(CentredLeft(width()), 10);
    // Each show sets the ghost window's current ghost back to 1.
    fmGhost->CurrentGhost = 1;
}

void TfmMain::Sb_CloseClick() { close(); }

void TfmMain::closeEvent(QCloseEvent* event)
{
    // Quitting here, rather than relying on the last-window rule, is needed because RunProgram
    // turns quit-on-last-window-closed off.
    TForm::closeEvent(event);
    // Closing the main window, by any means, ends the program.
    QCoreApplication::quit();
}

void TfmMain::Lbl_LangClick()
{
    // Any value other than kLanguageEnglish becomes kLanguageEnglish. Only kLanguageEnglish turns
    // into kLanguageRussian.
    fmLogo->Languare = fmLogo->Languare == kLanguageEnglish ? kLanguageRussian : kLanguageEnglish;
    // The texts are re-applied before the panel rows are refreshed. Four refresh methods across
    // ghosts 1..4 make 16 calls.
    fmHelp->ApplyLanguage();
    // Only the panels over the four pictures follow the switch at once.
    for (auto refresh : {&TfmMain::ShowGhostSpecial, &TfmMain::ShowGhostRegime, &TfmMain::ShowGhostNrav,
                         &TfmMain::ShowGhostVolume})
        for (int n = 1; n <= 4; ++n)
            (this->*refresh)(n);
}
