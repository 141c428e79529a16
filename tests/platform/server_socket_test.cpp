#include "platform/server_socket.h"
#include "support/line_client.h"
#include "support/recorders.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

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
    ASSERT_TRUE(a.Connect(s.Port()));
    ASSERT_TRUE(WaitUntil([&] { return s.server.ActiveConnections() == 1; }));
    ASSERT_TRUE(b.Connect(s.Port()));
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

TEST(ServerSocket, AFailedSendRunsErrorAndDisconnectInsideTheSend)
{
    LoggingServer s;
    LineClient a;
    ASSERT_TRUE(a.Connect(s.Port()));
    ASSERT_TRUE(WaitUntil([&] { return s.server.ActiveConnections() == 1; }));
    // The peer resets the connection; the server learns of it only when it sends.
    linger reset{1, 0};
    setsockopt(int(a.Socket().socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    a.Abort();
    ClientSocket* client = s.server.Connections(0);
    s.log.clear();
    for (int i = 0; i < 3 && client->Connected(); ++i)
        client->SendText(QByteArray(1000, 'x'));
    EXPECT_EQ(s.log, (QStringList{"error", "disconnect connected=1"}));
    EXPECT_FALSE(client->Connected());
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
    ASSERT_TRUE(WaitUntil([&] { return s.server.ActiveConnections() == 1; }));
    EXPECT_EQ(s.log, QStringList{"connect 127.0.0.1"});
}

TEST(ServerSocket, TheConnectionPastTheCapIsClosedAtOnce)
{
    LoggingServer s;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    auto connectOne = [&] {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QHostAddress::LocalHost, s.Port());
    };
    for (int i = 0; i < ServerSocket::kMaxConnections; ++i)
        connectOne();
    ASSERT_TRUE(WaitUntil([&] { return s.server.ActiveConnections() == ServerSocket::kMaxConnections; }, 30000));

    connectOne();
    QTcpSocket& extra = *clients.back();
    EXPECT_TRUE(WaitUntil([&] { return extra.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(s.server.ActiveConnections(), ServerSocket::kMaxConnections);
    EXPECT_EQ(s.log.size(), ServerSocket::kMaxConnections);  // no event for the refused one

    // A place that frees up takes the next connection again.
    clients.front()->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return s.log.last() == QStringLiteral("disconnect connected=1"); }));
    connectOne();
    EXPECT_TRUE(WaitUntil([&] { return s.log.last().startsWith(QStringLiteral("connect")); }));
    EXPECT_EQ(clients.back()->state(), QAbstractSocket::ConnectedState);
}
