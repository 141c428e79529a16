/*
 * Runs the splash window: a frameless 400 x 300 picture with a loading gauge that a 100 ms timer
 * advances. Each tick looks up the step for SplashTick, which can show the done sign and close the
 * window. FormCreate reads preferences, creates the HID controller and starts board discovery.
 * Closing marks fmMain->LogoShown and stops the timer. A service gesture on the loading sign
 * switches to the USB test pages and stops the timer, so the window stays until Btn_Close.
 */
#include "windows/splash/fm_logo.h"

#include "board/service_gesture.h"
#include "platform/cursor.h"
#include "platform/delete_key.h"
#include "platform/guard.h"
#include "platform/hid_controller.h"
#include "widgets/artwork.h"
#include "widgets/gauge.h"
#include "widgets/image_control.h"
#include "widgets/window_drag.h"
#include "widgets/window_placement.h"
#include "windows/board/board_discovery.h"
#include "windows/main/fm_main.h"
#include "windows/splash/preferences.h"
#include "windows/splash/splash_progress.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

TfmLogo* fmLogo = nullptr;

namespace {
// These must match the order of the pictures_.Add calls: the logo is 0, the loading sign 1 and the
// done sign 2.
enum SplashPictureIndex { kLogo, kLoading, kDone };
}

TfmLogo::TfmLogo()
{
    setObjectName(QStringLiteral("fmLogo"));
    setWindowTitle(QStringLiteral("Tarquell"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(400, 300);

    pictures_.Add(SplashPicture());
    pictures_.Add(LoadingSign());
    pictures_.Add(DoneSign());

    Img_Logo = new TImageControl(this, &pictures_, kLogo);
    Img_Logo->setObjectName(QStringLiteral("Img_Logo"));
    Img_Logo->setGeometry(0, 0, 400, 300);
    connect(Img_Logo, &TImageControl::mouseDown, this, GuardedSlot(this, &TfmLogo::FormMouseDown));

    Ind_Load = new TGauge(this, GaugeTexture());
    Ind_Load->setObjectName(QStringLiteral("Ind_Load"));
    Ind_Load->setGeometry(256, 18, 126, 15);

    Img_Load = new TImageControl(this, &pictures_, kLoading);
    Img_Load->setObjectName(QStringLiteral("Img_Load"));
    Img_Load->setGeometry(256, 6, 33, 49);
    connect(Img_Load, &TImageControl::mouseDown, this, GuardedSlot(this, &TfmLogo::Img_LoadMouseDown));

    Img_Done = new TImageControl(this, &pictures_, kDone);
    Img_Done->setObjectName(QStringLiteral("Img_Done"));
    Img_Done->setGeometry(256, 6, 25, 49);

    PageControl_USB = CreateUsbPageControl(this);

    Btn_Close = new QPushButton(QStringLiteral("Закрыть"), this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->hide();
    connect(Btn_Close, &QPushButton::clicked, this, GuardedSlot(this, &TfmLogo::Btn_CloseClick));

    Timer_Work = GuardedTimer(this, 100, [this] { Timer_WorkTimer(); });
}

TfmLogo::~TfmLogo()
{
    // The test pages send their last reports through the controller, so they go first.
    delete PageControl_USB;
}

void TfmLogo::FormCreate()
{
    // Reset so the first timer tick asks for step 1.
    SplashTick = 0;
    // Seeded with the current values before ReadPreferences fills them in.
    Preferences prefs{Languare, Premier};
    ReadPreferences(prefs);
    Languare = prefs.Languare;
    Premier = prefs.Premier;

    WatchDeleteKey();
    HidController = CreateHidController();
    // Discovery gets a lambda rather than a copy, so each call reads the language as it is at that
    // moment.
    FindBoards(HidController.get(), PageControl_USB, [this] { return Languare; });
}

void TfmLogo::StoreSettings() { WritePreferences(Preferences{Languare, Premier}); }

void TfmLogo::FormShow()
{
    // Centred horizontally at y 100. The gauge is reset to 140 wide and the loading sign is shown
    // again, so every show starts from the loading state.
    setGeometry(CentredLeft(400), 100, 400, 300);
    PageControl_USB->hide();
    PageControl_USB->setGeometry(0, 0, 400, 500);
    Img_Logo->setGeometry(0, 0, 400, 300);
    Ind_Load->setGeometry(256, 18, 140, 15);
    Ind_Load->show();
    Img_Load->move(256, 6);
    Img_Load->show();
    Img_Done->move(256, 6);
    Img_Done->hide();
    Timer_Work->start();
}

void TfmLogo::Timer_WorkTimer()
{
    // Each tick advances one step: the gauge grows by gaugeAdd, and the flags decide whether the
    // done sign replaces the loading sign and whether the window closes.
    ++SplashTick;
    const SplashStep step = SplashStepAt(SplashTick);
    Ind_Load->AddProgress(step.gaugeAdd);
    if (step.showDone) {
        Img_Load->hide();
        Img_Done->show();
    }
    if (step.close)
        close();
}

void TfmLogo::FormClose()
{
    // Tells the main window the splash has been shown, when a main window exists.
    if (fmMain)
        fmMain->LogoShown = true;
    Timer_Work->stop();
}

void TfmLogo::FormMouseDown(Qt::MouseButton button)
{
    // Only the left button starts a window drag.
    if (button == Qt::LeftButton)
        BeginWindowDrag(this, CursorPos());
}

void TfmLogo::Img_LoadMouseDown(Qt::MouseButton button)
{
    // Any press that is not the service gesture is ignored.
    if (!ServiceGestureAccepted(button))
        return;
    ShowUsbPages(this, PageControl_USB, Btn_Close);
    // The service view stays until Btn_Close.
    Timer_Work->stop();
}

void TfmLogo::Btn_CloseClick() { close(); }

// Presses on the bare window take the same path as presses on the logo image; accepting the event
// keeps it from reaching a parent.
void TfmLogo::mousePressEvent(QMouseEvent* event)
{
    Guarded([&] { FormMouseDown(event->button()); });
    event->accept();
}
