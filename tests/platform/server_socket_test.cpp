#include "platform/server_socket.h"
#include "support/line_client.h"
#include "support/named_rows.h"
#include "support/recorders.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <QPointer>

namespace {
struct Marker : SocketData {
    explicit Marker(int& freed) : freed_(freed) {}
    ~Marker() override { ++freed_; }
    int& freed_;
};

// A listener that logs its events and marks each connection's data slot.
struct LoggingServer {
    LoggingServer()
    {
        server.OnClientConnect = [this](ClientSocket* c) {
            c->SetData(std::make_unique<Marker>(freed));
            log << "connect " + c->RemoteAddress();
        };
        server.OnClientDisconnect = [this](ClientSocket* c) {
            log << QStringLiteral("disconnect connected=%1").arg(c->Connected());
        };
        server.OnClientError = [this](ClientSocket* c, SocketErrorEvent, int& code) {
            log << "error";
            c->Close();
            code = 0;
        };
        server.SetPort(0);
        server.Open();
    }
    quint16 Port() const { return quint16(server.ListeningPort()); }

    ServerSocket server;
    QStringList log;
    int freed = 0;
};
}  // namespace

TEST(ServerSocket, CloseRunsTheDisconnectAtOnceAndTheEntryStaysUntilTheLoopRuns)
{
    LoggingServer s;
    LineClient a(QStringLiteral("127.0.0.7"));
    LineClient b(QStringLiteral("127.0.0.8"));
    // The interface thread meets a connection with its first whole line.
    ASSERT_TRUE(a.Connect(s.Port()));
    ASSERT_TRUE(WaitUntil([&] { return s.server.OpenConnections() == 1; }));
    EXPECT_EQ(s.server.ActiveConnections(), 0);
    a.Send("first");
    ASSERT_TRUE(WaitUntil([&] { return s.server.ActiveConnections() == 1; }));
    ASSERT_TRUE(b.Connect(s.Port()));
    b.Send("first");
    ASSERT_TRUE(WaitUntil([&] { return s.server.ActiveConnections() == 2; }));
    EXPECT_EQ(s.log, (QStringList{"connect 127.0.0.7", "connect 127.0.0.8"}));

    ClientSocket* first = s.server.Connections(0);
    first->Close();
    EXPECT_EQ(s.log.last(), QStringLiteral("disconnect connected=1"));
    EXPECT_EQ(s.freed, 1);
    // Still listed, closed and empty, until the event loop removes it.
    ASSERT_EQ(s.server.ActiveConnections(), 2);
    EXPECT_FALSE(first->Connected());
    EXPECT_EQ(first->Data(), nullptr);
    EXPECT_EQ(first->RemoteAddress(), QString());
    EXPECT_TRUE(a.WaitClosed());
    EXPECT_EQ(s.server.ActiveConnections(), 1);
    EXPECT_EQ(s.server.Connections(0)->RemoteAddress(), QStringLiteral("127.0.0.8"));

    // A stop drops the rest without disconnect events, freeing their data.
    s.log.clear();
    s.server.Close();
    EXPECT_TRUE(s.log.isEmpty());
    EXPECT_EQ(s.freed, 2);
    EXPECT_FALSE(s.server.Active());
    EXPECT_TRUE(b.WaitClosed());
}

// Sends go out from the connection thread; one that fails there reaches the interface
// thread as the connection's error event, and the handler's close as its disconnect.
TEST(ServerSocket, AFailedSendEndsTheConnectionThroughItsErrorEvent)
{
    LoggingServer s;
    LineClient a;
    ASSERT_TRUE(a.Connect(s.Port()));
    a.Send("first");
    ASSERT_TRUE(WaitUntil([&] { return s.server.ActiveConnections() == 1; }));
    // The peer resets the connection; the server learns of it only when it sends.
    linger reset{1, 0};
    setsockopt(int(a.Socket().socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    a.Abort();
    QPointer<ClientSocket> client = s.server.Connections(0);  // the loop frees it once closed
    s.log.clear();
    for (int i = 0; i < 3 && client && client->Connected(); ++i) {
        client->SendText(QByteArray(1000, 'x'));
        WaitUntil([&] { return !client || !client->Connected(); }, 200);
    }
    EXPECT_TRUE(WaitUntil([&] { return !client || !client->Connected(); }));
    // The connection thread may see the reset before the send does: then it is a plain
    // disconnect. Either way the disconnect event runs once, last.
    ASSERT_FALSE(s.log.isEmpty());
    EXPECT_EQ(s.log.last(), QStringLiteral("disconnect connected=1"));
    EXPECT_EQ(s.log.count(QStringLiteral("disconnect connected=1")), 1);
    EXPECT_LE(s.log.size(), 2);
}

TEST(ServerSocket, APortInUseFailsToOpen)
{
    LoggingServer s;
    ServerSocket second;
    second.SetPort(s.Port());
    EXPECT_THROW(second.Open(), ESocketError);
    EXPECT_FALSE(second.Active());
    second.SetPort(70000);
    EXPECT_THROW(second.Open(), ESocketError);
}

TEST(ServerSocket, ListensOnIPv4Only)
{
    LoggingServer s;
    QTcpSocket v6;
    v6.connectToHost(QHostAddress::LocalHostIPv6, s.Port());
    ASSERT_TRUE(WaitUntil([&] { return v6.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(v6.error(), QAbstractSocket::ConnectionRefusedError);
    LineClient v4;
    ASSERT_TRUE(v4.Connect(s.Port()));
    v4.Send("first");
    ASSERT_TRUE(WaitUntil([&] { return s.server.ActiveConnections() == 1; }));
    EXPECT_EQ(s.log, QStringList{"connect 127.0.0.1"});
}

// Who keeps a slot when one address or the whole server is full: connections from one
// address that are not trusted (not logged in) are held to their share, and a full
// server makes room with the oldest untrusted connection; trusted ones always stay, so
// only a server full of them turns the newcomer away. With every address at its share,
// the oldest of them goes.
struct SlotCase {
    const char* name;
    int addresses;  // 127.0.1.1, 127.0.1.2, ... each opening `perAddress` in turn
    int perAddress;
    bool trustFirstOfEach;  // the first connection of each address is marked trusted
    bool trustAll;
    int closedByServer;  // disconnect events the server ran to make room
    int firstClosed;     // the clients closed for it, in connection order
    bool newcomerKept;   // one more from 127.0.2.1 afterwards
};
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class ServerSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(ServerSlots, TheOldestUntrustedMakesRoomAndTrustedOnesStay)
{
    const SlotCase c = GetParam();
    LoggingServer s;
    QList<ClientSocket*> trusted;
    s.server.OnClientConnect = [&](ClientSocket* client) {
        client->SetData(std::make_unique<Marker>(s.freed));
        s.log << "connect " + client->RemoteAddress();
        const bool first = std::none_of(trusted.begin(), trusted.end(),
                                        [&](ClientSocket* t) { return t->RemoteAddress() == client->RemoteAddress(); });
        if (c.trustAll || (c.trustFirstOfEach && first)) {
            client->SetTrusted(true);
            trusted << client;
        }
    };
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    auto connectFrom = [&](const QString& address) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->bind(QHostAddress(address), 0);
        clients.back()->connectToHost(QHostAddress::LocalHost, s.Port());
        clients.back()->write("first\n");  // the interface thread meets it with a line
        auto connects = [&] {
            return std::count_if(s.log.begin(), s.log.end(), [](const QString& e) { return e.startsWith("connect "); });
        };
        const auto before = connects();
        return WaitUntil(
            [&] { return connects() > before || clients.back()->state() == QAbstractSocket::UnconnectedState; });
    };
    for (int a = 1; a <= c.addresses; ++a)
        for (int i = 0; i < c.perAddress; ++i)
            ASSERT_TRUE(connectFrom(QStringLiteral("127.0.1.%1").arg(a))) << a << "/" << i;
    ASSERT_TRUE(connectFrom(QStringLiteral("127.0.2.1")));
    QTcpSocket& newcomer = *clients.back();

    // What the server closed, it closed with its disconnect event and from the oldest on.
    EXPECT_EQ(s.log.filter(QStringLiteral("disconnect connected=1")).size(), c.closedByServer);
    for (int i = 0; i + 1 < int(clients.size()); ++i) {
        const bool closed = i >= c.firstClosed && i < c.firstClosed + c.closedByServer;
        const auto expected = closed ? QAbstractSocket::UnconnectedState : QAbstractSocket::ConnectedState;
        EXPECT_TRUE(WaitUntil([&] { return clients[size_t(i)]->state() == expected; }, 2000)) << "client " << i;
    }
    for (ClientSocket* t : trusted)
        EXPECT_TRUE(t->Connected()) << "a trusted connection was closed";
    if (c.newcomerKept) {
        EXPECT_TRUE(WaitUntil([&] { return s.log.last() == QStringLiteral("connect 127.0.2.1"); }));
        EXPECT_EQ(newcomer.state(), QAbstractSocket::ConnectedState);
    } else {
        EXPECT_TRUE(WaitUntil([&] { return newcomer.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_FALSE(s.log.contains(QStringLiteral("connect 127.0.2.1")));  // no event for the refused one
    }
    int connected = 0;
    for (int k = 0; k < s.server.ActiveConnections(); ++k)
        connected += s.server.Connections(k)->Connected() ? 1 : 0;
    EXPECT_LE(connected, s.server.MaxConnections());
}

INSTANTIATE_TEST_SUITE_P(Table, ServerSlots,
                         ::testing::Values(
                             // 20 from one address: the four oldest go as the last four come.
                             SlotCase{"OneAddressPastItsShare", 1, ServerSocket::kMaxUntrustedPerAddress + 4, false,
                                      false, 4, 0, true},
                             // Sixteen addresses with sixteen each fill the server: the oldest untrusted goes.
                             SlotCase{"FullServerUntrusted", 16, 16, false, false, 1, 0, true},
                             // The same with the first of each address trusted: the oldest untrusted goes, which
                             // is the second connection of the first address.
                             SlotCase{"FullServerSomeTrusted", 16, 16, true, false, 1, 1, true},
                             // Only trusted connections: the newcomer is turned away and nobody else goes.
                             SlotCase{"FullServerAllTrusted", 16, 16, false, true, 0, 0, false}),
                         RowName());
