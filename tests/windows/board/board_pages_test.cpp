/*
 * Tests that boards found through a simulated controller each get one captioned tab page, that a
 * page's tick exchanges reports with its board, and how the splash's service view is laid out. The
 * fixture builds a SimulatedHidController from SimulatedBoards in Find, and FindBoards puts one
 * tab per accepted board into pageControl. Page fetches the TMyDataFrame inside a tab. Ticks are
 * driven either by calling Timer_WorkTimer directly or by the page's own 100 ms timer through the
 * event loop. The tab widget is destroyed before the controller, so each page's final report is
 * sent while the controller still exists.
 */
#include "platform/app_error.h"
#include "support/event_wait.h"
#include "support/recorders.h"
#include "support/simulated_boards.h"
#include "windows/board/board_discovery.h"
#include "windows/board/my_data_frame.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
struct BoardPagesTest : ::testing::Test {
    // Holds the simulated boards; Add registers one, and the controller made from it sees only
    // those present at that moment.
    SimulatedBoards boards;
    std::unique_ptr<SimulatedHidController> controller;
    std::unique_ptr<QTabWidget> pageControl{new QTabWidget};

    // Boards must be added before this call, because the controller and the pages are built from
    // the boards present at that moment.
    void Find()
    {
        controller = boards.MakeController();
        FindBoards(controller.get(), pageControl.get());
    }
    TMyDataFrame* Page(int index) const { return pageControl->widget(index)->findChild<TMyDataFrame*>(); }
    void TearDown() override { pageControl.reset(); }  // pages go before the controller
};

// Of the six boards added, only ids 3 and 10 from the default maker and marked present get a page.
// The caption is "PID: " plus four upper-case hex digits, so 10 shows as 000A. Discovery leaves no
// board checked out, and each page's timer is already running at 100 ms.
TEST_F(BoardPagesTest, EachBoardFoundGetsOneCaptionedPage)
{
    auto third = boards.Add(3);
    auto tenth = boards.Add(10);
    boards.Add(3);          // same id again: still one page
    boards.Add(11);         // not one of ours
    boards.Add(5, 0xABCD);  // another maker
    boards.Add(7)->present = false;
    Find();

    ASSERT_EQ(pageControl->count(), 2);
    EXPECT_EQ(pageControl->tabText(0), QStringLiteral("PID: 0003"));
    EXPECT_EQ(pageControl->tabText(1), QStringLiteral("PID: 000A"));
    EXPECT_EQ(Page(0)->Device().ProductId, 3);
    EXPECT_EQ(Page(1)->Device().ProductId, 10);
    EXPECT_FALSE(third->checkedOut);
    EXPECT_FALSE(tenth->checkedOut);
    EXPECT_EQ(Page(0)->size(), QSize(395, 483));
    EXPECT_TRUE(Page(0)->Timer_Work->isActive());
    EXPECT_EQ(Page(0)->Timer_Work->interval(), 100);
}

TEST_F(BoardPagesTest, NoControllerOrNoBoardGivesNoPage)
{
    // A null controller is accepted and adds no tab; a controller with no boards adds none either.
    FindBoards(nullptr, pageControl.get());
    EXPECT_EQ(pageControl->count(), 0);
    Find();
    EXPECT_EQ(pageControl->count(), 0);
}

TEST_F(BoardPagesTest, TickShowsTheBoardsValues)
{
    auto board = boards.Add(1);
    board->Answer({0, 0, 0x00, 0x00, 0x0A, 0xFF, 0x04, 0, 0});               // page 0: ExtraInput
    board->Answer({0, 1, 0b1000'0101, 0x01, 0x02, 0x03, 0x04, 0xE8, 0x03});  // page 1
    // Two ticks are needed so that both queued answers are read. The AD1 field joins 00 0A FF from
    // the page-0 answer with 01 02 03 04 from the page-1 answer. The frequency text is built with
    // the system's decimal point, so the check holds under any locale. Bits 0, 2 and 7 of
    // 0b1000'0101 line up with the first eight input boxes that are expected checked.
    Find();
    TMyDataFrame* page = Page(0);
    page->Timer_WorkTimer();
    page->Timer_WorkTimer();

    EXPECT_EQ(page->Edit_AD1->text().toStdString(), "00 0A FF 01 02 03 04");
    EXPECT_EQ(page->Edit_FQ1->text().toStdString(),
              (QStringLiteral("357") + QLocale::system().decimalPoint() + QStringLiteral("78")).toStdString());
    const std::vector<bool> inputs{true, false, true, false, false, false, false, true, false, true};
    for (std::size_t n = 0; n < inputs.size(); ++n)
        EXPECT_EQ(page->Cb_Inp[n]->isChecked(), inputs[n]) << "Cb_Inp" << n + 1 << "_1";

    // The board vanishes: the page goes on showing the last values.
    board->present = false;
    // With the board absent, a tick leaves the fields exactly as the last successful read set
    // them.
    page->Timer_WorkTimer();
    EXPECT_EQ(page->Edit_AD1->text().toStdString(), "00 0A FF 01 02 03 04");
    EXPECT_TRUE(page->Cb_Inp[9]->isChecked());
}

TEST_F(BoardPagesTest, OutputSwitchesGoIntoTheNextReport)
{
    auto board = boards.Add(2);
    Find();
    TMyDataFrame* page = Page(0);
    // The bit that each of the ten output boxes sets in byte 2 of the report; boxes 9 and 10 set
    // none. Each box is unchecked again after its tick, so each report carries exactly one box.
    const std::vector<std::uint8_t> bitOfBox{0x01, 0x02, 0x20, 0x40, 0x80, 0x04, 0x08, 0x10, 0x00, 0x00};
    for (std::size_t n = 0; n < bitOfBox.size(); ++n) {
        page->Cb_Out[n]->setChecked(true);
        page->Timer_WorkTimer();
        EXPECT_EQ(board->outputs.back()[2], bitOfBox[n]) << "Cb_Out" << n + 1 << "_1";
        page->Cb_Out[n]->setChecked(false);
    }
}

TEST_F(BoardPagesTest, PagesExchangeThroughTheEventLoopAndSendOutputsZeroToFourOffLast)
{
    auto board = boards.Add(4);
    Find();
    TMyDataFrame* page = Page(0);
    for (std::size_t n : {0, 4, 5, 7})
        page->Cb_Out[n]->setChecked(true);
    // The page's own timer sends the boxes' state.
    constexpr std::uint8_t kAllFour = 0x01 | 0x80 | 0x04 | 0x10;
    // Waits through the event loop for at least two reports, the last of which carries all four
    // boxes: 0x01 | 0x80 | 0x04 | 0x10 = 0x95.
    EXPECT_TRUE(WaitUntil([&] { return board->outputs.size() >= 2 && board->outputs.back()[2] == kAllFour; }));
    ASSERT_GE(board->outputs.size(), 2u);
    EXPECT_EQ(board->outputs.back()[2], kAllFour);

    const std::size_t sent = board->outputs.size();
    // Destroying the pages sends exactly one more report. It clears the bits of boxes 0 to 4 and
    // keeps those of boxes 5 and 7, so 0x95 becomes 0x14.
    pageControl.reset();
    ASSERT_EQ(board->outputs.size(), sent + 1);
    EXPECT_EQ(board->outputs.back()[2], 0x04 | 0x10);  // outputs 5 and 7 stay as last set
    EXPECT_FALSE(board->checkedOut);
}

TEST_F(BoardPagesTest, ErrorInATickIsReportedAndTheBoardIsCheckedBackIn)
{
    ErrorBoxRecorder errors;
    auto board = boards.Add(6);
    // Every write throws an AppError. The message must reach the error box, the board must be
    // checked back in, and the timer must keep running.
    board->onWrite = [] { throw AppError(QStringLiteral("board fault")); };
    Find();
    EXPECT_TRUE(WaitUntil([&] { return !errors.messages.isEmpty(); }));
    ASSERT_FALSE(errors.messages.isEmpty());
    EXPECT_EQ(errors.messages.first(), QStringLiteral("board fault"));
    EXPECT_FALSE(board->checkedOut);
    EXPECT_TRUE(Page(0)->Timer_Work->isActive());

    // Once writes stop throwing, one direct tick adds exactly one report.
    board->onWrite = nullptr;  // the next tick reaches the board again
    const std::size_t sent = board->outputs.size();
    Page(0)->Timer_WorkTimer();
    EXPECT_EQ(board->outputs.size(), sent + 1);
}

TEST_F(BoardPagesTest, ServiceViewGrowsTheSplashOverThePages)
{
    QWidget splash;
    splash.setFixedSize(400, 300);
    // The page control starts hidden at the splash's origin, 400 by 500. ShowUsbPages then grows
    // the 400 by 300 splash to 400 by 550 and places the close widget at (8, 512), below the
    // pages.
    QTabWidget* pages = CreateUsbPageControl(&splash);
    auto* close = new QWidget(&splash);
    EXPECT_TRUE(pages->isHidden());
    EXPECT_EQ(pages->geometry(), QRect(0, 0, 400, 500));

    ShowUsbPages(&splash, pages, close);
    EXPECT_EQ(splash.size(), QSize(400, 550));
    EXPECT_FALSE(pages->isHidden());
    EXPECT_EQ(close->pos(), QPoint(8, 512));
    EXPECT_FALSE(close->isHidden());
}

// The program sets an application-wide style sheet (its hints), under which fonts and
// colours given to single widgets are easily lost.
TEST_F(BoardPagesTest, PageControlShowsNavyArialUnderTheApplicationStyleSheet)
{
    // The program's own sheet is saved here and restored at the end, so later tests see it
    // unchanged.
    const QString programStyle = qApp->styleSheet();
    // Adds a tooltip rule with a different colour and font, so any of it leaking into the page
    // widgets fails the font checks.
    qApp->setStyleSheet(programStyle + QStringLiteral("QToolTip { color: #271D52; font-family: Verdana; }"));
    boards.Add(1);
    controller = boards.MakeController();
    {
        // Scoped so the splash and its pages are destroyed before the style sheet is restored and
        // before the fixture's controller.
        QWidget splash;
        splash.setFixedSize(400, 550);
        QTabWidget* pages = CreateUsbPageControl(&splash);
        FindBoards(controller.get(), pages);
        pages->show();
        splash.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
        auto* page = pages->widget(0)->findChild<TMyDataFrame*>();

        for (const QWidget* w : {static_cast<QWidget*>(pages->tabBar()), static_cast<QWidget*>(page->GroupBox7),
                                 static_cast<QWidget*>(page->Cb_Out[0])}) {
            EXPECT_EQ(w->font().family(), QStringLiteral("Arial")) << w->metaObject()->className();
            EXPECT_EQ(w->font().pixelSize(), 12) << w->metaObject()->className();
        }
        EXPECT_EQ(page->Edit_AD1->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(page->Edit_AD1->font().pixelSize(), 11);

        // The caption "PID: 0001" is drawn in navy.
        const QImage caption = pages->tabBar()->grab(pages->tabBar()->tabRect(0)).toImage();
        // Counts pixels with blue above 100 and both red and green below 60. More than ten such
        // pixels in the caption's rectangle counts as navy text.
        int navy = 0;
        for (int y = 0; y < caption.height(); ++y)
            for (int x = 0; x < caption.width(); ++x) {
                const QColor c = caption.pixelColor(x, y);
                navy += c.blue() > 100 && c.red() < 60 && c.green() < 60;
            }
        EXPECT_GT(navy, 10);
    }
    qApp->setStyleSheet(programStyle);
}
}  // namespace
