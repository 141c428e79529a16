// The real program on machines set up unusually: few descriptors, a disk that fills
// while it runs, an environment that names no folder for the settings.
#include "platform/descriptor_budget.h"
#include "platform/registry.h"
#include "platform/registry_keys.h"
#include "support/event_wait.h"
#include "support/line_client.h"
#include "support/program_process.h"
#include "support/raw_connection.h"
#include "support/raw_http.h"
#include "support/scratch_mount.h"
#include "support/x_server.h"
#include "windows/main/main_places.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {
QProcessEnvironment OnDisplay(const XServer& x)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.Display());
    return env;
}

bool Xdotool(const XServer& x, const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(OnDisplay(x));
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(5000)) {
        xdotool.kill();
        xdotool.waitForFinished();
        return false;
    }
    return xdotool.exitCode() == 0;
}

// Whether a window whose title begins with `title` is shown on the display.
bool Shown(const XServer& x, const QString& title)
{
    return Xdotool(x, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QLatin1Char('^') + title});
}

// Clicks a point of that window, as a user would.
bool ClickIn(const XServer& x, const QString& title, QPoint at)
{
    return Xdotool(
        x, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QLatin1Char('^') + title, QStringLiteral("mousemove"), QStringLiteral("--window"), QStringLiteral("%1"),
            QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Processor time the process has used so far, in seconds.
double ProcessorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command's name, which may hold spaces: utime and stime are
    // the 14th and 15th of the line.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

double CoresUsedOver(qint64 pid, int millis)
{
    const double before = ProcessorSeconds(pid);
    QElapsedTimer timer;
    timer.start();
    QThread::msleep(ulong(millis));
    return (ProcessorSeconds(pid) - before) / (double(timer.elapsed()) / 1000.0);
}

bool LogsIn(const QString& from, int port, int withinMs)
{
    LineClient client(from);
    QElapsedTimer timer;
    timer.start();
    if (!client.Connect(quint16(port)))
        return false;
    client.Send("login|Client_1|Zt_1");
    return WaitUntil([&] { return client.Receive(1, 10).contains(QStringLiteral("LoggedAs|Client_1")); }, withinMs);
}

void PutSettings(const QString& hivePath, int port)
{
    RegistryHive::Instance().UseFile(hivePath);
    {
        Registry program;
        program.OpenKey(ProgramKey, true);
        program.WriteInteger(QStringLiteral("Premier"), 0);  // no first-start presentation
        Registry server;
        server.OpenKey(ServerKey, true);
        server.WriteInteger(QStringLiteral("ServerSocket"), port);
    }
    RegistryHive::Instance().UseFile(QString());
}

std::optional<qint32> StoredPort(const ProgramProcess& program)
{
    const ProgramStore store(program);
    Registry server;
    if (!server.OpenKey(ServerKey, false) || !server.ValueExists(QStringLiteral("ServerSocket")))
        return std::nullopt;
    return server.ReadInteger(QStringLiteral("ServerSocket"));
}
}  // namespace

TEST(UnusualMachine, IdleConnectionsUnderALowDescriptorLimitLeaveRoomForLoginsAndSaves)
{
    XServer x;
    ASSERT_TRUE(x.Running());
    ProgramProcess program(QStringLiteral("xcb"));
    program.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    program.LimitDescriptors(160);
    int port = FreePort();
    while (port % 10 == 7)  // the change below must be one
        port = FreePort();
    PutSettings(program.HivePath(), port);
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());

    // The client server's window, and its start on the stored port.
    const QString net = QStringLiteral("Сервер");
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!Shown(x, net))
                ClickIn(x, QStringLiteral("Tarquell"),
                        {MainPlaces::kNavigationLefts[3] + 10, MainPlaces::kNavigationTop + 8});
            return Shown(x, net);
        },
        20000));
    ASSERT_TRUE(ClickIn(x, net, {15 + 380 + 325 + 20, 78 + 4 + 62 + 20}));
    ASSERT_TRUE(WaitUntil([&] { return LogsIn(QStringLiteral("127.0.0.30"), port, 500); }, 10000));

    // 220 idle connections from 22 machines.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int machine = 2; machine < 24; ++machine)
        for (int i = 0; i < 10; ++i)
            idle.push_back(std::make_unique<RawConnection>(quint16(port), QStringLiteral("127.0.0.%1").arg(machine)));
    // The program takes them all in: it keeps as many as its share of the descriptors
    // allows and closes the others, the oldest first.
    const int kept = FitDescriptorBudget(160).clientServer;
    const auto closed = [&] {
        return std::count_if(idle.begin(), idle.end(), [](const auto& c) { return c->ClosedByPeer(); });
    };
    EXPECT_TRUE(WaitUntil([&] { return closed() >= std::ssize(idle) - kept; }, 10000))
        << closed() << " of " << idle.size() << " closed, " << kept << " to be kept";

    const double cores = CoresUsedOver(program.process().processId(), 3000);
    RecordProperty("cores_used", std::to_string(cores));
    EXPECT_LE(cores, 0.5);
    EXPECT_TRUE(LogsIn(QStringLiteral("127.0.0.40"), port, 1000));

    idle.clear();
    EXPECT_TRUE(WaitUntil([&] { return LogsIn(QStringLiteral("127.0.0.41"), port, 1000); }, 10000));
    // A change the user makes now is saved within a second or so.
    const QPoint portEdit{15 + 380 + 220 + 40, 78 + 4 + 20 + 11};
    ASSERT_TRUE(ClickIn(x, net, portEdit));
    ASSERT_TRUE(Xdotool(x, {QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("BackSpace"),
                            QStringLiteral("type"), QStringLiteral("7")}));
    const int changed = port / 10 * 10 + 7;
    EXPECT_TRUE(WaitUntil([&] { return StoredPort(program) == changed; }, 10000));
    EXPECT_EQ(program.Terminate(), 0);
}

TEST(UnusualMachine, TooFewDescriptorsAreSaidInsteadOfAnAbort)
{
    ProgramProcess program;
    program.LimitDescriptors(12);
    program.CaptureErrors();
    program.Start();
    ASSERT_TRUE(program.process().waitForFinished(20000));
    const QByteArray errors = program.Errors();
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.process().exitCode(), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains("needs at least 64 open files, but the system allows it only 12"))
        << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(program.HivePath()));
}

TEST(UnusualMachine, ARelativeXdgConfigHomeIsIgnored)
{
    ProgramProcess program;
    program.SetEnvironment(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("rel/cfg"));
    program.Start();  // in the home folder, where the relative folder would be made
    EXPECT_TRUE(program.WaitUntilRunning());
    EXPECT_EQ(program.Terminate(), 0);
    EXPECT_TRUE(QFileInfo::exists(program.HivePath()));
    EXPECT_FALSE(QFileInfo::exists(program.Home() + QStringLiteral("/rel")));
}

TEST(UnusualMachine, WithoutHomeItSaysWhereItCannotKeepItsSettingsAndMakesNothingAtTheRoot)
{
    if (!ProgramProcess::ReadOnlyRootPossible())
        GTEST_SKIP() << "a mount namespace with a read-only root needs root";
    // The root is read-only for the program alone: an attempt to make /.config fails
    // there and shows in its message, and the real root is never touched.
    ProgramProcess program;
    program.UnderReadOnlyRoot();
    program.SetEnvironment(QStringLiteral("HOME"), QString());
    program.SetEnvironment(QStringLiteral("XDG_CONFIG_HOME"), QString());
    // A session without a home still has its run-time folder (a tmpfs, as /run/user is,
    // so that it stays writable under the read-only root), where the one-run lock goes.
    QTemporaryDir runtime(QStringLiteral("/dev/shm/tarquell-runtime-XXXXXX"));
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    program.SetEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.CaptureErrors();
    program.Start();
    QByteArray errors;
    EXPECT_TRUE(WaitUntil(
        [&] {
            errors += program.Errors();
            return errors.contains("There is no folder for the settings") ||
                   program.process().state() != QProcess::Running;
        },
        20000));
    EXPECT_TRUE(QFileInfo::exists(runtime.path() + QStringLiteral("/tarquell.lock")));
    const int status = program.Terminate();
    errors += program.Errors();
    EXPECT_TRUE(errors.contains("There is no folder for the settings: XDG_CONFIG_HOME=\"\", HOME=\"\""))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains("/.config")) << errors.toStdString();
    EXPECT_EQ(status, 0) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.config/tarquell")));
}

TEST(UnusualMachine, ADiskThatFillsWhileItRunsIsSaidWhileItRuns)
{
    XServer x;
    ASSERT_TRUE(x.Running());
    ProgramProcess program(QStringLiteral("xcb"));
    program.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    const QString folder = QFileInfo(program.HivePath()).absolutePath();
    ScratchMount mount(folder, 1 << 20);
    if (!mount.Mounted())
        GTEST_SKIP() << "mounting a small filesystem needs root";
    program.CaptureErrors();
    // The first start: the end of its 3-s splash is a change to save.
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    mount.Fill();
    const QList<QSize> before = x.ShownWindows();

    QByteArray errors;
    const bool said = WaitUntil(
        [&] {
            errors += program.Errors();
            return errors.contains("could not be saved to " + QFile::encodeName(program.HivePath()) + " (" +
                                   std::strerror(ENOSPC) + ")");
        },
        20000);
    EXPECT_TRUE(said) << errors.toStdString();
    EXPECT_EQ(program.process().state(), QProcess::Running);
    // The same words in a box on the screen, which does not wait for an answer.
    EXPECT_TRUE(WaitUntil([&] { return x.ShownWindows().size() > before.size(); }, 10000));
    if (const QByteArray shot = qgetenv("TARQUELL_SCREENSHOT"); !shot.isEmpty())
        QProcess::execute(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("DISPLAY=%1 import -window root %2").arg(x.Display(), QString::fromLocal8Bit(shot))});
    mount.Free();
    EXPECT_EQ(program.Terminate(), 0);
    errors += program.Errors();
    EXPECT_EQ(errors.count("could not be saved"), 1) << errors.toStdString();
}
