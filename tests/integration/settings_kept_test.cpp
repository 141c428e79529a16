// The program's windows over a real store file that holds wrong-typed or unreadable
// values: each load stops with its error, and no stored value is lost at the end.
#include "app/program_windows.h"
#include "platform/registry_keys.h"
#include "support/recorders.h"
#include "support/scratch_mount.h"
#include "support/store_sql.h"
#include "support/temp_hive.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/splash/fm_logo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>

namespace {
// One run of the program's windows, from creation to the end-of-run save.
QStringList RunWindows(const std::function<void()>& whileRunning = {})
{
    // Collects the error boxes shown during the run; their texts are what the function returns, so
    // a caller sees every message from creation to the save.
    ErrorBoxRecorder errors;
    ProgramWindows windows(ProgramWindows::Standard());
    windows.CreateAll();
    // The callback runs between creation and destruction, so whatever it changes in the live
    // windows is what the end-of-run save in DestroyAll has to write.
    if (whileRunning)
        whileRunning();
    windows.DestroyAll();
    return errors.messages;
}

// One value written straight into the store file: type is the store's type code (the tests use 1
// for text and 4 for a number), and literal is written as the cases give it, text in single quotes
// and numbers bare.
struct Stored {
    QString key;
    QString name;
    int type;
    QString literal;
};

// A store as a first run leaves it, with the given values put in afterwards.
void PrepareStore(const TempHive& hive, const std::vector<Stored>& values)
{
    // This first run leaves a complete store, so each case changes only the values it lists.
    RunWindows();
    // The program's store lets go of the file while the raw values go in, and is pointed back at
    // it before the run that loads them.
    RegistryHive::Instance().UseFile(QString());
    for (const Stored& v : values)
        ASSERT_TRUE(PutRawValue(hive.Path(), v.key, v.name, v.type, v.literal)) << v.name.toStdString();
    RegistryHive::Instance().UseFile(hive.Path());
}
}  // namespace

TEST(SettingsKept, AWrongValueStopsItsLoadAndEveryStoredValueSurvivesTheEnd)
{
    // These are the type codes PutRawValue takes.
    constexpr int kString = 1, kInteger = 4;
    struct Case {
        const char* what;
        std::vector<Stored> values;  // the bad value first, then one the load never reaches
        const char* error;           // nullptr: that load reports nothing
    };
    // Each case puts the bad value first. The value after it is one the stopped load never reads,
    // and the end must still keep it.
    const std::vector<Case> cases = {
        {"roster, text for a number",
         {{GhostsKey, "Ghost_4_Nrav_2", kString, "'ab'"}, {GhostsKey, "Ghost_6_Special", kInteger, "5"}},
         "Invalid data type for 'Ghost_4_Nrav_2'"},
        {"roster, wider than 32 bits",
         {{GhostsKey, "Ghost_2_Special", kInteger, "4294967297"}, {GhostsKey, "Ghost_7_Name", kString, "'Ведьма'"}},
         "Invalid data type for 'Ghost_2_Special'"},
        {"program settings, text for a number",
         {{ProgramKey, "Attraction_Time", kString, "'ab'"}, {ProgramKey, "Attraction_Over_1", kInteger, "1"}},
         "Invalid data type for 'Attraction_Time'"},
        {"program settings, wider than 32 bits",
         {{ProgramKey, "Attraction_Time", kInteger, "99999999999"}, {ProgramKey, "Attraction_Over_2", kInteger, "1"}},
         "Invalid data type for 'Attraction_Time'"},
        {"volume limit, text", {{ProgramKey, "Value_Max", kString, "'ab'"}}, "Invalid data type for 'Value_Max'"},
        {"volume limit, wider than 32 bits",
         {{ProgramKey, "Value_Max", kInteger, "4294967297"}},
         "Invalid data type for 'Value_Max'"},
        {"client server, text for a flag",
         {{ServerKey, "AutoSocket", kString, "'ab'"}, {ServerKey, "ServerSocket", kInteger, "49050"}},
         "Invalid data type for 'AutoSocket'"},
        {"client server, port wider than 32 bits",
         {{ServerKey, "ServerSocket", kInteger, "99999999999"}},
         "Invalid data type for 'ServerSocket'"},
        {"web access, number for a text",
         {{WebKey, "Port", kInteger, "8012"}, {WebKey, "Page", kString, "'custom'"}},
         nullptr},
        {"web access, flag wider than 32 bits",
         {{WebKey, "Web_Autoconnect", kInteger, "4294967297"}, {WebKey, "Admin_OK", kInteger, "0"}},
         nullptr},
    };
    // Each case gets a fresh TempHive, so no case sees another's values.
    for (const Case& c : cases) {
        TempHive hive;
        PrepareStore(hive, c.values);
        const QStringList before = DumpStore(hive.Path());
        const QStringList errors = RunWindows();
        // The store lets go of the file before it is dumped, so the dump reads what the end of the
        // run left on disk.
        RegistryHive::Instance().UseFile(QString());

        if (c.error) {
            EXPECT_TRUE(errors.contains(QString::fromUtf8(c.error)))
                << c.what << ": " << errors.join('\n').toStdString();
        }
        // A stopped load must not make the save fail either.
        EXPECT_TRUE(errors.filter(QStringLiteral("Failed to set data")).isEmpty()) << c.what;
        // The whole dump is compared, so the bad value and every value the load never reached must
        // come through the end unchanged.
        EXPECT_EQ(DumpStore(hive.Path()), before) << c.what;
    }
}

TEST(SettingsKept, WhatTheUserChangesAfterAStoppedLoadIsSaved)
{
    TempHive hive;
    // The load stops at the text in Ghost_4_Nrav_2, so Ghost_6_Special and Ghost_7_Special are
    // never read from the store.
    PrepareStore(hive, {{GhostsKey, "Ghost_4_Nrav_2", 1, "'ab'"},
                        {GhostsKey, "Ghost_6_Special", 4, "5"},
                        {GhostsKey, "Ghost_7_Special", 4, "4"}});
    // Sets 2 over the stored 5 while the windows run. Only this change should reach the file.
    RunWindows([] { fmGhost->Roster.Ghosts[6].Special = 2; });
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_6_Special"))->number, 2);
    // Ghost_7_Special was neither loaded nor changed, so it must keep 4.
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_7_Special"))->number, 4);
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_4_Nrav_2"))->text, QStringLiteral("ab"));
}

TEST(SettingsKept, ReadOnlyStoreIsUsedAndTheUserToldOnce)
{
    TempHive hive;
    PrepareStore(hive, {{ProgramKey, "Languare", 4, "1"}, {ProgramKey, "Premier", 4, "0"}});
    // The store lets go of the file before its mount or permissions change under it.
    RegistryHive::Instance().UseFile(QString());
    // A scratch mount of 1 << 20 bytes (1 MiB) over the hive's folder. Where it cannot be mounted,
    // owner-only permissions stand in: 0400 on the file and 0500 on its folder.
    ScratchMount mount(hive.Folder(), 1 << 20);
    if (mount.Mounted()) {
        ASSERT_TRUE(mount.MakeReadOnly());
    } else {
        ::chmod(QFile::encodeName(hive.Path()).constData(), 0400);
        ::chmod(QFile::encodeName(hive.Folder()).constData(), 0500);
    }
    // The raw bytes are kept, so that any write at all, even one rewriting the same values, fails
    // the last check.
    const QByteArray before = FileBytes(hive.Path());
    RegistryHive::Instance().UseFile(hive.Path());

    // The value starts at -1, so a language that was never loaded cannot pass as the stored 1.
    qint32 language = -1;
    const QStringList errors = RunWindows([&] {
        language = fmLogo->Languare;
        // A change the save cannot write, so the end has something to report.
        fmGhost->Roster.Ghosts[1].Name = QStringLiteral("changed");
    });
    RegistryHive::Instance().UseFile(QString());

    EXPECT_EQ(language, 1);
    // Exactly one box for the whole run, although both loading and saving touch the read-only
    // file.
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("cannot be changed")));
    EXPECT_EQ(FileBytes(hive.Path()), before);
    ::chmod(QFile::encodeName(hive.Folder()).constData(), 0700);
}
