/*
 * Checks the server's line protocol over loopback: how ExtractToken numbers fields, the fixed
 * user-variables line, how arrivals are cut into LF-ended lines, which command words run, and the
 * replies to logins, relays, client actions, ExecCommand and close operations. Lines given to Send
 * and expected from Receive are written with '|' for the \001 separator, as the SendRaw cases
 * show. Each handled line is followed by the user-variables line to every connection, so most
 * expectations count those lines. Each test builds its connections and user records through the
 * fixture first, then checks replies in the order they are sent.
 */
#include "netserver/server_fixture.h"
#include "netserver/strtok.h"
#include "support/named_rows.h"

namespace {
// What Receive yields for the user-variables line that follows each handled line.
const QString UV = QStringLiteral("<UV>");

// Builds a successful login's reply sequence: the logged list of the other names, four privileges
// all 0, LoggedAs and the user-variables line, 10 lines plus one per other name, so one other name
// gives 11.
QStringList LoginReplies(const QStringList& others, const QString& name)
{
    QStringList lines{QStringLiteral("BeginLogged")};
    for (const QString& other : others)
        lines << QStringLiteral("Logged|") + other;
    lines << QStringLiteral("EndLogged") << QStringLiteral("BeginPrivileges") << QStringLiteral("Privilege|1|0")
          << QStringLiteral("Privilege|2|0") << QStringLiteral("Privilege|3|0") << QStringLiteral("Privilege|4|0")
          << QStringLiteral("EndPrivileges") << QStringLiteral("LoggedAs|") + name << UV;
    return lines;
}
}  // namespace

namespace {
// One row: the line, the 1-based field number asked for, and the field expected back.
struct FieldCase {
    const char* name;
    QByteArray line;
    int n;
    QByteArray field;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Fields are split at every \001, so two adjacent separators give an empty field; number 0, a
// negative number or one past the last field gives an empty result, and nothing is trimmed, so a
// trailing CR stays in its field.
const FieldCase kFields[] = {
    {"First", "a\001\001b", 1, "a"},
    {"EmptyBetweenTwoSeparators", "a\001\001b", 2, ""},
    {"AfterTheEmptyOne", "a\001\001b", 3, "b"},
    {"NumberZero", "a\001\001b", 0, ""},
    {"PastTheLast", "a\001\001b", 4, ""},
    {"NegativeNumber", "a\001\001b", -1, ""},
    {"EmptyBeforeALeadingSeparator", "\001x", 1, ""},
    {"AfterALeadingSeparator", "\001x", 2, "x"},
    {"EmptyLine", "", 1, ""},
    {"EmptyLinePastTheEnd", "", 5, ""},
    {"EmptyAfterATrailingSeparator", "ab\001", 2, ""},
    {"CarriageReturnStaysInTheField", "login\001n\001p\r", 3, "p\r"},
    {"WholeLineWithoutSeparator", "only", 1, "only"},
    {"SecondOfALineWithoutSeparator", "only", 2, ""},
};

class ExtractTokenField : public ::testing::TestWithParam<FieldCase> {};
}  // namespace

TEST_P(ExtractTokenField, ByNumber)
{
    const FieldCase& c = GetParam();
    // The hex form makes the otherwise invisible \001 bytes readable in a failure message.
    EXPECT_EQ(ExtractToken('\x01', c.n, c.line), c.field) << c.line.toHex().toStdString() << " field " << c.n;
}

INSTANTIATE_TEST_SUITE_P(Rows, ExtractTokenField, ::testing::ValuesIn(kFields), RowName());

TEST(UserVariables, TheFixedLine)
{
    const QByteArray& line = UserVariablesLine();
    // The line counts its own LF, so these totals include the terminator.
    EXPECT_EQ(line.size(), 527);
    EXPECT_EQ(line.count('\x01'), 160);
    // One literal per variable, as the line lists them.
    // clang-format off
    EXPECT_TRUE(line.startsWith("UserVariables\x01" "1\x01" "2\x01" "3\x01" "4\x01" "0\x01" "6\x01" "7\x01"
                                "8\x01" "9\x01" "0\x01" "11\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01" "21\x01" "22\x01"));
    EXPECT_TRUE(line.endsWith("\x01" "159\x01" "160\n"));
    // clang-format on
}

TEST_F(ServerFixture, FramingOverSplitAndJoinedArrivals)
{
    LineClient& a = Connect();
    // One line in three pieces is handled once, when its LF comes.
    a.SendRaw("log");
    a.SendRaw("in\001Client_1\001");
    EXPECT_EQ(a.Drain(), QStringList());
    a.SendRaw("wrong\n");
    // A wrong password is answered with AcsessDeny, then the user-variables line.
    EXPECT_EQ(a.Receive(2), (QStringList{QStringLiteral("AcsessDeny"), UV}));

    // Two lines in one arrival, each followed by its own user-variables line; a lone LF
    // is an empty line that still brings the user-variables line.
    a.SendRaw("login\001x\001y\n\nlogin\001Client_1\001Zt_1\n");
    // 13 lines: AcsessDeny and a user-variables line for the bad login, one for the empty line,
    // then the 10 of a login with nobody else logged in.
    EXPECT_EQ(a.Receive(13), (QStringList{QStringLiteral("AcsessDeny"), UV, UV} + LoginReplies({}, "Client_1")));
}

TEST_F(ServerFixture, OnlyTheExactCommandWordsRunAndEveryLineBringsUserVariablesToAll)
{
    LineClient& a = Connect(QStringLiteral("127.0.0.2"));
    LineClient& b = Connect(QStringLiteral("127.0.0.3"));
    // Each variant differs from a real command word only by letter case, a trailing space or a
    // leading separator, or is unknown; none runs, yet each still brings a user-variables line to
    // both connections.
    for (const QByteArray& line :
         {QByteArray("LOGIN|Client_1|Zt_1"), QByteArray("login |Client_1|Zt_1"), QByteArray("Login|Client_1|Zt_1"),
          QByteArray("|login|Client_1|Zt_1"), QByteArray("execcommand|1"), QByteArray("nonsense")}) {
        a.Send(line);
        EXPECT_EQ(a.Receive(1), QStringList{UV}) << line.toStdString();
        EXPECT_EQ(b.Receive(1), QStringList{UV}) << line.toStdString();
    }
    // No variant logged anyone in.
    EXPECT_TRUE(server.ActiveClients.isEmpty());
    EXPECT_EQ(a.Drain(), QStringList());
}

TEST_F(ServerFixture, LoginAcceptedDeniedAndAlreadyConnected)
{
    LineClient& a = Connect(QStringLiteral("127.0.0.2"));
    // A CR before the LF belongs to the password.
    a.SendRaw("login\001Client_1\001Zt_1\r\n");
    EXPECT_EQ(a.Receive(2), (QStringList{QStringLiteral("AcsessDeny"), UV}));
    a.Send("login|client_1|Zt_1");  // names compare with their letter case
    EXPECT_EQ(a.Receive(2), (QStringList{QStringLiteral("AcsessDeny"), UV}));
    a.Send("login|Client_1|Zt_1");
    // 10 lines, as nobody else is logged in.
    EXPECT_EQ(a.Receive(10), LoginReplies({}, "Client_1"));
    a.Send("login|Client_1|Zt_1");
    // Repeating a login on a connection that is already logged in is refused with
    // AlreadyConnected.
    EXPECT_EQ(a.Receive(2), (QStringList{QStringLiteral("AlreadyConnected"), UV}));

    // Another connection from the same address may not log in, even as another client.
    LineClient& sameHost = Connect(QStringLiteral("127.0.0.2"));
    sameHost.Send("login|Client_2|Zt_2");
    // The refusal goes by address, even though Client_2 is not logged in anywhere.
    EXPECT_EQ(sameHost.Receive(2), (QStringList{QStringLiteral("AlreadyConnected"), UV}));
    a.Drain();

    // A second address logs in: both get new logged lists, the newcomer's before its
    // privileges.
    LineClient& b = Connect(QStringLiteral("127.0.0.3"));
    b.Send("login|Client_2|Zt_2");
    EXPECT_EQ(b.Receive(11), LoginReplies({QStringLiteral("Client_1")}, "Client_2"));
    // The connection already logged in gets the new list and then the user-variables line for b's
    // login, 4 lines.
    EXPECT_EQ(a.Receive(4), (QStringList{QStringLiteral("BeginLogged"), QStringLiteral("Logged|Client_2"),
                                         QStringLiteral("EndLogged"), UV}));
    EXPECT_EQ(ActiveNames(), (QStringList{QStringLiteral("Client_1"), QStringLiteral("Client_2")}));

    // Once the first connection has ended, its address may log in again.
    a.Abort();
    ASSERT_TRUE(WaitUntil([&] { return ActiveNames() == QStringList{QStringLiteral("Client_2")}; }));
    // One beep for the logged-in connection that ended.
    EXPECT_EQ(shell.beeps, 1);
    // No user-variables line here, as no line was handled; the list is empty because b leaves out
    // its own name.
    EXPECT_EQ(b.Receive(2), (QStringList{QStringLiteral("BeginLogged"), QStringLiteral("EndLogged")}));
    sameHost.Drain();
    sameHost.Send("login|Client_3|Zt_3");
    EXPECT_TRUE(sameHost.Receive(11).contains(QStringLiteral("LoggedAs|Client_3")));
}

TEST_F(ServerFixture, PrivilegesFollowTheRecordAndTheFirstOfTwoEqualClientsWins)
{
    users.AddUser("Twin");
    users.AddUser("twin");  // refused: the same name in another case
    users.AddUser("Twin2");
    // Three Client_ records to start with, plus Twin and Twin2.
    ASSERT_EQ(users.Count(), 5);
    // Record 3 is Twin; record 4 is renamed to Twin as well, with different privileges and byte
    // 520 set.
    users.ApplyProps(3, "pw", {true, false, true, false});
    TNetUser* second = users.Record(4);
    second->SetName("Twin");
    second->SetPassword("pw");
    second->SetCommand(4, true);
    second->bytes[520] = 1;

    LineClient& a = Connect();
    a.Send("login|Twin|pw");
    // The reply carries record 3's privileges and no EditEnable line, so the first matching record
    // is the one used.
    EXPECT_EQ(a.Receive(10),
              (QStringList{"BeginLogged", "EndLogged", "BeginPrivileges", "Privilege|1|1", "Privilege|2|0",
                           "Privilege|3|1", "Privilege|4|0", "EndPrivileges", "LoggedAs|Twin", UV}));
    users.Record(3)->bytes[520] = 1;
    LineClient& b = Connect(QStringLiteral("127.0.0.5"));
    b.Send("login|Twin|pw");
    // Setting the same byte on the first record now brings an EditEnable line, one more than the
    // ten before.
    EXPECT_TRUE(b.Receive(11).contains(QStringLiteral("EditEnable")));
}

TEST_F(ServerFixture, LoggedListsAndRelayBetweenNamesAndAddresses)
{
    users.AddUser("CLIENT_2x");
    users.Record(1)->SetName("client_1");  // differs from Client_1 only in case
    users.Record(1)->SetPassword("Zt_2");

    LineClient& a1 = LogIn(QStringLiteral("127.0.0.2"), 1);
    LineClient& a2 = LogIn(QStringLiteral("127.0.0.3"), 1);  // one name from two addresses
    LineClient& c = Connect(QStringLiteral("127.0.0.4"));
    // c logs in as the renamed record, a name that differs from Client_1 only in case; its 11
    // replies are dropped.
    c.Send("login|client_1|Zt_2");
    c.Receive(11);
    LineClient& d = LogIn(QStringLiteral("127.0.0.5"), 3);
    LineClient& idle = Connect(QStringLiteral("127.0.0.6"));  // never logs in
    for (LineClient* client : {&a1, &a2, &c, &d, &idle})
        client->Drain();

    // Names in any case are listed once, the first in connection order.
    EXPECT_EQ(ActiveNames(), (QStringList{QStringLiteral("Client_1"), QStringLiteral("Client_3")}));
    // Lists go only to logged-in connections, each leaving out names exactly equal to its own; a
    // name that differs only in case is still shown, but d sees it once, as Client_1.
    server.RefreshActiveClients();
    EXPECT_EQ(a2.Receive(4), (QStringList{"BeginLogged", "Logged|client_1", "Logged|Client_3", "EndLogged"}));
    EXPECT_EQ(a1.Receive(4), (QStringList{"BeginLogged", "Logged|client_1", "Logged|Client_3", "EndLogged"}));
    EXPECT_EQ(c.Receive(4), (QStringList{"BeginLogged", "Logged|Client_1", "Logged|Client_3", "EndLogged"}));
    EXPECT_EQ(d.Receive(3), (QStringList{"BeginLogged", "Logged|Client_1", "EndLogged"}));
    EXPECT_EQ(idle.Drain(), QStringList());

    // The relay reaches every other connection logged in under exactly that name.
    a1.Send("SendMessageTo|Client_1|hello \xd0\xf3");
    EXPECT_EQ(a2.Receive(2), (QStringList{QStringLiteral("ShowMessageFrom|Client_1|hello \xd0\xf3"), UV}));
    // Neither the sender nor c, logged in as client_1, gets the message: the name must match
    // exactly.
    EXPECT_EQ(a1.Receive(1), QStringList{UV});
    EXPECT_EQ(c.Receive(1), QStringList{UV});
    for (LineClient* client : {&d, &idle})
        client->Receive(1);
    // Fields after the message text are dropped.
    d.Send("SendMessageTo|Client_1|x|extra");
    EXPECT_EQ(a1.Receive(2), (QStringList{QStringLiteral("ShowMessageFrom|Client_3|x"), UV}));
    EXPECT_EQ(a2.Receive(2), (QStringList{QStringLiteral("ShowMessageFrom|Client_3|x"), UV}));
    for (LineClient* client : {&c, &d, &idle})
        EXPECT_EQ(client->Receive(1), QStringList{UV});
    // Nobody by that name, or a sender that has not logged in: nothing is relayed.
    d.Send("SendMessageTo|Nobody|x");
    idle.Send("SendMessageTo|Client_3|x");
    idle.Send("ClientAction|1|2|3|a|b|c");
    // Each of the three lines changes nothing but still brings a user-variables line to every
    // connection.
    for (LineClient* client : {&a1, &a2, &c, &d, &idle})
        EXPECT_EQ(client->Receive(3), (QStringList{UV, UV, UV}));
    // The ClientAction from the connection that never logged in is not recorded.
    EXPECT_TRUE(server.ClientActions.isEmpty());
}

TEST_F(ServerFixture, ClientActionsAreRecordedAndReplaced)
{
    users.AddUser("a:b");
    users.ApplyProps(3, "p", {false, false, false, false});
    LineClient& one = LogIn(QStringLiteral("127.0.0.2"), 1);
    LineClient& two = LogIn(QStringLiteral("127.0.0.3"), 2);
    LineClient& colon = Connect(QStringLiteral("127.0.0.4"));
    colon.Send("login|a:b|p");

    const QByteArray from = "\xce\xf2 ";                                // "От "
    const QByteArray received = " \xef\xee\xeb\xf3\xf7\xe5\xed\xee: ";  // " получено: "
    struct Step {
        LineClient* client;
        QByteArray line;
        QList<QByteArray> record;
    } steps[] = {
        {&one, "ClientAction|x||7", {"Client_1:" + from + "Client_1" + received + "0,0,7,\"\",\"\",\"\"."}},
        {&two,
         "ClientAction|-5|+2|99999999999|s1|s2|s3|s4",
         {"Client_1:" + from + "Client_1" + received + "0,0,7,\"\",\"\",\"\".",
          "Client_2:" + from + "Client_2" + received + "-5,2,0,\"s1\",\"s2\",\"s3\"."}},
        {&one,
         "ClientAction|1|2|3",
         {"Client_1:" + from + "Client_1" + received + "1,2,3,\"\",\"\",\"\".",
          "Client_2:" + from + "Client_2" + received + "-5,2,0,\"s1\",\"s2\",\"s3\"."}},
    };
    for (const Step& step : steps) {
        step.client->Send(step.line);
        // The steps run in order, as each expected record list builds on the one before.
        ASSERT_TRUE(WaitUntil([&] { return server.ClientActions == step.record; })) << step.line.toStdString();
    }
    // A name with ':' never finds its own line again.
    colon.Send("ClientAction|1");
    colon.Send("ClientAction|2");
    // The second action from a:b adds a fourth entry instead of replacing the third.
    ASSERT_TRUE(WaitUntil([&] { return server.ClientActions.size() == 4; }));
    EXPECT_TRUE(server.ClientActions[3].startsWith("a:b:" + from + "a:b" + received + "2,"));
    for (LineClient* client : {&one, &two, &colon})
        EXPECT_FALSE(client->Drain().contains(QStringLiteral("AcsessDeny")));
}

TEST_F(ServerFixture, ExecCommandChecksNumbersAndPermissions)
{
    QList<int> ran;
    // Records every command number that actually runs.
    server.OnClientCommand = [&](int n) { ran << n; };
    // Client_1 may run only command 2.
    users.ApplyProps(0, "Zt_1", {false, true, false, false});
    LineClient& a = LogIn(QStringLiteral("127.0.0.2"), 1);
    // 0, 5 and -1 are out of range, 1 and 3 are not permitted, while "2" and "+2" both run command
    // 2, giving {2, 2}.
    for (const QByteArray n : {"0", "5", "-1", "1", "2", "+2", "3"}) {
        a.Send("ExecCommand|" + n);
        EXPECT_EQ(a.Receive(1), QStringList{UV});
    }
    EXPECT_EQ(ran, (QList<int>{2, 2}));
    // A permission given after the login counts at once, without new privileges.
    users.ApplyProps(0, "Zt_1", {false, true, true, false});
    a.Send("ExecCommand|3");
    EXPECT_EQ(a.Receive(1), QStringList{UV});
    EXPECT_EQ(ran, (QList<int>{2, 2, 3}));
    // None of these numbers raised a conversion error.
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(ServerFixture, ANumberThatIsNoIntegerDropsTheRestOfItsArrival)
{
    LineClient& a = LogIn(QStringLiteral("127.0.0.2"), 1);
    LineClient& b = Connect(QStringLiteral("127.0.0.3"));
    // The first line's "abc" fails conversion; the relay after it in the same arrival is dropped,
    // and the unended "ExecCom" is kept.
    a.SendRaw("ExecCommand\001abc\nSendMessageTo\001Client_1\001lost\nExecCom");
    ASSERT_TRUE(WaitUntil([&] { return !errors.messages.isEmpty(); }));
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("'abc' is not a valid integer value")});
    // The partial line waits on the server's side of the connection and is completed.
    a.SendRaw(QByteArray("mand\x01") + "1\n");
    // An empty number fails conversion too.
    a.Send("ExecCommand|");
    ASSERT_TRUE(WaitUntil([&] { return errors.messages.size() == 2; }));
    EXPECT_EQ(errors.messages[1], QStringLiteral("'' is not a valid integer value"));
    a.Send("login|Client_1|Zt_1");
    // A user-variables line for the completed ExecCommand line, none for the one that failed, then
    // AlreadyConnected and its own.
    EXPECT_EQ(a.Receive(3), (QStringList{UV, QStringLiteral("AlreadyConnected"), UV}));
    EXPECT_EQ(b.Receive(2), (QStringList{UV, UV}));  // only the lines handled in full
    // Before the login there is no conversion at all.
    b.Send("ExecCommand|abc");
    EXPECT_EQ(b.Receive(1), QStringList{UV});
    EXPECT_EQ(errors.messages.size(), 2);
}

TEST_F(ServerFixture, CloseOperationsSpareClientsThatHaveNotLoggedIn)
{
    LogIn(QStringLiteral("127.0.0.2"), 1);
    LogIn(QStringLiteral("127.0.0.3"), 2);
    LineClient& three = LogIn(QStringLiteral("127.0.0.4"), 3);
    LineClient& idle = Connect(QStringLiteral("127.0.0.5"));
    ASSERT_EQ(server.ActiveClients.size(), 3);

    // The first and third logged-in clients are marked for closing.
    server.ActiveClients[0].checked = true;
    server.ActiveClients[2].checked = true;
    server.CloseCheckedClients();
    EXPECT_EQ(ActiveNames(), QStringList{QStringLiteral("Client_2")});
    // One beep per logged-in connection closed.
    EXPECT_EQ(shell.beeps, 2);
    EXPECT_TRUE(three.WaitClosed());

    server.CloseAllClients();
    EXPECT_TRUE(ActiveNames().isEmpty());
    EXPECT_EQ(shell.beeps, 3);
    // CloseAllClients ends only the logged-in connections; the idle one stays open and is still
    // answered.
    EXPECT_TRUE(WaitUntil([&] { return Connected() == 1; }));
    idle.Send("x");
    EXPECT_EQ(idle.Receive(1), QStringList{UV});

    // A stop drops every connection without a beep.
    server.NetServer.Close();
    EXPECT_TRUE(idle.WaitClosed());
    EXPECT_EQ(shell.beeps, 3);
    EXPECT_EQ(Connected(), 0);
}

TEST_F(ServerFixture, ALineLongerThanTheLimitClosesOnlyItsConnection)
{
    LineClient& flooder = Connect(QStringLiteral("127.0.0.2"));
    LineClient& other = LogIn(QStringLiteral("127.0.0.3"), 1);
    flooder.Drain();
    // Exactly kMaxLineLength bytes without an LF are still accepted; the next byte goes over the
    // limit.
    flooder.SendRaw(QByteArray(kMaxLineLength, 'a'));
    other.Send("x");
    EXPECT_EQ(other.Receive(1), QStringList{UV});
    EXPECT_EQ(flooder.Receive(1), QStringList{UV});  // still within the limit
    flooder.SendRaw("b");
    EXPECT_TRUE(flooder.WaitClosed());
    // It never sent a whole line, so only the server's connection thread knew it: no
    // beep, and no logged list, as it was not logged in.
    EXPECT_EQ(shell.beeps, 0);
    other.Send("x");
    EXPECT_EQ(other.Receive(1), QStringList{UV});
}
