// The service view on the splash: the gesture, its geometry and Btn_Close.
#include "app/program_windows.h"
#include "platform/delete_key.h"
#include "support/recorders.h"
#include "support/simulated_boards.h"
#include "support/temp_hive.h"
#include "widgets/image_control.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {
// Board 3 is added before the windows are created, so the splash's discovery finds it. The Delete
// key state is reset in both SetUp and TearDown, so a toggle left on by one test cannot open the
// view in the next.
class ServiceViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        third_ = boards_.Add(3);
        windows_.CreateAll();
        ResetDeleteKeyState();
    }
    void TearDown() override
    {
        windows_.DestroyAll();
        ResetDeleteKeyState();
    }

    void ShowSplash()
    {
        fmLogo->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fmLogo));
    }
    void TapDelete() { QTest::keyClick(fmLogo->windowHandle(), Qt::Key_Delete); }
    // isVisibleTo(fmLogo) judges visibility relative to the splash, so it answers the same whether
    // or not the splash itself is on screen.
    bool ServiceViewShown() const { return fmLogo->PageControl_USB->isVisibleTo(fmLogo); }

    // Members are constructed in declaration order, so the hive, the error recorder and the boards
    // exist before windows_ and are destroyed after it.
    TempHive hive_;
    ErrorBoxRecorder errors_;
    SimulatedBoards boards_;
    std::shared_ptr<SimulatedBoard> third_;
    ProgramWindows windows_{ProgramWindows::Standard()};
};

TEST_F(ServiceViewTest, LeftClickOnTheLoadingSignWithDeleteToggledOpensTheViewUntilClose)
{
    // The gesture is one Delete tap, which turns the toggle on, followed by a left click on
    // Img_Load. It opens the view and stops the splash's own timer; Close then hides the splash
    // and marks the logo as shown on fmMain.
    ShowSplash();
    TapDelete();
    QTest::mouseClick(fmLogo->Img_Load, Qt::LeftButton);

    ASSERT_TRUE(ServiceViewShown());
    EXPECT_EQ(fmLogo->size(), QSize(400, 550));
    EXPECT_EQ(fmLogo->PageControl_USB->geometry(), QRect(0, 0, 400, 500));
    EXPECT_EQ(fmLogo->PageControl_USB->count(), 1);
    EXPECT_EQ(fmLogo->Btn_Close->pos(), QPoint(8, 512));
    EXPECT_TRUE(fmLogo->Btn_Close->isVisibleTo(fmLogo));
    EXPECT_FALSE(fmLogo->Timer_Work->isActive());

    QTest::mouseClick(fmLogo->Btn_Close, Qt::LeftButton);
    EXPECT_FALSE(fmLogo->isVisible());
    EXPECT_TRUE(fmMain->LogoShown);
    EXPECT_TRUE(errors_.messages.isEmpty());
}

TEST_F(ServiceViewTest, OtherClicksLeaveTheSplashToItsNormalRun)
{
    struct Case {
        const char* name;
        int deletePresses;
        bool holdDelete;
        Qt::MouseButton button;
    };
    // Right click with the toggle on; two taps, which turn the toggle back off; and Delete held
    // down during the click without any tap. None of these may open the view.
    const Case cases[] = {{"right click", 1, false, Qt::RightButton},
                          {"Delete toggle off", 2, false, Qt::LeftButton},
                          {"Delete held down", 0, true, Qt::LeftButton}};
    ShowSplash();
    for (const Case& c : cases) {
        // Each case starts from a cleared key state, so an earlier case's taps do not count.
        ResetDeleteKeyState();
        for (int i = 0; i < c.deletePresses; ++i)
            TapDelete();
        if (c.holdDelete)
            QTest::keyPress(fmLogo->windowHandle(), Qt::Key_Delete);
        QTest::mouseClick(fmLogo->Img_Load, c.button);
        if (c.holdDelete)
            QTest::keyRelease(fmLogo->windowHandle(), Qt::Key_Delete);
        EXPECT_FALSE(ServiceViewShown()) << c.name;
        EXPECT_EQ(fmLogo->size(), QSize(400, 300)) << c.name;
        EXPECT_TRUE(fmLogo->Timer_Work->isActive()) << c.name;
    }
}

TEST_F(ServiceViewTest, ModalSplashStaysInTheServiceViewWhileThePagesKeepExchanging)
{
    const int before = fmLogo->SplashTick;
    // ShowModal runs its own event loop, so both single shots fire inside it: the gesture at 150
    // ms and Close at 3600 ms. That leaves about 3.4 s of 100 ms exchanges, around 34, against the
    // 25 required.
    QTimer::singleShot(150, fmLogo, [&] {
        TapDelete();
        QTest::mouseClick(fmLogo->Img_Load, Qt::LeftButton);
    });
    QTimer::singleShot(3600, fmLogo, [&] { QTest::mouseClick(fmLogo->Btn_Close, Qt::LeftButton); });
    fmLogo->ShowModal();
    EXPECT_LE(fmLogo->SplashTick - before, 3);  // the splash stopped counting at the gesture
    EXPECT_EQ(fmLogo->size(), QSize(400, 550));
    EXPECT_GE(third_->outputs.size(), 25u);  // about one exchange per 100 ms
}
}  // namespace
