// The real program under its own X display, ended each way a desktop session ends it:
// the change it made before is there at the next start. Also: a second start for the
// same user, and a disk that stalls at the end.
#include "platform/registry_keys.h"
#include "support/event_wait.h"
#include "support/named_rows.h"
#include "support/program_process.h"
#include "support/temp_hive.h"
#include "support/x_server.h"
#include "windows/main/main_layout.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <csignal>
#include <optional>

namespace {

std::optional<qint32> StoredPremier(const ProgramProcess& program)
{
    ProgramStore store(program);
    const auto premier = TempHive::Get(ProgramKey, QStringLiteral("Premier"));
    return premier ? std::optional<qint32>(premier->number) : std::nullopt;
}

// A user whose store says the first-start presentation is still to come: the run that
// shows its main window clears that.
void SeedFirstStart(const ProgramProcess& program)
{
    ProgramStore store(program);
    TempHive::PutInteger(ProgramKey, QStringLiteral("Premier"), 1);
    TempHive::PutInteger(ProgramKey, QStringLiteral("Languare"), 0);
}

bool MainWindowShown(const XServer& x) { return x.ShownWindows().contains(MainLayout::kWindowSize); }

void Signal(ProgramProcess& program, int signal) { ::kill(pid_t(program.process().processId()), signal); }

struct Ending {
    std::string name;
    void (*end)(ProgramProcess& program, XServer& x);
    std::optional<int> exitCode;  // none: the process is killed
};

const Ending kEndings[] = {
    // A close request in the moment the window maps may go unseen: asked again, as a user
    // would click again.
    {"WindowClosed",
     [](ProgramProcess& p, XServer& x) {
         EXPECT_TRUE(WaitUntil(
             [&] {
                 x.CloseShownWindows(MainLayout::kWindowSize);
                 return p.process().waitForFinished(1000);
             },
             10000));
     },
     0},
    {"Sigterm", [](ProgramProcess& p, XServer&) { Signal(p, SIGTERM); }, 0},
    {"Sigint", [](ProgramProcess& p, XServer&) { Signal(p, SIGINT); }, 0},
    {"Sighup", [](ProgramProcess& p, XServer&) { Signal(p, SIGHUP); }, 0},
    // Qt ends the program with status 1 when its display connection breaks.
    {"XServerDies", [](ProgramProcess&, XServer& x) { x.Kill(); }, 1},
    // A change is stored within a second of being made, so even a kill keeps it then.
    {"SigkillASecondAfterTheChange",
     [](ProgramProcess& p, XServer&) {
         EXPECT_TRUE(WaitUntil([&] { return StoredPremier(p) == 0; }, 1500));
         Signal(p, SIGKILL);
     },
     std::nullopt},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class SessionEnd : public ::testing::TestWithParam<Ending> {};
}  // namespace

TEST_P(SessionEnd, TheRunsChangeIsThereAtTheNextStart)
{
    const Ending& ending = GetParam();
    XServer x;
    ASSERT_TRUE(x.Running());
    ProgramProcess program(QStringLiteral("xcb"));
    program.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    SeedFirstStart(program);

    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_TRUE(WaitUntil([&] { return MainWindowShown(x); }, 15000));  // after the splash
    ending.end(program, x);
    ASSERT_TRUE(program.process().state() == QProcess::NotRunning || program.process().waitForFinished(10000));
    if (ending.exitCode) {
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process().exitCode(), *ending.exitCode);
    }
    EXPECT_EQ(StoredPremier(program), 0);

    // The next start is not held up by what the end left (a lock after a kill) and keeps
    // the value.
    ProgramProcess next(program);
    next.SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    next.Start();
    ASSERT_TRUE(next.WaitUntilRunning());
    EXPECT_EQ(next.Terminate(), 0);
    EXPECT_EQ(StoredPremier(next), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, SessionEnd, ::testing::ValuesIn(kEndings), RowName());

TEST(SessionEnd, ASecondStartSaysSoAndLeavesTheFirstRunsChange)
{
    XServer x;
    ASSERT_TRUE(x.Running());
    ProgramProcess first(QStringLiteral("xcb"));
    first.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    SeedFirstStart(first);
    first.Start();
    ASSERT_TRUE(first.WaitUntilRunning());
    ASSERT_TRUE(WaitUntil([&] { return MainWindowShown(x); }, 15000));

    ProgramProcess second(first);
    second.CaptureErrors();
    QElapsedTimer clock;
    clock.start();
    second.Start();
    ASSERT_TRUE(second.process().waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(second.Errors().contains("Tarquell is already running"));
    EXPECT_EQ(first.process().state(), QProcess::Running);

    EXPECT_EQ(first.Terminate(), 0);
    EXPECT_EQ(StoredPremier(first), 0);
}

// Every sync of the store waits 8 s: the session's end still comes within the limit, and
// the file then holds the values from before the run.
TEST(SessionEnd, AStalledDiskDoesNotHoldUpTheEnd)
{
    XServer x;
    ASSERT_TRUE(x.Running());
    ProgramProcess program(QStringLiteral("xcb"));
    program.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    // A first run, ended during its splash, leaves every key and value: the next start
    // has nothing to write.
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_EQ(program.Terminate(), 0);
    ASSERT_EQ(StoredPremier(program), 1);

    program.SetEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(TARQUELL_STALLED_SYNC));
    program.CaptureErrors();
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_TRUE(WaitUntil([&] { return MainWindowShown(x); }, 15000));

    QElapsedTimer clock;
    clock.start();
    Signal(program, SIGTERM);
    ASSERT_TRUE(program.process().waitForFinished(20000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(StoredPremier(program), 1);
}
