/*
 * Exercises the Registry value API against a hive file: each type's round trip, the exact messages
 * for wrong-typed and missing reads, case-insensitive keys and names, file and folder permissions,
 * and the handling of a damaged file or of one whose writer was killed. TempHive attaches the
 * shared RegistryHive to a fresh file for a test. Tests that manage their own path call UseFile
 * directly and mostly detach it with an empty path before they finish.
 */
#include "platform/registry.h"
#include "platform/app_error.h"
#include "support/recorders.h"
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

namespace {
// Mixed letter case and a trailing backslash, as the program passes keys.
const QString kKey = QStringLiteral("SoftWare\\Test\\Values\\");

// Returns the ERegistryException message, or <no error> when the call succeeds, so an unexpected
// success shows as its own mismatch rather than as an empty message.
QString ReadError(const std::function<void()>& read)
{
    try {
        read();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}
}  // namespace

TEST(Registry, EachTypeRoundTrips)
{
    TempHive hive;
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString(QStringLiteral("Text"), QStringLiteral("Призрак 1"));
    reg.WriteInteger(QStringLiteral("Number"), -123456);
    reg.WriteBool(QStringLiteral("Flag"), true);
    // Four bytes including 0x00 and 0xff; the explicit size keeps the constructor from stopping at
    // the leading zero byte.
    const QByteArray bytes("\x00\x01\xff\x7f", 4);
    reg.WriteBinaryData(QStringLiteral("Bytes"), bytes.constData(), int(bytes.size()));

    // A second Registry reads the values back, so the reads do not go through the object that
    // wrote them.
    Registry again;
    ASSERT_TRUE(again.OpenKey(kKey, false));
    EXPECT_EQ(again.ReadString(QStringLiteral("Text")), QStringLiteral("Призрак 1"));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("Number")), -123456);
    EXPECT_TRUE(again.ReadBool(QStringLiteral("Flag")));
    char buffer[8] = {};
    // The buffer holds 8 bytes, but the count returned is the 4 stored.
    EXPECT_EQ(again.ReadBinaryData(QStringLiteral("Bytes"), buffer, 8), 4);
    EXPECT_EQ(QByteArray(buffer, 4), bytes);
    // A write replaces a value of any type.
    again.WriteInteger(QStringLiteral("Text"), 5);
    EXPECT_EQ(again.ReadInteger(QStringLiteral("Text")), 5);
}

TEST(Registry, ReadErrorsNameTheValue)
{
    TempHive hive;
    // Short and Long differ only in length, yet the table expects different messages for reading
    // them as numbers.
    hive.PutString(kKey, QStringLiteral("Short"), QStringLiteral("123"));
    hive.PutString(kKey, QStringLiteral("Long"), QStringLiteral("1234"));
    hive.PutInteger(kKey, QStringLiteral("Number"), 7);
    hive.PutBinary(kKey, QStringLiteral("Small"), QByteArray(4, 'x'));
    // 600 bytes, more than the 522-byte buffer used below.
    hive.PutBinary(kKey, QStringLiteral("Big"), QByteArray(600, 'x'));
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    char buffer[522];

    struct Case {
        const char* what;
        std::function<void()> read;
        QString message;
    };
    // Every message names the value by the name given in the call.
    const std::vector<Case> cases = {
        {"3-char string as number", [&] { reg.ReadInteger(QStringLiteral("Short")); },
         QStringLiteral("Invalid data type for 'Short'")},
        {"4-char string as number", [&] { reg.ReadInteger(QStringLiteral("Long")); },
         QStringLiteral("Failed to get data for 'Long'")},
        {"missing number", [&] { reg.ReadInteger(QStringLiteral("Nothing")); },
         QStringLiteral("Failed to get data for 'Nothing'")},
        {"4-byte binary as number", [&] { reg.ReadInteger(QStringLiteral("Small")); },
         QStringLiteral("Invalid data type for 'Small'")},
        {"number as string", [&] { reg.ReadString(QStringLiteral("Number")); },
         QStringLiteral("Invalid data type for 'Number'")},
        {"number as binary", [&] { reg.ReadBinaryData(QStringLiteral("Number"), buffer, 522); },
         QStringLiteral("Invalid data type for 'Number'")},
        {"binary longer than the buffer", [&] { reg.ReadBinaryData(QStringLiteral("Big"), buffer, 522); },
         QStringLiteral("Invalid data type for 'Big'")},
        {"bool from string", [&] { reg.ReadBool(QStringLiteral("Short")); },
         QStringLiteral("Invalid data type for 'Short'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadError(c.read), c.message) << c.what;

    // A missing string or binary reads as empty, without an error.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Nothing")), QString());
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Nothing"), buffer, 522), 0);
}

TEST(Registry, KeysAndNamesIgnoreLetterCase)
{
    TempHive hive;
    hive.PutInteger(QStringLiteral("SoftWare\\Brasko\\Net\\"), QStringLiteral("UserCount"), 3);
    Registry reg;
    // Parent keys count as existing even though only the full key was stored.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("software\\BRASKO\\net")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("SOFTWARE\\brasko")));  // parents exist too
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\brasko\\NET\\"), false));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("usercount")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("USERCOUNT")), 3);
    reg.WriteInteger(QStringLiteral("userCOUNT"), 4);
    // Reading with the original spelling gives 4, the value written under a different letter case.
    EXPECT_EQ(hive.Get(QStringLiteral("SoftWare\\Brasko\\Net"), QStringLiteral("UserCount"))->number, 4);
}

TEST(Registry, MissingKeyWithoutCreationFailsWrites)
{
    TempHive hive;
    Registry reg;
    // On an empty hive, opening without creation fails, and a write afterwards throws instead of
    // creating the key.
    EXPECT_FALSE(reg.OpenKey(kKey, false));
    EXPECT_FALSE(reg.KeyExists(kKey));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Any")));
    EXPECT_EQ(ReadError([&] { reg.WriteString(QStringLiteral("Ghost_1_Name"), QStringLiteral("x")); }),
              QStringLiteral("Failed to set data for 'Ghost_1_Name'"));
}

TEST(Registry, FileIsOwnerOnly)
{
    TempHive hive;
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(hive.Path()).constData(), &st), 0);
    // The hive file is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The default location's folder is created owner-only as well.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    RegistryHive::Instance().UseFile(QString());
    EXPECT_EQ(RegistryHive::DefaultPath(), config.path() + QStringLiteral("/tarquell/registry.sqlite3"));
    // Opening again with creation on the default location creates the folder and the file.
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    ASSERT_EQ(::stat(QFile::encodeName(config.path() + QStringLiteral("/tarquell")).constData(), &st), 0);
    // The created folder is 0700, and the file inside it is 0600.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(RegistryHive::DefaultPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(Registry, DamagedFileIsMovedAsideNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.sqlite3"));
    // 200 lines of plain text, which the store cannot use as a database.
    const QByteArray garbage = QByteArray("this is not a settings file\n").repeated(200);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    // Created before UseFile, so that the message raised on opening the file is caught.
    ErrorBoxRecorder errors;
    RegistryHive::Instance().UseFile(path);
    Registry reg;
    // Opening with creation succeeds with a new store, after the damaged file has been moved
    // aside.
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteInteger(QStringLiteral("Fresh"), 1);
    RegistryHive::Instance().UseFile(QString());

    ASSERT_EQ(errors.messages.size(), 1);
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("registry.sqlite3.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file put aside is byte-for-byte the garbage written above.
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_TRUE(errors.messages.first().contains(aside.first()));
}

// A child process writes generations of values in a loop and is killed at a random
// moment; the file must then open, and every value must be one complete generation.
TEST(Registry, KilledWriterLeavesWholeValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.sqlite3"));
    RegistryHive::Instance().UseFile(QString());
    constexpr int kValues = 40;
    // The same path is reused across rounds, each killed at a random moment between about 20 and
    // 170 ms.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RegistryHive::Instance().UseFile(path);
            Registry reg;
            reg.OpenKey(kKey, true);
            for (int generation = 0;; ++generation) {
                for (int i = 0; i < kValues; ++i) {
                    // Each string is its unit repeated 50 times; generation 3 gives gen3-gen3-...,
                    // so a torn write shows up as mixed or missing units.
                    const QString text = QStringLiteral("gen%1-").arg(generation).repeated(50);
                    // No RegistrySave surrounds these writes, so every single write must land
                    // whole on its own.
                    reg.WriteString(QStringLiteral("S%1").arg(i), text);
                    reg.WriteInteger(QStringLiteral("N%1").arg(i), generation);
                }
            }
        }
        ::usleep(useconds_t(20000 + QRandomGenerator::global()->bounded(150000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // The parent opens the file only after the child is dead and reaped.
        RegistryHive::Instance().UseFile(path);
        ErrorBoxRecorder errors;
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true)) << "round " << round;
        for (int i = 0; i < kValues; ++i) {
            const QString name = QStringLiteral("S%1").arg(i);
            // Values the child never reached are skipped.
            if (!reg.ValueExists(name))
                continue;
            const QString text = reg.ReadString(name);
            // The unit runs up to and including the first dash, for example gen3-.
            const QString unit = text.left(text.indexOf(QLatin1Char('-')) + 1);
            ASSERT_FALSE(unit.isEmpty());
            EXPECT_EQ(text, unit.repeated(50)) << "round " << round << " value " << i;
        }
        // No error box appears, so the file was not judged damaged after the kill.
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(QLatin1Char('\n')).toStdString();
        RegistryHive::Instance().UseFile(QString());
    }
}
