// Which folder the program keeps its hand-over socket in (and, where the settings folder
// allows none, its lock), for the environments a user's session may give it.
#include "platform/private_folder.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {
// One session environment; in any path the text TMP is replaced by the scratch folder's path.
struct PrivateRow {
    std::string name;
    const char* runtime;    // XDG_RUNTIME_DIR; null: unset. TMP stands for a scratch folder
    // 0 leaves TMP/run uncreated, so a row can point XDG_RUNTIME_DIR at a folder that does not
    // exist.
    int runtimeMode;        // TMP/run is made with this mode, unless 0
    const char* cacheHome;  // XDG_CACHE_HOME
    const char* home;       // HOME; TMP/home is there
    const char* expected;   // under TMP; null: none at all
};

// Expected preference: the runtime folder when it is the user's alone and writable, else an
// absolute XDG_CACHE_HOME plus tarquell, else HOME/.cache/tarquell, else nothing when HOME is
// unset, empty, relative or missing.
const PrivateRow kRows[] = {
    {"RuntimeFolderOfTheUser", "TMP/run", 0700, nullptr, "TMP/home", "run"},
    {"RuntimeFolderUnset", nullptr, 0, nullptr, "TMP/home", "home/.cache/tarquell"},
    {"RuntimeFolderMissing", "TMP/run", 0, nullptr, "TMP/home", "home/.cache/tarquell"},
    {"RuntimeFolderOthersCanWrite", "TMP/run", 01777, nullptr, "TMP/home", "home/.cache/tarquell"},
    {"RuntimeFolderNotWritable", "TMP/run", 0500, nullptr, "TMP/home", "home/.cache/tarquell"},
    {"CacheHome", nullptr, 0, "TMP/cache", "TMP/home", "cache/tarquell"},
    {"RelativeCacheHomeIsIgnored", nullptr, 0, "cache", "TMP/home", "home/.cache/tarquell"},
    {"CacheHomeWithoutHome", nullptr, 0, "TMP/cache", nullptr, "cache/tarquell"},
    {"RuntimeFolderWithoutHome", "TMP/run", 0700, nullptr, nullptr, "run"},
    // Nothing is made at the root of the file system nor in the working folder.
    {"HomeUnset", nullptr, 0, nullptr, nullptr, nullptr},
    {"HomeEmpty", nullptr, 0, nullptr, "", nullptr},
    {"HomeRelative", nullptr, 0, nullptr, "home", nullptr},
    {"HomeMissing", nullptr, 0, nullptr, "TMP/missing", nullptr},
};

void PrintTo(const PrivateRow& row, std::ostream* os) { *os << row.name; }

class PrivateFolderChoice : public ::testing::TestWithParam<PrivateRow> {};

// Lists every entry under the folder, hidden ones included and recursing into subfolders, sorted
// so two listings compare equal whatever order the iterator used.
QStringList Contents(const QString& folder)
{
    QStringList paths;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        paths << it.next();
    paths.sort();
    return paths;
}
}  // namespace

TEST_P(PrivateFolderChoice, IsAFolderOnlyTheUserCanWriteOrNone)
{
    const PrivateRow& row = GetParam();
    // TMP/home always exists; the HomeMissing row points HOME at TMP/missing instead.
    QTemporaryDir scratch;
    ASSERT_TRUE(QDir(scratch.path()).mkdir(QStringLiteral("home")));
    if (row.runtimeMode != 0) {
        ASSERT_TRUE(QDir(scratch.path()).mkdir(QStringLiteral("run")));
        // The mode is set with chmod after mkdir because mkdir's mode is reduced by the umask;
        // 01777 is world-writable with the sticky bit.
        ASSERT_EQ(::chmod(QFile::encodeName(scratch.filePath(QStringLiteral("run"))).constData(), row.runtimeMode), 0);
    }
    // A default QProcessEnvironment is empty, so only the variables a row sets reach
    // PrivateFolder.
    QProcessEnvironment env;
    // A null value leaves the variable unset rather than set to an empty string; only the
    // HomeEmpty row sets an empty value.
    const auto set = [&](const char* name, const char* value) {
        if (value)
            env.insert(QLatin1String(name), QString::fromUtf8(value).replace(QStringLiteral("TMP"), scratch.path()));
    };
    set("XDG_RUNTIME_DIR", row.runtime);
    set("XDG_CACHE_HOME", row.cacheHome);
    set("HOME", row.home);
    // This snapshot lets a failing row prove that PrivateFolder created nothing in the scratch
    // tree.
    const QStringList before = Contents(scratch.path());

    QString why;
    const std::optional<QString> folder = PrivateFolder(env, &why);

    if (!row.expected) {
        EXPECT_FALSE(folder) << folder->toStdString();
        // When no folder is given, the reason must name HOME.
        EXPECT_TRUE(why.contains(QStringLiteral("HOME"))) << why.toStdString();
        EXPECT_EQ(Contents(scratch.path()).join(QLatin1Char('\n')).toStdString(),
                  before.join(QLatin1Char('\n')).toStdString());
        return;
    }
    ASSERT_TRUE(folder) << why.toStdString();
    EXPECT_EQ(folder->toStdString(), scratch.filePath(QLatin1String(row.expected)).toStdString());
    struct stat info {};
    // lstat rather than stat, so a symbolic link in the folder's place is not taken for a
    // directory.
    ASSERT_EQ(::lstat(QFile::encodeName(*folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // All permission bits, setuid, setgid and sticky included, must be exactly 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(Rows, PrivateFolderChoice, ::testing::ValuesIn(kRows), RowName());
