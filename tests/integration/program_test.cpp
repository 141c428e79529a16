// The real program, started and ended as the desktop would.
#include "platform/registry_keys.h"
#include "support/program_process.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>

namespace {
// Checks that the roster the program writes on SIGTERM is complete and that edits made to it
// between runs survive the next start. CountValues points the shared hive at the store file and
// counts which of eleven fields exist for ghosts 1 to 8 under a key, so 88 means all are present;
// it leaves the hive pointed at the file, which the first block of reads and writes relies on.
int CountValues(const QString& hivePath, const QString& key, const QString& prefix)
{
    RegistryHive::Instance().UseFile(hivePath);
    Registry reg;
    int count = 0;
    if (reg.OpenKey(key, false))
        for (int k = 1; k <= 8; ++k)
            for (const char* field : {"Name", "ON", "Nrav_1", "Nrav_2", "Nrav_3", "Nrav_4", "Regime", "Special",
                                      "Regime_Dop_1", "Regime_Dop_1a", "Special_Dop_1"})
                count += reg.ValueExists(prefix + QStringLiteral("%1_%2").arg(k).arg(field)) ? 1 : 0;
    return count;
}
}  // namespace

TEST(Program, SigtermWritesTheRosterAndTheNextStartReadsItBack)
{
    ProgramProcess program;
    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_EQ(program.Terminate(), 0);

    EXPECT_EQ(CountValues(program.HivePath(), GhostsKey, QStringLiteral("Ghost_")), 88);
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(GhostsKey, false));
        EXPECT_EQ(reg.ReadString(QStringLiteral("Ghost_7_Name")), QStringLiteral("Ghost_7"));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Ghost_7_Nrav_3")), 1);
        reg.WriteString(QStringLiteral("Ghost_2_Name"), QStringLiteral("Полтергейст"));
        reg.WriteInteger(QStringLiteral("Ghost_2_Special"), 4);
    }
    // The hive is released before the second start, which reads the edited roster and writes it
    // again when it ends.
    RegistryHive::Instance().UseFile(QString());

    program.Start();
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_EQ(program.Terminate(), 0);

    RegistryHive::Instance().UseFile(program.HivePath());
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(GhostsKey, false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Ghost_2_Name")), QStringLiteral("Полтергейст"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Ghost_2_Special")), 4);
    RegistryHive::Instance().UseFile(QString());
}
