#include "widgets/window_placement.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

TEST(WindowPlacement, CentresOnTheVirtualDesktopTruncatingTowardZero)
{
    struct Case {
        int desktop, window, left;
    };
    for (const Case& c :
         {Case{1400, 800, 300}, Case{640, 800, -80}, Case{799, 800, 0}, Case{801, 800, 0}, Case{1024, 400, 312}})
        EXPECT_EQ(CentredLeft(c.desktop, c.window), c.left) << c.desktop << " " << c.window;
}

namespace {
struct FitRow {
    const char* name;
    QRect frame;
    QPoint expected;
};

// A 1024 x 768 screen whose top 30 pixels hold a panel.
constexpr QRect kArea{0, 30, 1024, 738};

const FitRow kFitRows[] = {
    {"FitsAndStays", {279, 284, 400, 353}, {279, 284}},
    {"RightEdgeOffMovesLeftJustEnough", {279, 284, 942, 353}, {82, 284}},
    {"BottomOffMovesUpJustEnough", {100, 500, 400, 300}, {100, 468}},
    {"UnderThePanelMovesDown", {0, 0, 586, 401}, {0, 30}},
    {"LeftOfTheScreenMovesIn", {-80, 10, 800, 600}, {0, 30}},
    {"WiderThanTheScreenIsCentred", {300, 100, 1200, 300}, {-88, 100}},
    {"TallerThanTheScreenIsCentred", {10, 100, 300, 800}, {10, -1}},
    {"ExactlyTheArea", {0, 30, 1024, 738}, {0, 30}},
};

class FitInside : public ::testing::TestWithParam<FitRow> {};
}  // namespace

TEST_P(FitInside, MovesOnlyAsFarAsTheAreaNeeds)
{
    EXPECT_EQ(FittedTopLeft(GetParam().frame, kArea), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FitInside, ::testing::ValuesIn(kFitRows), RowName());

// A shown window that leaves its screen's area comes back when that area changes or the
// window goes to another screen, and one that grows past the edge while shown moves in.
TEST(KeepInsideScreen, FollowsTheAreaAndTheWindowsGrowth)
{
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(40, 40, 200, 100);
    KeepInsideScreen(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    EXPECT_EQ(window.pos(), QPoint(40, 40));

    window.move(area.right() - 50, area.bottom() - 20);
    emit screen->availableGeometryChanged(area);
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();

    // Taken to another screen (here the same one again), it is fitted there.
    window.move(area.left() - 120, area.top() + 20);
    emit window.windowHandle()->screenChanged(screen);
    EXPECT_EQ(window.pos(), QPoint(area.left(), area.top() + 20));

    window.move(area.left() + 10, area.bottom() - 150);
    window.resize(200, 300);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().y();
    EXPECT_EQ(window.x(), area.left() + 10);  // only the axis that did not fit moves
}
