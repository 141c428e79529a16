/*
 * Exercises UserRegister's load, add and property paths against a fresh TempHive, comparing each
 * stored UserData<i> value byte for byte with a record built here. It then checks the cp1251
 * helpers that name matching relies on. Through ServerFixture it checks that deleting a client
 * closes its connections before the register shrinks and renumbers the stored records. hive.writes
 * lists each write as key|name in order, and it is cleared wherever a step must be shown to write
 * nothing.
 */
#include "netserver/cp1251.h"
#include "netserver/server_fixture.h"
#include "platform/registry_keys.h"

namespace {
// Reads the binary value UserData<index> under NetKey; a missing value gives an empty array, so a
// comparison with a Record fails instead of dereferencing nothing.
QByteArray Stored(TempHive& hive, int index)
{
    const auto value = hive.Get(NetKey, QStringLiteral("UserData%1").arg(index));
    return value ? value->bytes : QByteArray();
}

// Builds the fixed-size record the register is expected to store: a length-prefixed name at 0, a
// length-prefixed password at 256, four command flags at 512 and the number at 518, with every
// other byte zero.
QByteArray Record(const QByteArray& name, const QByteArray& password, std::array<char, 4> commands, int number)
{
    QByteArray bytes(TNetUser::kSize, '\0');
    bytes[0] = char(name.size());
    bytes.replace(1, name.size(), name);
    bytes[256] = char(password.size());
    bytes.replace(257, password.size(), password);
    for (int i = 0; i < 4; ++i)
        bytes[512 + i] = commands[size_t(i)];
    bytes[518] = char(number);
    return bytes;
}

// Collects the register's names in index order, read as Latin-1 so each raw cp1251 byte maps to
// one character and compares unchanged.
QStringList Texts(const UserRegister& users)
{
    QStringList texts;
    for (int i = 0; i < users.Count(); ++i)
        texts << QString::fromLatin1(users.Text(i));
    return texts;
}
}  // namespace

TEST(Register, FirstStartWritesTheThreeDefaultClients)
{
    TempHive hive;
    UserRegister users;
    // The hive is empty, so loading creates the three default clients and saves them.
    users.LoadUsers();
    EXPECT_EQ(Texts(users), (QStringList{"Client_1", "Client_2", "Client_3"}));
    EXPECT_EQ(hive.Get(NetKey, "UserCount")->number, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Stored(hive, i), Record("Client_" + QByteArray::number(i + 1), "Zt_" + QByteArray::number(i + 1),
                                          {0, 0, 0, 0}, i + 1));
    // The count is written before the records, and nothing else is written.
    EXPECT_EQ(hive.writes, (QStringList{"SoftWare\\Brasko Lumivane\\Tarquell\\Net|UserCount",
                                        "SoftWare\\Brasko Lumivane\\Tarquell\\Net|UserData0",
                                        "SoftWare\\Brasko Lumivane\\Tarquell\\Net|UserData1",
                                        "SoftWare\\Brasko Lumivane\\Tarquell\\Net|UserData2"}));
}

TEST(Register, LoadsWhatTheStoreHolds)
{
    struct Case {
        const char* what;
        std::function<void(TempHive&)> setUp;
        QStringList texts;
        QString error;
    } cases[] = {
        {"key without a count", [](TempHive& h) { h.PutString(NetKey, "Other", "x"); }, {}, {}},
        {"a count above the records stored",
         [](TempHive& h) {
             h.PutInteger(NetKey, "UserCount", 2);
             // Only index 0 exists although the count says 2, so loading keeps one client and
             // raises no error.
             h.PutBinary(NetKey, "UserData0", Record("A", "p", {1, 0, 0, 1}, 7));
         },
         {"A"},
         {}},
        {"a gap in the records",
         [](TempHive& h) {
             h.PutInteger(NetKey, "UserCount", 3);
             h.PutBinary(NetKey, "UserData0", Record("A", "", {0, 0, 0, 0}, 1));
             // UserData1 is missing, so the load stops at the gap and C at index 2 is never read.
             h.PutBinary(NetKey, "UserData2", Record("C", "", {0, 0, 0, 0}, 3));
         },
         {"A"},
         {}},
        {"a count beyond any register",
         [](TempHive& h) {
             // Above the 10000 limit the register reads records until the first missing one, keeps
             // A, B and C, and reports the cap in its error.
             h.PutInteger(NetKey, "UserCount", 2000000000);
             for (const char* name : {"A", "B", "C"})
                 h.PutBinary(NetKey, QStringLiteral("UserData%1").arg(name[0] - 'A'),
                             Record(name, "", {0, 0, 0, 0}, 1));
         },
         {"A", "B", "C"},
         "The stored number of clients 'UserCount' is 2000000000, more than 10000: only the clients stored are read"},
        {"a negative count", [](TempHive& h) { h.PutInteger(NetKey, "UserCount", -5); }, {}, {}},
        {"a short record and a stale one past the count",
         [](TempHive& h) {
             h.PutInteger(NetKey, "UserCount", 1);
             // A length byte of 2 and then "Bo": a record shorter than the full size is still
             // accepted and its name is read from it.
             h.PutBinary(NetKey, "UserData0", QByteArray("\002Bo", 3));
             // This record sits past the count of 1, so it is ignored.
             h.PutBinary(NetKey, "UserData1", Record("Stale", "", {0, 0, 0, 0}, 1));
         },
         {"Bo"},
         {}},
        {"a count that is text",
         [](TempHive& h) { h.PutString(NetKey, "UserCount", "3"); },
         {},
         "Invalid data type for 'UserCount'"},
        {"a record too long, after one good one",
         [](TempHive& h) {
             h.PutInteger(NetKey, "UserCount", 3);
             h.PutBinary(NetKey, "UserData0", Record("A", "", {0, 0, 0, 0}, 1));
             // A 523-byte value is rejected as the wrong type, and the error is thrown with A
             // already kept.
             h.PutBinary(NetKey, "UserData1", QByteArray(523, '\0'));
         },
         {"A"},
         "Invalid data type for 'UserData1'"},
    };
    for (const Case& c : cases) {
        TempHive hive;
        c.setUp(hive);
        // Clears the setUp writes so the check below sees only what LoadUsers writes.
        hive.writes.clear();
        UserRegister users;
        QString error;
        try {
            // The register keeps whatever it loaded before an AppError is thrown.
            users.LoadUsers();
        } catch (const AppError& e) {
            error = e.Message();
        }
        EXPECT_EQ(Texts(users), c.texts) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(hive.writes.isEmpty()) << c.what;  // no defaults once the key exists
    }
}

TEST(Register, AddCutsLongNamesAndRefusesDuplicatesInAnyCase)
{
    TempHive hive;
    UserRegister users;
    users.LoadUsers();
    // Empty names are refused, and so are names matching an existing one when case is ignored, in
    // Latin and in cp1251 Cyrillic alike.
    EXPECT_FALSE(users.AddUser(""));
    EXPECT_FALSE(users.AddUser("client_1"));
    EXPECT_FALSE(users.AddUser(*ToCp1251(QStringLiteral("CLIENT_1"))));
    const QByteArray cyrillic = *ToCp1251(QStringLiteral("Ёлка"));
    EXPECT_TRUE(users.AddUser(cyrillic));
    EXPECT_FALSE(users.AddUser(*ToCp1251(QStringLiteral("ёЛКА"))));
    const QByteArray longName(300, 'n');
    // A 300-byte name is accepted and kept whole in memory, but only its first 255 bytes are
    // stored, as the reload below shows.
    EXPECT_TRUE(users.AddUser(longName));
    EXPECT_EQ(users.Text(4), longName);  // shown in full until the next start
    EXPECT_EQ(hive.Get(NetKey, "UserCount")->number, 5);
    // A new client is appended at the next index with an empty password, no commands and number 1.
    EXPECT_EQ(Stored(hive, 3), Record(cyrillic, "", {0, 0, 0, 0}, 1));
    EXPECT_EQ(Stored(hive, 4), Record(QByteArray(255, 'n'), "", {0, 0, 0, 0}, 1));
    UserRegister reloaded;
    reloaded.LoadUsers();
    EXPECT_EQ(reloaded.Text(4), QByteArray(255, 'n'));
}

TEST(Register, ApplyRewritesThePasswordFieldAndCommands)
{
    TempHive hive;
    UserRegister users;
    users.LoadUsers();
    // A second apply on the same index replaces the whole password field, so the shorter "ab"
    // leaves no trace of the 8-byte one.
    users.ApplyProps(1, "12345678", {false, true, false, false});
    users.ApplyProps(1, "ab", {false, true, false, true});
    EXPECT_EQ(Stored(hive, 1), Record("Client_2", "ab", {0, 1, 0, 1}, 2));
    hive.writes.clear();
    users.ApplyProps(-1, "zz", {true, true, true, true});  // nothing selected: saved all the same
    EXPECT_TRUE(hive.writes.isEmpty());                    // and nothing has changed
    // Index 0 is untouched by the call with -1.
    EXPECT_EQ(Stored(hive, 0), Record("Client_1", "Zt_1", {0, 0, 0, 0}, 1));
}

TEST(Cp1251, ConvertsAndFoldsLatinAndCyrillic)
{
    EXPECT_EQ(FromCp1251("\xc0\xff\xa8\xb8\x98"), QStringLiteral("Ая") + QChar(0x401) + QChar(0x451) + QChar(0x98));
    EXPECT_EQ(ToCp1251(QStringLiteral("Привет, Ёж №5")), QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xe6 \xb9") + '5');
    // A character that cp1251 cannot hold makes ToCp1251 return no value rather than a lossy
    // string.
    EXPECT_FALSE(ToCp1251(QStringLiteral("snow ☃")).has_value());
    // The whole surrogate pair is returned, not one half of it.
    EXPECT_EQ(FirstUnencodable(QStringLiteral("ok 😀 x")), QStringLiteral("😀"));
    // Every byte value survives a round trip through FromCp1251 and then ToCp1251.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(ToCp1251(FromCp1251(QByteArray(1, char(b)))), QByteArray(1, char(b))) << b;
    EXPECT_TRUE(SameTextCp1251("Client_\xc0\xb8\xa1", "cLIENT_\xe0\xa8\xa2"));  // А/а, ё/Ё, Ў/ў
    EXPECT_FALSE(SameTextCp1251("a1", "a2"));
    EXPECT_FALSE(SameTextCp1251("\xb5", "\xcc"));  // µ has no capital here
}

TEST_F(ServerFixture, DeletingAClientClosesItsConnectionsFirst)
{
    // Two connections log in as Client_2 (index 1), and one logs in as Client_3.
    LineClient& one = LogIn(QStringLiteral("127.0.0.2"), 2);
    LineClient& two = LogIn(QStringLiteral("127.0.0.3"), 2);
    LogIn(QStringLiteral("127.0.0.4"), 3);
    ASSERT_EQ(ActiveNames(), (QStringList{"Client_2", "Client_3"}));
    // Deleting index 1 closes both Client_2 connections and records two beeps before the register
    // drops the entry.
    server.DeleteUser(1);
    EXPECT_EQ(ActiveNames(), QStringList{"Client_3"});
    EXPECT_EQ(shell.beeps, 2);
    EXPECT_TRUE(one.WaitClosed());
    EXPECT_TRUE(two.WaitClosed());
    EXPECT_EQ(Texts(users), (QStringList{"Client_1", "Client_3"}));
    EXPECT_EQ(hive.Get(NetKey, "UserCount")->number, 2);
    // The stored records shift down, so Client_3 now sits in UserData1.
    EXPECT_EQ(Stored(hive, 1), Record("Client_3", "Zt_3", {0, 0, 0, 0}, 3));

    server.DeleteUser(0);
    // After both deletes the count is 0, but the old UserData values are not removed.
    server.DeleteUser(0);
    EXPECT_EQ(users.Count(), 0);
    EXPECT_EQ(hive.Get(NetKey, "UserCount")->number, 0);
    EXPECT_FALSE(Stored(hive, 0).isEmpty());  // stale values stay
    hive.writes.clear();
    server.DeleteUser(0);  // nothing selected: saved all the same, and nothing has changed
    EXPECT_TRUE(hive.writes.isEmpty());
    EXPECT_EQ(hive.Get(NetKey, "UserCount")->number, 0);
}
