// The real program while another program (a sqlite3 shell, a backup tool) holds its
// store: the run's change is stored once the other lets go, at the latest by the end of
// the run; an end that cannot store it says so in its exit status.
#include "platform/registry_keys.h"
#include "support/event_wait.h"
#include "support/named_rows.h"
#include "support/program_process.h"
#include "support/temp_hive.h"
#include "support/x_server.h"
#include "windows/main/main_layout.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <optional>

namespace {

// Another program's write transaction on the file.
class StoreLock {
public:
    explicit StoreLock(const QString& path)
    {
        held_ =
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreLock()
    {
        Release();
        sqlite3_close_v2(db_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool Held() const { return held_; }
    void Release()
    {
        if (held_)
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        held_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

std::optional<qint32> StoredPremier(const ProgramProcess& program)
{
    ProgramStore store(program);
    const auto premier = TempHive::Get(ProgramKey, QStringLiteral("Premier"));
    return premier ? std::optional<qint32>(premier->number) : std::nullopt;
}

// The other program's timing is part of each case: it is waited out as it stands.
void HoldFor(const QElapsedTimer& since, qint64 ms)
{
    const qint64 left = ms - since.elapsed();
    if (left > 0)
        QThread::msleep(static_cast<unsigned long>(left));
}

struct Hold {
    std::string name;
    std::optional<int> releaseAfterLockMs;     // counted from before the start
    std::optional<int> releaseAfterSigtermMs;  // counted from the end's signal
    bool kept;                                 // the change is stored, exit status 0
};

const Hold kHolds[] = {
    {"SixSecondsFromBeforeTheStart", 6000, std::nullopt, true},
    {"UntilTwoSecondsAfterSigterm", std::nullopt, 2000, true},
    {"SevenSecondsPastSigterm", std::nullopt, 7000, false},
};

void PrintTo(const Hold& hold, std::ostream* out) { *out << hold.name; }

class StoreBusy : public ::testing::TestWithParam<Hold> {};
}  // namespace

TEST_P(StoreBusy, TheRunsChangeIsStoredOnceTheOtherProgramLetsGo)
{
    const Hold& hold = GetParam();
    XServer x;
    ASSERT_TRUE(x.Running());
    ProgramProcess program(QStringLiteral("xcb"));
    program.SetEnvironment(QStringLiteral("DISPLAY"), x.Display());
    // A first run leaves a complete store; the user's next start still has the
    // first-start presentation to come, which the run clears.
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_EQ(program.Terminate(), 0);
    {
        ProgramStore store(program);
        TempHive::PutInteger(ProgramKey, QStringLiteral("Premier"), 1);
    }

    QElapsedTimer sinceLock;
    sinceLock.start();
    StoreLock lock(program.HivePath());
    ASSERT_TRUE(lock.Held());
    program.CaptureErrors();
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_TRUE(WaitUntil([&] { return x.ShownWindows().contains(MainLayout::kWindowSize); }, 15000));

    if (hold.releaseAfterLockMs) {
        HoldFor(sinceLock, *hold.releaseAfterLockMs);
        lock.Release();
    }
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(pid_t(program.process().processId()), SIGTERM);
    qint64 endedAfterMs = -1;
    if (hold.releaseAfterSigtermMs) {
        if (program.process().waitForFinished(*hold.releaseAfterSigtermMs))
            endedAfterMs = sinceSignal.elapsed();
        HoldFor(sinceSignal, *hold.releaseAfterSigtermMs);
        lock.Release();
    }
    ASSERT_TRUE(program.process().state() == QProcess::NotRunning || program.process().waitForFinished(20000));
    const QByteArray errors = program.Errors();
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    if (hold.kept) {
        EXPECT_EQ(program.process().exitCode(), 0) << errors.toStdString();
        EXPECT_EQ(StoredPremier(program), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains("cannot be changed")) << errors.toStdString();
    } else {
        EXPECT_NE(program.process().exitCode(), 0) << errors.toStdString();
        EXPECT_GE(endedAfterMs, 0);  // the end keeps its time limit
        EXPECT_EQ(StoredPremier(program), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, StoreBusy, ::testing::ValuesIn(kHolds), RowName());
