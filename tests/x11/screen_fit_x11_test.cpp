// Every window as the program shows it, on the screen of the run (besides the usual
// size, the tests run on 1024 x 768 and 1280 x 1024 screens without a window manager):
// whole, and with its close control, inside the screen's available area; and every child
// window closes with Escape as with its own close control. Screenshots of the whole
// screen go into the build tree (screenshots/) for anyone to look at.
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "support/named_rows.h"
#include "support/screenshots.h"
#include "support/window_rows.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {
// The screen this run asks for, so that a run at the wrong size cannot pass unseen.
void ExpectScreenOfTheRun()
{
    const QByteArray wanted = qgetenv("TARQUELL_TEST_SCREEN");
    if (wanted.isEmpty())
        return;
    const QSize size = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QString::fromLatin1(wanted));
}

QRect OnScreen(const QWidget* control) { return {control->mapToGlobal(QPoint(0, 0)), control->size()}; }

std::string Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class WindowOnScreen : public ::testing::TestWithParam<WindowRow> {};
class EscapeCloses : public ::testing::TestWithParam<WindowRow> {};
}  // namespace

TEST_P(WindowOnScreen, WholeWindowAndItsCloseControlInsideTheScreen)
{
    ExpectScreenOfTheRun();
    const WindowRow& row = GetParam();
    ChildWindows program;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    for (int language : {0, 1}) {
        program.UseLanguage(language);
        WhileShown(row, [&](TForm* window) {
            const QRect area = window->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(window->frameGeometry()))
                << Describe(window->frameGeometry()) << " in " << Describe(area);
            if (QWidget* close = row.closeControl()) {
                EXPECT_TRUE(close->isVisible());
                EXPECT_TRUE(area.contains(OnScreen(close))) << Describe(OnScreen(close)) << " in " << Describe(area);
            }
            const QString shot = QStringLiteral("screen_%1x%2_%3%4.png")
                                     .arg(screen.width())
                                     .arg(screen.height())
                                     .arg(QLatin1String(row.name), QLatin1String(language ? "_ru" : ""));
            Settle(150);  // painted, for the picture
            EXPECT_TRUE(GrabScreen().save(ScreenshotPath(shot.toLatin1().constData()))) << shot.toStdString();
        });
    }
    EXPECT_TRUE(program.errors.messages.isEmpty()) << program.errors.messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowOnScreen, ::testing::ValuesIn(kProgramWindows), RowName());

// Escape, pressed where the keyboard is, closes the window and ends its modal show as its
// close control does, with no window manager to close it.
TEST_P(EscapeCloses, ChildWindowClosesAndTheMainWindowIsFreeAgain)
{
    const WindowRow& row = GetParam();
    ChildWindows program;
    bool closedByEscape = false;
    WhileShown(row, [&](TForm* window) {
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == window; })) << row.name;
        QWidget* keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(keyboard, Qt::Key_Escape);
        closedByEscape = WaitUntil([&] { return !window->isVisible(); }, 2000);
    });
    EXPECT_TRUE(closedByEscape) << row.name;
    EXPECT_FALSE(row.window()->IsModalShowing());
    EXPECT_FALSE(TForm::SubFormOpen);
    EXPECT_TRUE(program.errors.messages.isEmpty()) << program.errors.messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, EscapeCloses, ::testing::ValuesIn(ChildWindowRows()), RowName());
