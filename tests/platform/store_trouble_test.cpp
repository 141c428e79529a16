// The store where the machine is unusual: a disk that fills while the program runs, a
// settings path longer than SQLite accepts, an environment that names no folder.
#include "platform/registry.h"
#include "platform/store_notice.h"
#include "support/environment_value.h"
#include "support/named_rows.h"
#include "support/recorders.h"
#include "support/scratch_mount.h"
#include "support/store_sql.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {
// The stored key has no trailing backslash: the dump at the end of the full-disk test expects
// "SoftWare\Test\Values" without it.
const QString kKey = QStringLiteral("SoftWare\\Test\\Values\\");

// One save while the program runs, as the windows' timer makes it, finished on the disk.
void RunningSave(qint32 value)
{
    {
        // Locals are destroyed in reverse order, so reg closes first and then the running save
        // ends, before Usable is asked.
        const RegistryRunningSave save;
        Registry reg;
        reg.OpenKey(kKey, true);
        reg.WriteInteger(QStringLiteral("Volume"), value);
    }
    RegistryHive::Instance().Usable();  // waits for the commit
}

// One environment for DefaultPath. Every "HOME" in a value is replaced by the temporary folder's
// path before the value is set (see resolve in the test).
struct FolderRow {
    const char* name;
    const char* xdgConfigHome;  // null: unset; "HOME" stands for the home folder
    const char* home;           // null: unset; "HOME" the home folder
    const char* expected;       // under the home folder; null: no place at all
};

// For example, "HOME/cfg" becomes <tmp>/cfg and must give <tmp>/cfg/tarquell/registry.sqlite3. A
// relative or empty XDG_CONFIG_HOME falls back to .config under the home folder. With no usable
// home, the expected path is empty.
const FolderRow kFolderRows[] = {
    {"AbsoluteXdgConfigHome", "HOME/cfg", "HOME", "cfg/tarquell/registry.sqlite3"},
    {"RelativeXdgConfigHomeIsIgnored", "rel/cfg", "HOME", ".config/tarquell/registry.sqlite3"},
    {"EmptyXdgConfigHome", "", "HOME", ".config/tarquell/registry.sqlite3"},
    {"NeitherSet", nullptr, nullptr, nullptr},
    {"RelativeHome", nullptr, "somewhere", nullptr},
    {"HomeThatIsNoFolder", nullptr, "HOME/missing", nullptr},
    {"RelativeXdgAndNoHome", "rel/cfg", nullptr, nullptr},
};

// Names each parameterized case after its row in gtest's output.
void PrintTo(const FolderRow& row, std::ostream* os) { *os << row.name; }

class SettingsFolder : public ::testing::TestWithParam<FolderRow> {};
}  // namespace

TEST_P(SettingsFolder, FollowsTheXdgRulesAndNeverTheWorkingFolderOrTheRoot)
{
    const FolderRow row = GetParam();
    QTemporaryDir home;
    // A null value stays unset. Otherwise each "HOME" in the text becomes the temporary home path.
    auto resolve = [&](const char* value) -> std::optional<QByteArray> {
        if (!value)
            return std::nullopt;
        QByteArray text(value);
        text.replace("HOME", QFile::encodeName(home.path()));
        return text;
    };
    const auto xdg = resolve(row.xdgConfigHome);
    const auto homeValue = resolve(row.home);
    // A null data pointer unsets the variable. Both variables are restored when the test's scope
    // ends.
    const EnvironmentValue xdgValue("XDG_CONFIG_HOME", xdg ? xdg->constData() : nullptr);
    const EnvironmentValue homeVariable("HOME", homeValue ? homeValue->constData() : nullptr);

    // An empty expected string means no place at all, so DefaultPath must then return an empty
    // path.
    const QString expected = row.expected ? home.path() + QLatin1Char('/') + QLatin1String(row.expected) : QString();
    EXPECT_EQ(RegistryHive::DefaultPath().toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsFolder, ::testing::ValuesIn(kFolderRows), RowName());

TEST(StoreTrouble, ADiskThatFillsWhileRunningIsSaidOnceAndSoIsTheSaveThatWorksAgain)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tarquell"));
    const QString path = folder + QStringLiteral("/registry.sqlite3");
    // A 256 KiB filesystem is mounted over the settings folder so the test can fill it and free it
    // later.
    ScratchMount mount(folder, 256 * 1024);
    if (!mount.Mounted())
        GTEST_SKIP() << "mounting a small filesystem needs root";

    ErrorBoxRecorder notices;
    int language = 1;
    // The lambda is read at each notice, so changing language switches the next notice's text: 1
    // gives the Russian text checked below, 0 the English one.
    SetStoreNoticeLanguage([&language] { return language; });
    RegistryHive::Instance().UseFile(path);
    // A first save with room must produce no notice.
    RunningSave(1);
    ASSERT_EQ(notices.messages, QStringList());

    mount.Fill();
    // Four saves (values 2 to 5) onto the full disk must produce exactly one notice, naming the
    // path and ENOSPC's system text.
    for (qint32 value = 2; value < 6; ++value)
        RunningSave(value);
    ASSERT_EQ(notices.messages.size(), 1) << notices.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notices.messages[0].contains(path)) << notices.messages[0].toStdString();
    EXPECT_TRUE(notices.messages[0].contains(QStringLiteral("Не удалось сохранить настройки")))
        << notices.messages[0].toStdString();
    EXPECT_TRUE(notices.messages[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << notices.messages[0].toStdString();

    // Later saves keep trying: the first with room stores the last value, and says so.
    language = 0;
    mount.Free();
    // Once room is freed, this save stores 6, the last value, and brings the second notice.
    RunningSave(6);
    ASSERT_EQ(notices.messages.size(), 2) << notices.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(notices.messages[1], QStringLiteral("The settings are saved to %1 again.").arg(path));
    // Resets the shared hive and the notice language so later tests start without them.
    RegistryHive::Instance().UseFile(QString());
    SetStoreNoticeLanguage(nullptr);
    EXPECT_TRUE(DumpStore(path).contains(QStringLiteral("SoftWare\\Test\\Values|Volume|4|6")))
        << DumpStore(path).join(QLatin1Char('\n')).toStdString();
}

TEST(StoreTrouble, APathSqliteCannotOpenIsToldWithItsReasonAndLeavesNoFile)
{
    QTemporaryDir dir;
    QString folder = dir.path();
    // Appends 100-character folder names until the path passes 600 characters, beyond the 512
    // bytes named in the expected notice.
    while (folder.size() < 600)
        folder += QLatin1Char('/') + QString(100, QLatin1Char('d'));
    const QString path = folder + QStringLiteral("/tarquell/registry.sqlite3");

    ErrorBoxRecorder notices;
    RegistryHive::Instance().UseFile(path);
    // Usable reports false for a store that cannot be opened.
    EXPECT_FALSE(RegistryHive::Instance().Usable());
    RegistryHive::Instance().UseFile(QString());

    ASSERT_EQ(notices.messages.size(), 1) << notices.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notices.messages[0].contains(QStringLiteral("SQLite opens no file whose path is 512 bytes")))
        << notices.messages[0].toStdString();
    // The failed open must not leave a database file behind.
    EXPECT_FALSE(QFileInfo::exists(path));
}
