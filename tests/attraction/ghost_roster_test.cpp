/*
 * Tests GhostRoster. LoadRoster reads eight ghost records of eleven fields each from GhostsKey
 * under names of the form Ghost_<k>_<field>, using defaults for absent values and stopping with
 * ERegistryException at a wrong-typed one. SaveRoster writes all 88 in ghost-then-field order and
 * leaves unchanged values as stored. An unusable store is reported once, and WrapCyclic is checked
 * at both ends.
 */
#include "attraction/ghost_roster.h"
#include "platform/app_error.h"
#include "platform/registry_keys.h"
#include "support/recorders.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
// The eleven fields, in the order they are saved within each ghost.
const char* const kFields[] = {"Name",   "ON",      "Nrav_1",       "Nrav_2",        "Nrav_3",       "Nrav_4",
                               "Regime", "Special", "Regime_Dop_1", "Regime_Dop_1a", "Special_Dop_1"};

QStringList ExpectedSaveOrder()
{
    QStringList names;
    for (int k = 1; k <= 8; ++k)
        for (const char* field : kFields)
            names << QStringLiteral("SoftWare\\Brasko Lumivane\\Tarquell\\Ghosts|Ghost_%1_%2").arg(k).arg(field);
    return names;
}
}  // namespace

TEST(GhostRoster, FirstStartGivesDefaultsAndSavesAll88InOrder)
{
    TempHive hive;
    GhostRoster roster;
    roster.LoadRoster();
    for (int k = 1; k <= 8; ++k) {
        // Ghosts are numbered 1 to 8 in the array. The defaults are the name Ghost_k, 1 for each
        // of the four Nrav values, and 0 for every other number.
        const TGhostRecord& g = roster.Ghosts[size_t(k)];
        EXPECT_EQ(g.Name, QStringLiteral("Ghost_%1").arg(k));
        EXPECT_FALSE(g.ON);
        EXPECT_EQ((std::array{g.Nrav_1, g.Nrav_2, g.Nrav_3, g.Nrav_4}), (std::array{1, 1, 1, 1}));
        EXPECT_EQ((std::array{g.Regime, g.Special, g.Regime_Dop_1, g.Regime_Dop_1a, g.Special_Dop_1}),
                  (std::array{0, 0, 0, 0, 0}));
    }
    EXPECT_TRUE(hive.writes.isEmpty()) << "loading writes nothing";

    roster.SaveRoster();
    EXPECT_EQ(hive.writes, ExpectedSaveOrder());
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_8_Name"))->text, QStringLiteral("Ghost_8"));
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_3_Nrav_4"))->type, RegDataType::Integer);
}

TEST(GhostRoster, StoredValuesWinOverDefaultsAndAreKeptAsStored)
{
    TempHive hive;
    // An empty stored name wins over the default, and ON stored as 7 loads as true.
    hive.PutString(GhostsKey, QStringLiteral("Ghost_3_Name"), QString());
    hive.PutInteger(GhostsKey, QStringLiteral("Ghost_2_Regime"), 9);
    hive.PutInteger(GhostsKey, QStringLiteral("Ghost_5_ON"), 7);
    hive.PutInteger(GhostsKey, QStringLiteral("Ghost_6_Nrav_1"), 0);
    GhostRoster roster;
    roster.LoadRoster();
    EXPECT_EQ(roster.Ghosts[3].Name, QString());
    EXPECT_EQ(roster.Ghosts[2].Regime, 9);
    EXPECT_TRUE(roster.Ghosts[5].ON);
    EXPECT_EQ(roster.Ghosts[6].Nrav_1, 0);

    roster.SaveRoster();  // nothing changed: 7 still means on
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_5_ON"))->number, 7);
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_2_Regime"))->number, 9);
    // After this change Regime is rewritten, while ON still keeps its stored 7.
    roster.Ghosts[2].Regime = 4;
    roster.SaveRoster();
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_5_ON"))->number, 7);
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_2_Regime"))->number, 4);
}

TEST(GhostRoster, WrongTypeStopsTheLoadAtThatValue)
{
    TempHive hive;
    hive.PutString(GhostsKey, QStringLiteral("Ghost_4_Nrav_2"), QStringLiteral("1"));
    hive.PutInteger(GhostsKey, QStringLiteral("Ghost_6_Regime"), 3);
    GhostRoster roster;
    try {
        // Loading runs ghost by ghost in field order. Ghosts 1 to 3, and ghost 4's Name and
        // Nrav_1, get their values. Nrav_2 onward and every later ghost keep the record's initial
        // state: Nrav_3 is 0 rather than the default 1, ghost 5's name is empty, and ghost 6's
        // stored Regime of 3 is never read.
        roster.LoadRoster();
        FAIL() << "the load must fail";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid data type for 'Ghost_4_Nrav_2'"));
    }
    EXPECT_EQ(roster.Ghosts[3].Name, QStringLiteral("Ghost_3"));
    EXPECT_EQ(roster.Ghosts[4].Name, QStringLiteral("Ghost_4"));
    EXPECT_EQ(roster.Ghosts[4].Nrav_1, 1);
    EXPECT_EQ(roster.Ghosts[4].Nrav_2, 0);  // the failed field keeps its initial state
    EXPECT_EQ(roster.Ghosts[4].Nrav_3, 0);
    EXPECT_EQ(roster.Ghosts[5].Name, QString());
    EXPECT_EQ(roster.Ghosts[6].Regime, 0);

    roster.SaveRoster();  // unchanged, the unreadable value stays for the user to mend
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_4_Nrav_2"))->text, QStringLiteral("1"));
    roster.Ghosts[4].Nrav_2 = 2;
    roster.SaveRoster();  // changed, it is written with its own type
    EXPECT_EQ(hive.Get(GhostsKey, QStringLiteral("Ghost_4_Nrav_2"))->type, RegDataType::Integer);
}

TEST(GhostRoster, UnusableStoreGivesDefaultsAndTheUserIsToldOnceWhy)
{
    QTemporaryDir dir;
    // A path below a regular file can never be opened or created.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    ErrorBoxRecorder errors;
    RegistryHive::Instance().UseFile(dir.filePath(QStringLiteral("file/registry.sqlite3")));
    GhostRoster roster;
    roster.LoadRoster();
    EXPECT_EQ(roster.Ghosts[1].Name, QStringLiteral("Ghost_1"));
    // There are two saves, yet the test expects a single error box.
    roster.SaveRoster();
    roster.SaveRoster();
    // Put back before the assertions, because a failing ASSERT returns from the test and would
    // leave the broken file in use.
    RegistryHive::Instance().UseFile(QString());
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("Not a directory"))) << errors.messages[0].toStdString();
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("will not be saved")));
}

TEST(GhostRoster, SteppedValuesWrapEachEndOnceAboveFirst)
{
    struct Case {
        qint32 value, top, wrapped;
    };
    // A value above top wraps to 0 and one below 0 wraps to top, however far out it is: 9 with top
    // 5 gives 0, not 3, and -2 gives 5. Values inside 0..top, top included, stay as they are.
    for (const Case& c : {Case{6, 5, 0}, Case{9, 5, 0}, Case{-1, 5, 5}, Case{-2, 5, 5}, Case{3, 5, 3}, Case{24, 23, 0},
                          Case{-1, 23, 23}, Case{23, 23, 23}, Case{3, 2, 0}, Case{2, 1, 0}, Case{-1, 1, 1},
                          Case{INT_MIN, 5, 5}, Case{INT_MAX, 23, 0}})
        EXPECT_EQ(WrapCyclic(c.value, c.top), c.wrapped) << c.value << " top " << c.top;
}
