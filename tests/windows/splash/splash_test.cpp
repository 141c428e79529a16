// The start-up splash: its progress, its close, the stored preferences and its drag.
#include "app/program_windows.h"
#include "platform/cursor.h"
#include "platform/registry_keys.h"
#include "support/recorders.h"
#include "support/temp_hive.h"
#include "widgets/gauge.h"
#include "widgets/image_control.h"
#include "widgets/window_placement.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>

namespace {
// Members are built in declaration order, so the temporary hive and the error box recorder exist
// before the standard windows are made, and they outlive them.
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override { windows_.CreateAll(); }
    void TearDown() override { windows_.DestroyAll(); }

    TempHive hive_;
    ErrorBoxRecorder errors_;
    ProgramWindows windows_{ProgramWindows::Standard()};
};
}  // namespace

TEST_F(SplashTest, TicksFillTheGaugeSwapTheSignsAndCloseAtTick31)
{
    fmLogo->Show();
    EXPECT_EQ(fmLogo->geometry(), QRect(CentredLeft(400), 100, 400, 300));
    EXPECT_EQ(fmLogo->Ind_Load->geometry(), QRect(256, 18, 140, 15));
    EXPECT_TRUE(fmLogo->Timer_Work->isActive());
    EXPECT_FALSE(fmLogo->PageControl_USB->isVisible());

    struct Expect {
        int tick, progress;
        bool done, open;
    };
    // Checkpoints of one run: the done image replaces the load image from tick 20, the bar stops
    // at 99 from tick 21, and the splash closes itself at tick 31.
    const Expect expected[] = {{1, 5, false, true},   {5, 25, false, true},  {6, 28, false, true},
                               {13, 61, false, true}, {19, 91, false, true}, {20, 96, true, true},
                               {21, 99, true, true},  {30, 99, true, true},  {31, 99, true, false}};
    int tick = 0;
    for (const Expect& e : expected) {
        // Ticks carry over from row to row, so the rows must stay in rising order.
        while (tick < e.tick) {
            fmLogo->Timer_WorkTimer();
            ++tick;
        }
        SCOPED_TRACE(e.tick);
        EXPECT_EQ(fmLogo->SplashTick, e.tick);
        EXPECT_EQ(fmLogo->Ind_Load->Progress(), e.progress);
        EXPECT_EQ(fmLogo->Img_Done->isVisibleTo(fmLogo), e.done);
        EXPECT_EQ(fmLogo->Img_Load->isVisibleTo(fmLogo), !e.done);
        EXPECT_EQ(fmLogo->isVisible(), e.open);
    }
    // Reaching tick 31 also marks the splash as shown in the main window and stops the splash
    // timer.
    EXPECT_TRUE(fmMain->LogoShown);
    EXPECT_FALSE(fmLogo->Timer_Work->isActive());
}

TEST_F(SplashTest, ModalShowReturnsByItselfWithTheBarAt99)
{
    bool mainTimerRan = false;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { mainTimerRan = true; });
    other.start(100);
    // ShowModal returns only once the splash has closed itself, so this line blocks for the whole
    // count while the 100 ms timer keeps firing.
    fmLogo->ShowModal();
    EXPECT_FALSE(fmLogo->isVisible());
    EXPECT_EQ(fmLogo->SplashTick, 31);
    EXPECT_EQ(fmLogo->Ind_Load->Progress(), 99);
    EXPECT_TRUE(fmMain->LogoShown);
    EXPECT_TRUE(mainTimerRan);  // other timers go on under the modal splash
}

TEST_F(SplashTest, TheMainWindowClosedUnderTheSplashEndsTheShowThere)
{
    fmLogo->Premier = true;
    // The close comes 300 ms after the main window's show begins, while the splash is still up.
    QTimer::singleShot(300, fmMain, [] { fmMain->close(); });
    fmMain->Show();
    EXPECT_TRUE(fmLogo->Premier);  // the next start still presents
    EXPECT_FALSE(fmMain->isVisible());
    EXPECT_FALSE(fmLogo->isVisible());
}

TEST_F(SplashTest, LeftButtonOnThePictureDragsTheWindowRightButtonDoesNot)
{
    fmLogo->Show();
    const QPoint start = fmLogo->pos();
    auto pressAndMove = [&](Qt::MouseButton button) {
        const QPoint at = start + QPoint(50, 50);
        // The press goes to the picture, and the move and release go to the window, with global
        // positions 10 and 20 apart.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(fmLogo->Img_Logo, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 70), QPointF(at + QPoint(10, 20)), Qt::NoButton, button,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(fmLogo, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 70), QPointF(at + QPoint(10, 20)), button,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fmLogo, &release);
    };
    // Pins the reported cursor position at the press point; the reset below keeps the pin from
    // outlasting this test.
    OverrideCursorPos(start + QPoint(50, 50));
    pressAndMove(Qt::RightButton);
    EXPECT_EQ(fmLogo->pos(), start);
    // Only a left press starts the drag, which moves the window by the same 10, 20 the pointer
    // moved.
    pressAndMove(Qt::LeftButton);
    EXPECT_EQ(fmLogo->pos(), start + QPoint(10, 20));
    OverrideCursorPos(std::nullopt);
    fmLogo->close();
}

TEST(Preferences, ReadWithDefaultsAndStopAtTheFirstUnreadableValue)
{
    struct Case {
        const char* name;
        std::function<void(TempHive&)> stored;
        qint32 languare;
        bool premier;
    };
    const QString languare = QStringLiteral("Languare"), premier = QStringLiteral("Premier");
    // Missing values give Languare 0 and Premier true; a stored Premier of 0 gives false and any
    // other number gives true. Reading stops at the first text value: a text Languare reads as 0
    // and the stored Premier of 1 is then never read, so Premier stays false.
    const Case cases[] = {
        {"first start", [](TempHive&) {}, 0, true},
        {"Russian, seen before",
         [&](TempHive& h) {
             h.PutInteger(ProgramKey, languare, 1);
             h.PutInteger(ProgramKey, premier, 0);
         },
         1, false},
        {"any non-zero is a first start", [&](TempHive& h) { h.PutInteger(ProgramKey, premier, 5); }, 0, true},
        {"language stored as text",
         [&](TempHive& h) {
             h.PutString(ProgramKey, languare, QStringLiteral("1"));
             h.PutInteger(ProgramKey, premier, 1);
         },
         0, false},
        {"flag stored as text",
         [&](TempHive& h) {
             h.PutInteger(ProgramKey, languare, 7);
             h.PutString(ProgramKey, premier, QStringLiteral("1"));
         },
         7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHive hive;
        ErrorBoxRecorder errors;
        c.stored(hive);
        const std::optional<RegValue> before[] = {hive.Get(ProgramKey, languare), hive.Get(ProgramKey, premier)};
        {
            // The windows live only in this scope, so they are destroyed before the hive is
            // checked.
            ProgramWindows windows(ProgramWindows::Standard());
            windows.CreateAll();
            EXPECT_EQ(fmLogo->Languare, c.languare);
            EXPECT_EQ(fmLogo->Premier, c.premier);
            hive.writes.clear();
            windows.DestroyAll();
        }
        // Unreadable values raise no error box.
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(QLatin1Char('\n')).toStdString();
        // The run changed neither: a stored value stays as it was, readable or not, and a
        // missing one is written as the program holds it.
        const std::optional<RegValue> after[] = {hive.Get(ProgramKey, languare), hive.Get(ProgramKey, premier)};
        // Premier is held as a bool and compared here as 1 or 0.
        const qint32 held[] = {c.languare, c.premier ? 1 : 0};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(after[i].has_value()) << i;
            if (before[i]) {
                EXPECT_TRUE(*after[i] == *before[i]) << i;
            } else {
                EXPECT_EQ(after[i]->type, RegDataType::Integer) << i;
                EXPECT_EQ(after[i]->number, held[i]) << i;
            }
        }
    }
}
