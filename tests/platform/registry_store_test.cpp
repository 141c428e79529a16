// The store under the conditions users meet: values in forms the program never wrote,
// loads stopped by a bad value, read-only and full filesystems, symlinks, crashes.
#include "platform/app_error.h"
#include "platform/registry.h"
#include "support/recorders.h"
#include "support/scratch_mount.h"
#include "support/store_sql.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <csignal>
#include <optional>

namespace {
// Mixed letter case and a trailing backslash; tests that inspect stored rows compare against
// RegistryHive::NormalizeKey(kKey), not this literal.
const QString kKey = QStringLiteral("SoftWare\\Test\\Values\\");

// Runs the action and returns the message of any ERegistryException it throws, or an empty string
// when nothing is thrown; other exception types are not caught and reach the test.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return QString();
}

// Lists names in the folder that match *.damaged-*, the form the tests expect for a file the store
// put aside; an empty list means nothing was moved.
QStringList MovedAside(const QString& folder) { return QDir(folder).entryList({QStringLiteral("*.damaged-*")}); }

// A store file with a few values, closed so that everything is in the main file.
void WriteStore(const QString& path)
{
    // Attaches the shared hive to path before the Registry exists. The empty path at the end
    // detaches it again, so later checks on the file see what this function wrote.
    RegistryHive::Instance().UseFile(path);
    Registry reg;
    reg.OpenKey(kKey, true);
    reg.WriteInteger(QStringLiteral("Languare"), 1);
    // Non-ASCII text, so the reread in ExpectUserSettings also checks that the string survives
    // storage unchanged.
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("Полтергейст"));
    RegistryHive::Instance().UseFile(QString());
}

// Asserts exactly what WriteStore put in. OpenKey with false requires the key to exist already, so
// a store that was replaced or emptied fails here instead of being recreated.
void ExpectUserSettings(const QString& path)
{
    RegistryHive::Instance().UseFile(path);
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Languare")), 1);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Name")), QStringLiteral("Полтергейст"));
    RegistryHive::Instance().UseFile(QString());
}

// Writes a few values the way the program's windows do at the end.
void SaveSomething()
{
    // The RegistrySave is declared first, so it is destroyed last: the writes of both Registry
    // objects below fall inside one save that ends when the function returns.
    const RegistrySave save;
    Registry reg;
    reg.OpenKey(kKey, true);
    // Each value differs from WriteStore's, so a store that kept this save would fail
    // ExpectUserSettings.
    reg.WriteInteger(QStringLiteral("Languare"), 0);
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("changed"));
    Registry other;
    // A key below kKey that WriteStore never created, so the save also has to make a new key.
    other.OpenKey(kKey + QStringLiteral("New\\"), true);
    other.WriteInteger(QStringLiteral("Other"), 5);
}
}  // namespace

// Each bad row must fail ReadInteger and ReadBool with the same message, while the two ends of the
// 32-bit range still read back exactly.
TEST(RegistryStore, IntegerRowsThatAreNot32BitIntegersAreInvalidDataType)
{
    TempHive hive;
    // Seed only makes the key exist, so that OpenKey without creation below succeeds.
    hive.PutInteger(kKey, QStringLiteral("Seed"), 0);
    struct Case {
        const char* what;
        const char* stored;
    };
    // 4294967297 is 2^32 + 1, whose low 32 bits are 1, and 99999999999 cut to 32 bits is
    // 1215752191. Both would read as plausible numbers if truncated, so an error is required.
    // -2147483649 is one below the smallest qint32.
    const Case cases[] = {
        {"wider than 32 bits, low word 1", "4294967297"}, {"wider than 32 bits, low word positive", "99999999999"},
        {"below the 32-bit range", "-2147483649"},        {"text in an integer row", "'abc'"},
        {"real number in an integer row", "1.5"},
    };
    Registry reg;
    // Opened once; each case then replaces V in the file under this open Registry.
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    for (const Case& c : cases) {
        ASSERT_TRUE(PutRawValue(hive.Path(), kKey, QStringLiteral("V"), 4, QString::fromLatin1(c.stored)));
        EXPECT_EQ(ErrorOf([&] { reg.ReadInteger(QStringLiteral("V")); }), QStringLiteral("Invalid data type for 'V'"))
            << c.what;
        EXPECT_EQ(ErrorOf([&] { reg.ReadBool(QStringLiteral("V")); }), QStringLiteral("Invalid data type for 'V'"))
            << c.what;
    }
    // The largest and smallest qint32, the values just inside the failing cases above.
    for (const qint64 end : {qint64(2147483647), qint64(-2147483648)}) {
        ASSERT_TRUE(PutRawValue(hive.Path(), kKey, QStringLiteral("V"), 4, QString::number(end)));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("V")), end);
    }
}

// A loader that stops at a wrong-typed value, and its saver, the way every settings
// group of the program is built.
TEST(RegistryStore, OnlyValuesReadOrChangedAreWrittenBack)
{
    // Each field starts at 0, and the save writes that 0 for any field the load never reached.
    struct Fields {
        qint32 a = 0, b = 0, c = 0, d = 0;
    };
    struct Case {
        const char* what;
        std::function<void(Fields&)> change;
        QStringList expected;  // the stored A, B, C, D after the save
    };
    // The load stops at B, so only A is read. B and C keep 0, and the stored string B and C = 7
    // survive unless their field changed. D, absent from the store, is written with its 0. With c
    // = 9, C becomes 4|9.
    const std::vector<Case> cases = {
        {"nothing changed", [](Fields&) {}, {"4|1", "1|'x'", "4|7", "4|0"}},
        {"a value after the stop changed", [](Fields& f) { f.c = 9; }, {"4|1", "1|'x'", "4|9", "4|0"}},
        {"the bad value changed", [](Fields& f) { f.b = 3; }, {"4|1", "4|3", "4|7", "4|0"}},
        {"a read value changed", [](Fields& f) { f.a = 2; }, {"4|2", "1|'x'", "4|7", "4|0"}},
    };
    for (const Case& c : cases) {
        TempHive hive;
        hive.PutInteger(kKey, QStringLiteral("A"), 1);
        hive.PutString(kKey, QStringLiteral("B"), QStringLiteral("x"));
        hive.PutInteger(kKey, QStringLiteral("C"), 7);
        // Each case uses a new hive file, so nothing read in an earlier case counts as read in
        // this one.
        RegistryHive::Instance().UseFile(hive.Path());  // a new run

        Fields fields;
        // Writes all four fields unconditionally; the store decides which of them reach the file,
        // and that decision is what each case checks.
        const auto save = [&fields] {
            Registry reg;
            reg.OpenKey(kKey, true);
            for (const auto& [name, value] :
                 {std::pair{"A", fields.a}, {"B", fields.b}, {"C", fields.c}, {"D", fields.d}})
                reg.WriteInteger(QString::fromLatin1(name), value);
        };
        // The reads run while a RegistryLoad built with the saver is alive. The throw on B ends
        // the lambda, so load and reg are destroyed before ErrorOf returns.
        const QString error = ErrorOf([&] {
            const RegistryLoad load(save);
            Registry reg;
            reg.OpenKey(kKey, true);
            fields.a = reg.ReadInteger(QStringLiteral("A"));
            // B is stored as a string, so this throws and C is never read.
            fields.b = reg.ReadInteger(QStringLiteral("B"));
            fields.c = reg.ReadInteger(QStringLiteral("C"));
        });
        EXPECT_EQ(error, QStringLiteral("Invalid data type for 'B'"));
        // The change comes after the failed load, as a user would make it while the program runs.
        c.change(fields);
        {
            // The end-of-run save runs inside a RegistrySave, whose scope closes before the file
            // is dumped.
            const RegistrySave end;
            save();
        }
        QStringList stored;
        // A row is key|name|type|value; section 2 onward keeps type|value, the form used in
        // expected.
        for (const QString& row : DumpStore(hive.Path()))
            stored << row.section(QLatin1Char('|'), 2);
        EXPECT_EQ(stored, c.expected) << c.what;
    }
}

// Another run on the same store stored a value after this run read it: this run's save
// keeps it unless this run changed that value itself.
TEST(RegistryStore, OnlyValuesThisRunChangedAreWritten)
{
    struct Case {
        const char* what;
        std::optional<qint32> thisRun;   // what this run sets A to, if anything
        std::optional<qint32> otherRun;  // what another run stores for A meanwhile
        qint32 expected;
    };
    // In the last case this run sets A back to 1, the value it read, so A counts as unchanged and
    // the other run's 5 survives.
    const std::vector<Case> cases = {
        {"untouched here, changed elsewhere", {}, 5, 5},
        {"changed here, untouched elsewhere", 2, {}, 2},
        {"changed in both: the later save wins", 2, 5, 2},
        {"changed here and back again", 1, 5, 5},
    };
    for (const Case& c : cases) {
        TempHive hive;
        hive.PutInteger(kKey, QStringLiteral("A"), 1);
        hive.PutInteger(kKey, QStringLiteral("B"), 7);
        RegistryHive::Instance().UseFile(hive.Path());  // a new run

        // Both stay 0 until the load fills them.
        qint32 a = 0, b = 0;
        const auto save = [&] {
            Registry reg;
            reg.OpenKey(kKey, true);
            reg.WriteInteger(QStringLiteral("A"), a);
            reg.WriteInteger(QStringLiteral("B"), b);
        };
        {
            // This load completes, so A and B both count as read.
            const RegistryLoad load(save);
            Registry reg;
            reg.OpenKey(kKey, true);
            a = reg.ReadInteger(QStringLiteral("A"));
            b = reg.ReadInteger(QStringLiteral("B"));
        }
        if (c.otherRun) {
            // Puts A straight into the file after the load, as another process would.
            ASSERT_TRUE(PutRawValue(hive.Path(), kKey, QStringLiteral("A"), 4, QString::number(*c.otherRun)));
        }
        if (c.thisRun)
            a = *c.thisRun;
        // Cleared here so that writes records only what the save below does.
        hive.writes.clear();
        {
            const RegistrySave end;
            save();
        }
        EXPECT_EQ(hive.Get(kKey, QStringLiteral("A"))->number, c.expected) << c.what;
        EXPECT_EQ(hive.Get(kKey, QStringLiteral("B"))->number, 7) << c.what;
        // B was read and left at 7. It must not be rewritten at all, because even an identical
        // rewrite would show up in writes.
        EXPECT_FALSE(hive.writes.contains(RegistryHive::NormalizeKey(kKey) + QStringLiteral("|B"))) << c.what;
    }
}

// A database of another program at the store's path, or reached through the store's
// symlink, is put aside unread and unchanged, and the program starts with a new store.
TEST(RegistryStore, AnotherProgramsDatabaseIsNeverChanged)
{
    struct Case {
        const char* what;
        bool throughLink;
    };
    // Either the foreign database is renamed onto the store's path, or the store's path becomes a
    // symlink to it.
    for (const Case c : {Case{"at the store's path", false}, Case{"where the store's symlink points", true}}) {
        QTemporaryDir dir;
        const QString foreign = dir.filePath(QStringLiteral("other/notes.db"));
        QDir().mkpath(dir.filePath(QStringLiteral("other")));
        // Creates the file empty before the SQL builds its table in it.
        QFile(foreign).open(QIODevice::WriteOnly);
        ASSERT_TRUE(RunStoreSql(foreign, QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                                        "INSERT INTO notes(body) VALUES('keep me')")));
        // The foreign file's bytes before the run, compared afterwards to show it was never
        // written.
        const QByteArray before = FileBytes(foreign);
        const QString folder = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/registry.sqlite3");
        if (c.throughLink) {
            ASSERT_TRUE(QFile::link(foreign, path));
        } else {
            ASSERT_TRUE(QFile::rename(foreign, path));
        }

        // Created before UseFile, so that a message raised while the file is opened is caught.
        ErrorBoxRecorder errors;
        RegistryHive::Instance().UseFile(path);
        {
            Registry reg;
            // Opening with creation still succeeds, because the store starts anew at path.
            ASSERT_TRUE(reg.OpenKey(kKey, true)) << c.what;
            reg.WriteInteger(QStringLiteral("Fresh"), 1);
        }
        RegistryHive::Instance().UseFile(QString());

        // Exactly one entry is put aside. When it is the symlink, the link itself is moved and its
        // target stays where it was, which is why the bytes are compared at foreign.
        const QStringList aside = MovedAside(folder);
        ASSERT_EQ(aside.size(), 1) << c.what;
        const QString kept = folder + QLatin1Char('/') + aside.first();
        EXPECT_EQ(QFileInfo(kept).isSymLink(), c.throughLink) << c.what;
        EXPECT_EQ(FileBytes(c.throughLink ? foreign : kept), before) << c.what;
        // path now holds a regular file: the new store.
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << c.what;
        // The new store holds only the value written in this run.
        EXPECT_EQ(DumpStore(path), QStringList{RegistryHive::NormalizeKey(kKey) + QStringLiteral("|Fresh|4|1")})
            << c.what;
        ASSERT_EQ(errors.messages.size(), 1) << c.what;
        // The single message names the entry that was put aside, so the user can find it.
        EXPECT_TRUE(errors.messages[0].contains(aside.first())) << errors.messages[0].toStdString();
    }
}

TEST(RegistryStore, AFailingValueIsReportedAndTheRestOfTheSaveIsStored)
{
    TempHive hive;
    hive.PutInteger(kKey, QStringLiteral("Seed"), 0);
    // The trigger aborts any insert of a row named Bad, so that write alone fails inside the open
    // save.
    ASSERT_TRUE(RunStoreSql(hive.Path(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON registry_values "
                                                        "WHEN NEW.name = 'Bad' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    QStringList errors;
    {
        const RegistrySave save;
        Registry reg;
        reg.OpenKey(kKey, true);
        // Each write's error is collected instead of propagating, so the loop still reaches Last
        // after Bad fails.
        for (const char* name : {"First", "Bad", "Last"})
            if (const QString e = ErrorOf([&] { reg.WriteInteger(QString::fromLatin1(name), 1); }); !e.isEmpty())
                errors << e;
    }
    EXPECT_EQ(errors, QStringList{QStringLiteral("Failed to set data for 'Bad'")});
    // First and Last are stored even though Bad failed within the same save.
    EXPECT_EQ(hive.Get(kKey, QStringLiteral("First"))->number, 1);
    EXPECT_EQ(hive.Get(kKey, QStringLiteral("Last"))->number, 1);
}

// A child repeats the end-of-run save with ever newer values and is killed at a random
// moment: the store then holds one whole generation.
TEST(RegistryStore, KilledEndOfRunSaveLeavesTheOldOrTheNewSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.sqlite3"));
    // Resets the parent's hive before forking, so the child starts from no file of an earlier
    // test.
    RegistryHive::Instance().UseFile(QString());
    constexpr int kValues = 127;  // as many as the program writes at its end
    // The same file carries over between rounds. A round killed before its first save completes
    // leaves the previous round's full set, which still passes.
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RegistryHive::Instance().UseFile(path);
            // Each generation is one RegistrySave around all kValues writes, all with the same
            // round-generation text. The loop never ends, so the child stops only when killed.
            for (int generation = 0;; ++generation) {
                const RegistrySave save;
                Registry reg;
                reg.OpenKey(kKey, true);
                for (int i = 0; i < kValues; ++i)
                    reg.WriteString(QStringLiteral("S%1").arg(i), QStringLiteral("%1-%2").arg(round).arg(generation));
            }
        }
        ::usleep(useconds_t(5000 + QRandomGenerator::global()->bounded(200000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        ErrorBoxRecorder errors;
        QSet<QString> generations;
        int present = 0;
        // Section 3 is the value field. For example, round 3, generation 12 stores 3-12 in every
        // row, so a torn save would leave two different entries.
        for (const QString& row : DumpStore(path)) {
            generations.insert(row.section(QLatin1Char('|'), 3));
            ++present;
        }
        // Either no save completed in any round so far, or all kValues rows of one save are
        // present.
        EXPECT_TRUE(present == 0 || present == kValues) << "round " << round << ": " << present << " values";
        EXPECT_LE(generations.size(), 1) << "round " << round;
        EXPECT_TRUE(errors.messages.isEmpty());
    }
}

// The store's folder on a read-only filesystem (as root) or made read-only by its mode.
TEST(RegistryStore, ReadOnlyStoreIsReadAndTheUserToldOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tarquell"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/registry.sqlite3");
    WriteStore(path);
    // 1 << 20 is a 1 MiB filesystem. When it cannot be mounted, modes 0400 on the file and 0500 on
    // the folder make the store read-only instead.
    ScratchMount mount(folder, 1 << 20);
    if (mount.Mounted()) {
        ASSERT_TRUE(mount.MakeReadOnly());
    } else {
        ::chmod(QFile::encodeName(path).constData(), 0400);
        ::chmod(QFile::encodeName(folder).constData(), 0500);
    }
    // The file's bytes before the run, compared at the end to show nothing was written.
    const QByteArray before = FileBytes(path);

    ErrorBoxRecorder errors;
    RegistryHive::Instance().UseFile(path);
    {
        Registry reg;
        // Opening with creation succeeds on a read-only store, and the existing value still reads
        // back.
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Languare")), 1);
        // Neither the end-of-run save nor a single write throws; the failure reaches the user only
        // as the error box checked below.
        EXPECT_EQ(ErrorOf(SaveSomething), QString());
        EXPECT_EQ(ErrorOf([&] { reg.WriteInteger(QStringLiteral("UserCount"), 3); }), QString());
    }
    RegistryHive::Instance().UseFile(QString());

    // One message for the whole run, however many writes failed.
    ASSERT_EQ(errors.messages.size(), 1) << errors.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.messages[0].contains(path));
    // The reason text differs by case: a read-only mount and a mode-based refusal produce
    // different errors.
    EXPECT_TRUE(errors.messages[0].contains(mount.Mounted() ? QStringLiteral("Read-only file system")
                                                            : QStringLiteral("Permission denied")))
        << errors.messages[0].toStdString();
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("will not be saved")));
    // The file is unchanged and not put aside: a store that cannot be written is not treated as
    // damaged.
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(MovedAside(folder).isEmpty());
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

TEST(RegistryStore, FullDiskNeverMovesTheStoreAside)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tarquell"));
    const QString path = folder + QStringLiteral("/registry.sqlite3");
    // A 256 KiB filesystem, small enough for Fill to exhaust.
    ScratchMount mount(folder, 256 * 1024);
    if (!mount.Mounted())
        GTEST_SKIP() << "mounting a small filesystem needs root";

    struct Case {
        const char* what;
        bool fullAtStart;  // else the disk fills while the program runs
    };
    // The disk is full either before the store is opened, or after the reads and before the save.
    for (const Case c : {Case{"full at start", true}, Case{"full at the end", false}}) {
        // Each case starts from a fresh store, because the previous case unlinks the file.
        WriteStore(path);
        ErrorBoxRecorder errors;
        if (c.fullAtStart)
            mount.Fill();
        RegistryHive::Instance().UseFile(path);
        {
            Registry reg;
            ASSERT_TRUE(reg.OpenKey(kKey, true)) << c.what;
            EXPECT_EQ(reg.ReadInteger(QStringLiteral("Languare")), 1) << c.what;
        }
        if (!c.fullAtStart)
            mount.Fill();
        // The save must not throw on a full disk.
        EXPECT_EQ(ErrorOf(SaveSomething), QString()) << c.what;
        RegistryHive::Instance().UseFile(QString());

        // One message per run, however many writes failed.
        ASSERT_EQ(errors.messages.size(), 1) << c.what << errors.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("No space left on device")))
            << errors.messages[0].toStdString();
        EXPECT_TRUE(MovedAside(folder).isEmpty()) << c.what;
        // No side files named registry.sqlite3-*, hidden ones included, are left in the folder.
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("registry.sqlite3-*")}, QDir::Files | QDir::Hidden),
                  QStringList())
            << c.what;
        mount.Free();
        // After space is freed, WriteStore's values are intact, so no part of SaveSomething's
        // changed values reached the file.
        ExpectUserSettings(path);
        ::unlink(QFile::encodeName(path).constData());
    }
}

TEST(RegistryStore, SymlinkedStoreIsUsedWhereItPoints)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("dotfiles/tarquell.sqlite3"));
    QDir().mkpath(dir.filePath(QStringLiteral("dotfiles")));
    // The store is written at the target, and the config path is only a link to it.
    WriteStore(target);
    const QString link = dir.filePath(QStringLiteral("config/registry.sqlite3"));
    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    ASSERT_TRUE(QFile::link(target, link));

    ErrorBoxRecorder errors;
    RegistryHive::Instance().UseFile(link);
    {
        Registry reg;
        // Opening without creation succeeds, so the existing store was reached through the link.
        ASSERT_TRUE(reg.OpenKey(kKey, false));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Languare")), 1);
        reg.WriteInteger(QStringLiteral("Premier"), 0);
    }
    RegistryHive::Instance().UseFile(QString());

    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(QLatin1Char('\n')).toStdString();
    // The link is still a link: the store wrote through it and did not replace it with a file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The new value landed in the target file.
    EXPECT_TRUE(DumpStore(target).contains(RegistryHive::NormalizeKey(kKey) + QStringLiteral("|Premier|4|0")));
    EXPECT_TRUE(MovedAside(dir.filePath(QStringLiteral("config"))).isEmpty());
    EXPECT_TRUE(MovedAside(dir.filePath(QStringLiteral("dotfiles"))).isEmpty());
}

TEST(RegistryStore, AnExistingFolderKeepsItsMode)
{
    struct Case {
        const char* what;
        int mode;
        mode_t expected;
    };
    // The folder exists beforehand in both cases, once group-readable and once read-only; its mode
    // must come out unchanged.
    for (const Case c : {Case{"group readable", 0750, 0750}, Case{"read-only", 0555, 0555}}) {
        QTemporaryDir config;
        const QString folder = config.path() + QStringLiteral("/tarquell");
        if (c.mode != 0) {
            QDir().mkpath(folder);
            ::chmod(QFile::encodeName(folder).constData(), mode_t(c.mode));
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // An empty path selects the default location, which is taken from XDG_CONFIG_HOME (see
        // FileIsOwnerOnly).
        RegistryHive::Instance().UseFile(QString());
        {
            ErrorBoxRecorder errors;
            Registry reg;
            // Creating the key makes the store open its file in the existing folder. In the 0555
            // case that can fail, and the recorder takes any message raised.
            reg.OpenKey(kKey, true);
        }
        RegistryHive::Instance().UseFile(QString());
        qunsetenv("XDG_CONFIG_HOME");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0) << c.what;
        // Only the permission bits are compared.
        EXPECT_EQ(st.st_mode & 0777, c.expected) << c.what;
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}
