// The real program started twice for the same user: the second start always reaches the
// first, through a socket no other user can put in its way, and never runs beside it.
#include "support/event_wait.h"
#include "support/named_rows.h"
#include "support/program_process.h"
#include "support/scratch_mount.h"
#include "support/x_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstring>
#include <functional>

namespace {
constexpr uid_t kOtherUser = 65534;  // nobody

// The Unix sockets the process listens on and the files it holds open, by path.
QStringList PathsHeldBy(qint64 pid)
{
    QSet<QString> socketInodes;
    QStringList paths;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t size = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        if (size <= 0)
            continue;
        const QString link = QString::fromLocal8Bit(target, size);
        if (link.startsWith(QLatin1String("socket:[")))
            socketInodes.insert(link.mid(8).chopped(1));
        else if (link.startsWith(QLatin1Char('/')) && link.contains(QLatin1String("tarquell")))
            paths << link;
    }
    QFile unix(QStringLiteral("/proc/net/unix"));
    if (unix.open(QIODevice::ReadOnly))
        for (const QByteArray& line : unix.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 8 && socketInodes.contains(QString::fromLatin1(fields[6])))
                paths << QString::fromLocal8Bit(fields[7]);
        }
    return paths;
}

// Whether another user could put a file in the folder of path.
bool OthersCanWriteBeside(const QString& path)
{
    struct stat info {};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::stat(folder.constData(), &info) != 0 || info.st_uid != ::getuid() ||
           (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

QString ListeningSocketOf(qint64 pid)
{
    const QStringList paths = PathsHeldBy(pid);
    for (const QString& path : paths) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode))
            return path;
    }
    return QString();
}

// A socket another user has put at a path: it listens and counts who comes.
class Squatter {
public:
    explicit Squatter(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        ::unlink(name.constData());
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 8) == 0 &&
              ::chown(name.constData(), kOtherUser, kOtherUser) == 0;
    }
    ~Squatter() { ::close(fd_); }
    Squatter(const Squatter&) = delete;
    Squatter& operator=(const Squatter&) = delete;

    bool Ok() const { return ok_; }
    int Visitors()
    {
        int count = 0;
        for (int fd; (fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++count)
            ::close(fd);
        return count;
    }

private:
    int fd_;
    bool ok_ = false;
};

struct SecondStart {
    int exitCode = -1;
    QByteArray errors;
};

SecondStart StartAgain(const ProgramProcess& first)
{
    ProgramProcess second(first);
    second.CaptureErrors();
    second.Start();
    SecondStart result;
    if (!second.process().waitForFinished(10000))
        return result;
    result.exitCode = second.process().exitStatus() == QProcess::NormalExit ? second.process().exitCode() : -1;
    result.errors = second.Errors();
    return result;
}

enum class Runtime { Private, Unset, OthersCanWrite, Squatted };
struct Folders {
    std::string name;
    Runtime runtime;
};

const Folders kFolders[] = {
    {"RuntimeFolderSet", Runtime::Private},
    {"RuntimeFolderUnset", Runtime::Unset},
    {"RuntimeFolderOthersCanWrite", Runtime::OthersCanWrite},
    // Another user's socket at the very name the program uses.
    {"SocketOfAnotherUserAtItsName", Runtime::Squatted},
};

void PrintTo(const Folders& row, std::ostream* out) { *out << row.name; }

class OneRunPerUser : public ::testing::TestWithParam<Folders> {};
}  // namespace

TEST_P(OneRunPerUser, TheSecondStartReachesTheFirstThroughAFolderOnlyTheUserCanWrite)
{
    const Folders& row = GetParam();
    ProgramProcess first;
    const QString runtime = first.Home() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), row.runtime == Runtime::OthersCanWrite ? 01777 : 0700);
    first.SetEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), row.runtime == Runtime::Unset ? QString() : runtime);

    std::unique_ptr<Squatter> squatter;
    if (row.runtime == Runtime::Squatted) {
        // Where the program puts its socket: seen from a run, then taken by another user.
        first.Start();
        ASSERT_TRUE(first.WaitUntilRunning());
        const QString path = ListeningSocketOf(first.process().processId());
        ASSERT_FALSE(path.isEmpty());
        ASSERT_EQ(first.Terminate(), 0);
        squatter = std::make_unique<Squatter>(path);
        ASSERT_TRUE(squatter->Ok());
    }

    first.Start();
    ASSERT_TRUE(first.WaitUntilRunning());
    const QStringList held = PathsHeldBy(first.process().processId());
    EXPECT_FALSE(ListeningSocketOf(first.process().processId()).isEmpty());
    for (const QString& path : held)
        EXPECT_FALSE(OthersCanWriteBeside(path)) << path.toStdString();

    const SecondStart second = StartAgain(first);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_TRUE(second.errors.contains("brought forward")) << second.errors.toStdString();
    if (squatter) {
        EXPECT_EQ(squatter->Visitors(), 0);
    }
    EXPECT_EQ(first.process().state(), QProcess::Running);
    EXPECT_EQ(first.Terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, OneRunPerUser, ::testing::ValuesIn(kFolders), RowName());

// A folder where no lock can be made (read-only; a read-only filesystem as well, since
// the tests run as root, whom mode bits do not stop) still lets only one run in.
TEST(OneRunPerUserStore, AReadOnlyConfigFolderStillLetsOnlyOneRunIn)
{
    ProgramProcess first;
    // A first run leaves the store, so that later runs have settings to read.
    first.Start();
    ASSERT_TRUE(first.WaitUntilRunning());
    ASSERT_EQ(first.Terminate(), 0);

    const QString folder = QFileInfo(first.HivePath()).absolutePath();
    ScratchMount mount(folder, 1 << 20);
    if (!mount.Mounted())
        GTEST_SKIP() << "mounting needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ASSERT_TRUE(mount.MakeReadOnly());

    first.Start();
    ASSERT_TRUE(first.WaitUntilRunning());
    const SecondStart second = StartAgain(first);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_EQ(first.process().state(), QProcess::Running);
    EXPECT_EQ(first.Terminate(), 0);
}

namespace {
bool SelectionOwned(const QString& display, const char* selection)
{
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(c)) {
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(selection)), selection), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
            std::free(atom);
        }
    }
    xcb_disconnect(c);
    return owned;
}

QString Tool(const QString& display, const QStringList& arguments)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// The X windows of the process that are shown.
QStringList ShownWindows(const QString& display, qint64 pid)
{
    return Tool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(pid)})
        .split(u'\n', Qt::SkipEmptyParts);
}

// The X window of the process's main window (800 x 600) while it is shown.
QString ShownMainWindow(const QString& display, qint64 pid)
{
    for (const QString& window : ShownWindows(display, pid)) {
        const QString geometry =
            Tool(display, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        if (geometry.contains(QStringLiteral("WIDTH=800\n")) && geometry.contains(QStringLiteral("HEIGHT=600\n")))
            return window;
    }
    return QString();
}

// The first program on the display, started and its main window shown: that window,
// or nothing when it did not show.
QString StartShown(ProgramProcess& program, const QString& display)
{
    program.SetEnvironment(QStringLiteral("DISPLAY"), display);
    program.Start();
    if (!program.WaitUntilRunning())
        return QString();
    QString window;
    WaitUntil([&] { return !(window = ShownMainWindow(display, program.process().processId())).isEmpty(); }, 20000);
    return window;
}

// A click at a point of the window as the user makes it: the pointer rests there past a
// hover tick of the window, then the click; again until `done` holds, for 15 s at most.
bool ClickUntil(const QString& display, const QString& window, int x, int y, const std::function<bool()>& done)
{
    return WaitUntil(
        [&] {
            Tool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                           QString::number(y)});
            QThread::msleep(300);
            Tool(display, {QStringLiteral("click"), QStringLiteral("1")});
            return WaitUntil(done, 1000);
        },
        15000);
}

// A desktop session's helper program on the test's display, ended with the test.
class DesktopPart {
public:
    DesktopPart(const QString& display, const QString& program, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, arguments);
        process_.waitForStarted(5000);
    }
    ~DesktopPart()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    DesktopPart(const DesktopPart&) = delete;
    DesktopPart& operator=(const DesktopPart&) = delete;

private:
    QProcess process_;
};
}  // namespace

// Under a window manager with a notification area: the window sent to the tray comes
// back when the program is started again.
TEST(OneRunPerUserDesktop, ASecondStartBringsTheWindowBackFromTheTray)
{
    XServer x;
    ASSERT_TRUE(x.Running());
    DesktopPart windowManager(x.Display(), QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    DesktopPart tray(x.Display(), QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom")});
    ASSERT_TRUE(WaitUntil([&] { return SelectionOwned(x.Display(), "_NET_SYSTEM_TRAY_S0"); }, 10000));

    ProgramProcess first(QStringLiteral("xcb"));
    const QString window = StartShown(first, x.Display());
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = first.process().processId();

    // The minimise button.
    ASSERT_TRUE(ClickUntil(x.Display(), window, 713, 78, [&] { return ShownMainWindow(x.Display(), pid).isEmpty(); }));

    const SecondStart second = StartAgain(first);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !ShownMainWindow(x.Display(), pid).isEmpty(); }, 1000));
    EXPECT_EQ(first.Terminate(), 0);
}

// A window the program has open in front of its main window (the sound window here)
// comes back in front, and has the focus, when the program is started again while
// both are minimised.
TEST(OneRunPerUserDesktop, ASecondStartBringsAnOpenWindowBackInFront)
{
    XServer x;
    ASSERT_TRUE(x.Running());
    DesktopPart windowManager(x.Display(), QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ProgramProcess first(QStringLiteral("xcb"));
    const QString window = StartShown(first, x.Display());
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = first.process().processId();
    const auto shown = [&] { return ShownWindows(x.Display(), pid); };

    // The "Звук" label on the bar at the foot of the window opens the sound window.
    QString sound;
    ASSERT_TRUE(ClickUntil(x.Display(), window, 405, 543, [&] {
        for (const QString& w : shown())
            if (w != window)
                sound = w;
        return !sound.isEmpty();
    }));

    Tool(x.Display(), {QStringLiteral("windowminimize"), sound});
    Tool(x.Display(), {QStringLiteral("windowminimize"), window});
    ASSERT_TRUE(WaitUntil([&] { return shown().isEmpty(); }, 5000)) << "both minimised";

    const SecondStart second = StartAgain(first);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QStringList now = shown();
            return now.contains(window) && now.contains(sound) &&
                   Tool(x.Display(), {QStringLiteral("getactivewindow")}).trimmed() == sound;
        },
        5000))
        << "shown: " << shown().join(u' ').toStdString();
    EXPECT_EQ(first.Terminate(), 0);
}
