/*
 * Checks ServerSettings against a TempHive under ServerKey. LoadSettings reads AutoSocket,
 * SocketJurnal, SocketError and ServerSocket in that order. On a first start it falls back to
 * defaults and writes only the port, and it stops with an AppError at the first value of the wrong
 * type. A save after a load writes only the changed values, in the same order. A ServerSettings
 * that was never loaded writes all three flags and, holding no port, leaves the stored port alone.
 */
#include "netserver/server_settings.h"
#include "platform/app_error.h"
#include "platform/registry_keys.h"
#include "support/named_rows.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>

namespace {
// Strips the key from each "key|name" entry of hive.writes, leaving the value names in write
// order.
QStringList WrittenNames(const QStringList& writes)
{
    QStringList names;
    for (const QString& write : writes)
        names << write.section(QLatin1Char('|'), 1);
    return names;
}

// Each of the four values stored with the wrong type in turn: the reading stops there.
struct WrongTypeRow {
    const char* name;
    const char* wrongTyped;
    bool autoSocket, socketJurnal, socketError;
    std::optional<qint32> port;
};
// Values read before the bad one take their stored value or default, while the bad one and those
// after it keep the constructed values: false and no port.
const WrongTypeRow kWrongTypeRows[] = {
    {"AutoSocket", "AutoSocket", false, false, false, std::nullopt},
    {"SocketJurnal", "SocketJurnal", true, false, false, std::nullopt},
    {"SocketError", "SocketError", true, false, false, std::nullopt},
    {"ServerSocket", "ServerSocket", true, false, true, std::nullopt},
};
class ServerSettingsWrongType : public ::testing::TestWithParam<WrongTypeRow> {};
}  // namespace

TEST(ServerSettings, FirstStartGivesTheDefaultsAndWritesThePortAtOnce)
{
    TempHive hive;
    ServerSettings s;
    s.LoadSettings();
    EXPECT_TRUE(s.AutoSocket);
    EXPECT_TRUE(s.SocketJurnal);
    EXPECT_FALSE(s.SocketError);
    // 25963 is the port used when ServerSocket is missing, and it is the only value written back.
    EXPECT_EQ(s.ServerSocket, 25963);
    EXPECT_EQ(WrittenNames(hive.writes), QStringList{QStringLiteral("ServerSocket")});
    EXPECT_EQ(hive.Get(ServerKey, QStringLiteral("ServerSocket"))->number, 25963);
}

TEST(ServerSettings, StoredValuesWinAndAreSavedInOrder)
{
    TempHive hive;
    hive.PutInteger(ServerKey, QStringLiteral("AutoSocket"), 0);
    // Any non-zero integer reads as true.
    hive.PutInteger(ServerKey, QStringLiteral("SocketJurnal"), 7);
    hive.PutInteger(ServerKey, QStringLiteral("SocketError"), 1);
    hive.PutInteger(ServerKey, QStringLiteral("ServerSocket"), 70000);  // shown red, still used
    // Clears the setup writes so that only the load's writes are checked.
    hive.writes.clear();
    ServerSettings s;
    s.LoadSettings();
    EXPECT_FALSE(s.AutoSocket);
    EXPECT_TRUE(s.SocketJurnal);
    EXPECT_TRUE(s.SocketError);
    EXPECT_EQ(s.ServerSocket, 70000);
    // Loading stored values writes nothing back.
    EXPECT_TRUE(WrittenNames(hive.writes).isEmpty());

    s.SocketJurnal = false;
    s.ServerSocket = 4321;
    s.SaveSettings();
    // Only what changed reaches the file (another run may have changed the rest), in order.
    EXPECT_EQ(WrittenNames(hive.writes).join(QLatin1Char(' ')).toStdString(), "SocketJurnal ServerSocket");
    EXPECT_EQ(hive.Get(ServerKey, QStringLiteral("SocketJurnal"))->number, 0);
    // The flag is written back as an integer.
    EXPECT_EQ(hive.Get(ServerKey, QStringLiteral("SocketJurnal"))->type, RegDataType::Integer);
    EXPECT_EQ(hive.Get(ServerKey, QStringLiteral("ServerSocket"))->number, 4321);
}

TEST(ServerSettings, NoPortNoPortWritten)
{
    TempHive hive;
    hive.PutInteger(ServerKey, QStringLiteral("ServerSocket"), 49050);
    hive.writes.clear();
    ServerSettings s;  // as after a reading that stopped before the port
    s.SaveSettings();
    // With no port held, the save skips ServerSocket, so the stored 49050 stays.
    EXPECT_EQ(WrittenNames(hive.writes).join(QLatin1Char(' ')).toStdString(), "AutoSocket SocketJurnal SocketError");
    EXPECT_EQ(hive.Get(ServerKey, QStringLiteral("ServerSocket"))->number, 49050);
}

TEST_P(ServerSettingsWrongType, StopsTheReadingThereAndWritesNothingBack)
{
    const WrongTypeRow& row = GetParam();
    TempHive hive;
    hive.PutInteger(ServerKey, QStringLiteral("SocketJurnal"), 0);
    hive.PutInteger(ServerKey, QStringLiteral("SocketError"), 1);
    // Written last, so it overwrites the preset integer when the row names SocketJurnal or
    // SocketError.
    hive.PutString(ServerKey, QLatin1String(row.wrongTyped), QStringLiteral("yes"));
    hive.writes.clear();
    ServerSettings s;
    try {
        s.LoadSettings();
        // Reaching this line means LoadSettings did not throw.
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid data type for '%1'").arg(QLatin1String(row.wrongTyped)));
    }
    EXPECT_EQ(s.AutoSocket, row.autoSocket);
    EXPECT_EQ(s.SocketJurnal, row.socketJurnal);
    EXPECT_EQ(s.SocketError, row.socketError);
    EXPECT_EQ(s.ServerSocket, row.port);
    // A failed load writes nothing, not even the default port.
    EXPECT_TRUE(WrittenNames(hive.writes).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ServerSettingsWrongType, ::testing::ValuesIn(kWrongTypeRows), RowName());
