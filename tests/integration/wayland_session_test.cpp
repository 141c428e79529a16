// The real program on a Wayland desktop: a headless weston with its own runtime folder
// and socket, beside an X server (Xvfb) or without one.
#include "support/event_wait.h"
#include "support/program_process.h"
#include "support/x_server.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
// The same socket name is given to weston and, through WAYLAND_DISPLAY, to the program.
const QString kSocket = QStringLiteral("tarquell-test-wayland");

// A headless weston serving kSocket in a runtime folder of its own.
class Weston {
public:
    Weston()
    {
        ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        // Weston gets the tester's environment with no display of its own and with its runtime
        // folder set to runtime_. Its output is discarded.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        process_.setProcessEnvironment(env);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + kSocket,
                        QStringLiteral("--idle-time=0")});
    }
    ~Weston()
    {
        // The destructor asks weston to end, waits up to 5 s, then kills it and waits up to 2 s
        // more.
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(2000);
    }

    bool Ready()
    {
        // Ready means the socket file appeared in the runtime folder within 10 s and weston is
        // still running.
        return WaitUntil([&] { return QFileInfo::exists(runtime_.filePath(kSocket)); }, 10000) &&
               process_.state() == QProcess::Running;
    }
    QString RuntimeDir() const { return runtime_.path(); }

private:
    QTemporaryDir runtime_;
    // Declared after runtime_, so it is destroyed first, and the folder is removed only after
    // weston has ended.
    QProcess process_;
};

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // On a timeout only the output read so far is returned. An empty string therefore means no
    // windows, not an error.
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The program's windows the X server has mapped, by their names.
QStringList MappedProgramWindows(const QString& display)
{
    QStringList names;
    const QString tree = Run(QStringLiteral("xwininfo"),
                             {QStringLiteral("-display"), display, QStringLiteral("-root"), QStringLiteral("-tree")});
    for (const QString& line : tree.split(QLatin1Char('\n'))) {
        // In the -tree listing a window's line begins with its id and holds its class in
        // parentheses. Only the program's lines are kept, and each is asked for its map state one
        // by one.
        if (!line.contains(QLatin1String("(\"tarquell\"")))
            continue;
        const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
        const QString info =
            Run(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display, QStringLiteral("-id"), id});
        if (info.contains(QLatin1String("Map State: IsViewable")))
            names << line.trimmed();
    }
    return names;
}

void OnWaylandDesktop(ProgramProcess& program, const Weston& weston, const QString& display)
{
    program.SetEnvironment(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    program.SetEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), weston.RuntimeDir());
    program.SetEnvironment(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    // DISPLAY is passed through as given, so an empty display stands for a Wayland session with no
    // X server.
    program.SetEnvironment(QStringLiteral("DISPLAY"), display);
    // With a runtime folder Qt talks to D-Bus, whose library keeps a buffer to the end.
    program.SetEnvironment(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" TARQUELL_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"));
}

TEST(WaylandSession, WindowsAppearOnTheXServerBesideIt)
{
    Weston weston;
    ASSERT_TRUE(weston.Ready()) << "weston --backend=headless-backend.so did not start";
    XServer x;
    ASSERT_TRUE(x.Running()) << "no Xvfb";

    ProgramProcess program(QString{});
    OnWaylandDesktop(program, weston, x.Display());
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    QStringList mapped;
    EXPECT_TRUE(WaitUntil(
        [&] {
            mapped = MappedProgramWindows(x.Display());
            return !mapped.isEmpty();
        },
        15000));
    // Past the splash, the 800 x 600 main window.
    EXPECT_TRUE(WaitUntil(
        [&] {
            mapped = MappedProgramWindows(x.Display());
            // Exactly one mapped 800x600 window, so the main window is counted once, apart from
            // the splash.
            return mapped.filter(QStringLiteral("800x600")).size() == 1;
        },
        15000))
        << mapped.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program.Terminate(), 0);
}

TEST(WaylandSession, WithoutAnXServerItSaysItNeedsOne)
{
    Weston weston;
    ASSERT_TRUE(weston.Ready()) << "weston --backend=headless-backend.so did not start";

    ProgramProcess program(QString{});
    program.CaptureErrors();
    OnWaylandDesktop(program, weston, QString{});
    program.Start();
    QString said;
    EXPECT_TRUE(WaitUntil(
        [&] {
            said += QString::fromLocal8Bit(program.Errors());
            return said.contains(QLatin1String("needs an X server"));
        },
        10000))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("XWayland"))) << said.toStdString();
    // Its box waits on the Wayland desktop for the user; the program starts nothing else.
    EXPECT_FALSE(program.process().waitForFinished(1500)) << "no box";
    // It stopped before creating any store file.
    EXPECT_FALSE(QFileInfo::exists(program.HivePath()));
}
}  // namespace
