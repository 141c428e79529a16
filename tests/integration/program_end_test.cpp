// The real program told to end by the session (SIGTERM) at awkward moments: during
// the first-start splash, during start-up, with a store that fails or hangs.
#include "platform/registry_keys.h"
#include "support/event_wait.h"
#include "support/program_process.h"
#include "support/temp_hive.h"
#include "support/x_server.h"
#include "windows/main/main_layout.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <functional>

namespace {

// A connection of another process to the program's store file.
class OtherConnection {
public:
    explicit OtherConnection(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
        sqlite3_busy_timeout(db_, 10000);  // the program may still be writing its start
    }
    ~OtherConnection() { sqlite3_close_v2(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

// Sends SIGTERM and waits; the time from the signal to the end, or -1 without an end.
qint64 TerminateTimed(ProgramProcess& program, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program.process().processId()), SIGTERM);
    return program.process().waitForFinished(timeoutMs) ? clock.elapsed() : -1;
}
}  // namespace

TEST(ProgramEnd, SigtermDuringTheFirstStartSplashKeepsThePresentationForTheNextStart)
{
    XServer x;
    ASSERT_TRUE(x.Running());
    ProgramProcess program(QStringLiteral("xcb"));
    program.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_TRUE(WaitUntil([&] { return x.ShownWindows().contains(QSize(400, 300)); }, 20000)) << "no splash";
    ASSERT_FALSE(x.ShownWindows().contains(MainLayout::kWindowSize)) << "the splash was over before the signal";
    ASSERT_EQ(program.Terminate(), 0);

    ProgramStore store(program);
    const auto premier = TempHive::Get(ProgramKey, QStringLiteral("Premier"));
    ASSERT_TRUE(premier.has_value());
    EXPECT_EQ(premier->number, 1);
}

TEST(ProgramEnd, AFailingStoreDoesNotHoldUpTheEnd)
{
    struct Case {
        const char* what;
        // Makes the store fail from now on; the returned object keeps it so.
        std::function<std::shared_ptr<OtherConnection>(const QString& path)> fail;
        const char* error;  // nullptr: the end reports nothing
    } cases[] = {
        {"every write refused",
         [](const QString& path) {
             auto other = std::make_shared<OtherConnection>(path);
             EXPECT_TRUE(
                 other->Exec("CREATE TRIGGER refuse BEFORE INSERT ON registry_values "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
             return other;
         },
         // The run changed only its preferences, whose writes report nothing.
         nullptr},
        {"locked by another process",
         [](const QString& path) {
             // Another program in the middle of its own write: the program still reads.
             auto other = std::make_shared<OtherConnection>(path);
             EXPECT_TRUE(other->Exec("BEGIN IMMEDIATE"));
             return other;
         },
         "(database is locked)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XServer x;
        ASSERT_TRUE(x.Running());
        ProgramProcess program(QStringLiteral("xcb"));
        program.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
        program.Start();  // a first run fills the store, so that a start writes nothing
        ASSERT_TRUE(program.WaitUntilRunning());
        ASSERT_EQ(program.Terminate(), 0);

        program.CaptureErrors();
        program.Start();
        ASSERT_TRUE(program.WaitUntilRunning());
        const auto failing = c.fail(program.HivePath());
        // The main window clears the first-start presentation after the splash: a change
        // the end has to store.
        ASSERT_TRUE(WaitUntil([&] { return x.ShownWindows().contains(MainLayout::kWindowSize); }, 15000));
        const qint64 took = TerminateTimed(program, 20000);
        EXPECT_GE(took, 0) << "no end";
        EXPECT_LT(took, 5000);
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        const QByteArray errors = program.Errors();
        if (c.error) {
            EXPECT_TRUE(errors.contains(c.error)) << errors.toStdString();
        }
    }
}

TEST(ProgramEnd, AServerPortIsKeptByARunThatNeverOpenedItsWindow)
{
    ProgramProcess program;
    {
        ProgramStore store(program);
        TempHive::PutInteger(ServerKey, QStringLiteral("ServerSocket"), 49050);
    }
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_EQ(program.Terminate(), 0);

    ProgramStore store(program);
    EXPECT_EQ(TempHive::Get(ServerKey, QStringLiteral("ServerSocket"))->number, 49050);
}

TEST(ProgramEnd, AHugeClientCountStartsAndSigtermDuringStartUpEndsInOrder)
{
    ProgramProcess program;
    {
        ProgramStore store(program);
        TempHive::PutInteger(NetKey, QStringLiteral("UserCount"), 2000000000);
        TempHive::PutBinary(NetKey, QStringLiteral("UserData0"), QByteArray("\004Olga", 5));
    }
    program.CaptureErrors();
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    // The start stops at the box that names the count; the signal ends it there in order,
    // not through the end's time limit.
    const qint64 took = TerminateTimed(program, 20000);
    EXPECT_GE(took, 0) << "no end";
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0) << program.Errors().toStdString();

    ProgramStore store(program);
    EXPECT_EQ(TempHive::Get(NetKey, QStringLiteral("UserCount"))->number, 2000000000);
    // Every window after the client server's was created and wrote its settings.
    EXPECT_TRUE(TempHive::Get(ProgramKey, QStringLiteral("Value_Max")).has_value());
    EXPECT_TRUE(TempHive::Get(ProgramKey, QStringLiteral("Attraction_Time")).has_value());
}
