// The main window on a real X server: its outline, and screenshots of what the user
// sees (saved into the build tree's screenshots folder).
#include "platform/registry_keys.h"
#include "support/event_wait.h"
#include "support/main_window_fixture.h"
#include "support/program_process.h"
#include "support/screenshots.h"
#include "widgets/artwork.h"
#include "widgets/skinned_menu.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {
class MainWindowX11 : public MainWindowFixture {};

QString Tool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError());
}

// The X id of the program's shown window of that size; empty while there is none.
QString ShownWindowOf(ProgramProcess& program, QSize size)
{
    const QString windows =
        Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(program.process().processId())});
    for (const QString& window : windows.split(u'\n', Qt::SkipEmptyParts)) {
        const QString geometry =
            Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        if (geometry.contains(QStringLiteral("WIDTH=%1\n").arg(size.width())) &&
            geometry.contains(QStringLiteral("HEIGHT=%1\n").arg(size.height())))
            return window;
    }
    return QString();
}
}  // namespace

TEST_F(MainWindowX11, OnlyThePictureOutlineBelongsToTheWindow)
{
    const QImage before = GrabScreen();
    fmMain->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmMain));
    Settle(300);
    const QImage after = GrabScreen();
    const QPoint origin = fmMain->geometry().topLeft();
    // Outside the outline the desktop shows through; inside, the window's picture.
    for (QPoint p : {QPoint(3, 3), QPoint(796, 596), QPoint(100, 20), QPoint(700, 6)})
        EXPECT_EQ(after.pixel(origin + p), before.pixel(origin + p)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(400, 300), QPoint(400, 30), QPoint(20, 545)})
        EXPECT_EQ(after.pixel(origin + p), MainWindowPicture().pixel(p)) << p.x() << "," << p.y();
    fmMain->hide();
}

TEST_F(MainWindowX11, ContextMenuLooksLikeThePrograms)
{
    fmMain->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmMain));
    fmMain->Menu_MainForm->popup(fmMain->mapToGlobal(QPoint(300, 200)));
    Settle(400);
    const QRect shot = fmMain->geometry().adjusted(0, 0, 0, 0);
    GrabScreen().copy(shot).save(ScreenshotPath("main_window_menu.png"));
    fmMain->Menu_MainForm->hide();
    fmMain->hide();
}

TEST(ProgramX11, TheRealProgramAfterItsSplash)
{
    ProgramProcess program(QStringLiteral("xcb"));
    // A known user: no first-start presentation over the window.
    QDir().mkpath(QFileInfo(program.HivePath()).path());
    RegistryHive::Instance().UseFile(program.HivePath());
    {
        Registry reg;
        reg.OpenKey(ProgramKey, true);
        reg.WriteInteger(QStringLiteral("Premier"), 0);
    }
    RegistryHive::Instance().UseFile(QString());

    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    GrabScreen().save(ScreenshotPath("splash.png"));
    QString window;
    ASSERT_TRUE(WaitUntil([&] { return !(window = ShownWindowOf(program, QSize(800, 600))).isEmpty(); }, 20000))
        << "no main window after the splash";
    // The window sits at the top centre: its picture's body colour at the centre, once painted.
    QImage screen;
    EXPECT_TRUE(WaitUntil([&] {
        screen = GrabScreen();
        return screen.pixel(screen.width() / 2, 10 + 300) != screen.pixel(0, screen.height() - 1);
    }));
    screen.save(ScreenshotPath("main_window.png"));
    // Task bars and window switchers show the program's icon for it.
    const QString icon = Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_ICON")});
    EXPECT_TRUE(icon.contains(QStringLiteral("Icon (16 x 16)"))) << icon.left(200).toStdString();
    EXPECT_EQ(program.Terminate(), 0);
}
