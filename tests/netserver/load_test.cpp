// Many clients at once over loopback: every reply accounted for, the server's memory
// bounded, and a client that never ends its line closed while the others go on.
#include "netserver/server_fixture.h"
#include "support/raw_connection.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QFile>
#include <QTimer>
#include <cstdio>

#ifndef __has_feature
#define __has_feature(x) 0
#endif

namespace {
constexpr int kClients = 200;
constexpr int kLinesEach = 3;

// A client that only counts what it receives, by kind of line.
struct CountingClient {
    CountingClient(const QString& address, quint16 port)
    {
        socket.bind(QHostAddress(address), 0);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            partial += socket.readAll();
            qsizetype start = 0, lf;
            while ((lf = partial.indexOf('\n', start)) >= 0) {
                const QByteArray line = partial.mid(start, lf - start);
                start = lf + 1;
                if (line + '\n' == UserVariablesLine())
                    ++userVariables;
                else if (line.startsWith("LoggedAs\x01"))
                    loggedAs << line.mid(9);
                else if (line.startsWith("ShowMessageFrom\x01"))
                    ++messages;
                else if (line == "AlreadyConnected" || line == "AcsessDeny")
                    ++refused;
            }
            partial.remove(0, start);
        });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    QTcpSocket socket;
    QByteArray partial;
    int userVariables = 0;
    int messages = 0;
    int refused = 0;
    QList<QByteArray> loggedAs;
};

qint64 ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}
}  // namespace

TEST_F(ServerFixture, TwoHundredClientsAtOnceAndOneThatNeverEndsItsLine)
{
    std::vector<std::unique_ptr<CountingClient>> all;
    for (int i = 0; i < kClients; ++i)
        all.push_back(std::make_unique<CountingClient>(QStringLiteral("127.0.0.%1").arg(i + 2), port));
    ASSERT_TRUE(WaitUntil([&] { return Connected() == kClients; }, 60000));
    const qint64 residentBefore = ResidentKiB();
    // What the server holds per connection: unended lines and unsent replies.
    qint64 peakHeld = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        qint64 held = server.NetServer.PendingTotal();
        for (int i = 0; i < server.NetServer.ActiveConnections(); ++i) {
            const auto* session = static_cast<TClientSession*>(server.NetServer.Connections(i)->Data());
            held += session ? session->LineBuffer.size() : 0;
        }
        peakHeld = std::max(peakHeld, held);
    });
    sampler.start(2);

    // Everybody logs in at once, as one of three names, each from its own address.
    auto nameOf = [](int i) { return "Client_" + QByteArray::number(i % 3 + 1); };
    for (int i = 0; i < kClients; ++i) {
        const QByteArray n = QByteArray::number(i % 3 + 1);
        all[size_t(i)]->socket.write(Wire("login|Client_" + n + "|Zt_" + n));
    }
    ASSERT_TRUE(WaitUntil(
        [&] { return std::all_of(all.begin(), all.end(), [](auto& c) { return c->userVariables == kClients; }); },
        120000));
    for (int i = 0; i < kClients; ++i) {
        EXPECT_EQ(all[size_t(i)]->loggedAs, QList<QByteArray>{nameOf(i)}) << i;
        EXPECT_EQ(all[size_t(i)]->refused, 0) << i;
    }
    EXPECT_EQ(ActiveNames(), (QStringList{"Client_1", "Client_2", "Client_3"}));

    // Then everybody sends its lines at once, while one more connection streams bytes
    // without an LF past the line limit.
    CountingClient flooder(QStringLiteral("127.0.0.250"), port);
    ASSERT_TRUE(WaitUntil([&] { return Connected() == kClients + 1; }));
    for (auto& client : all) {
        client->socket.write(Wire("ClientAction|1|2|3|a|b|c"));
        client->socket.write(Wire("ExecCommand|2"));
        client->socket.write(Wire("SendMessageTo|Client_1|hi"));
    }
    const QByteArray chunk(4096, 'z');
    for (qsizetype sent = 0; sent <= kMaxLineLength; sent += chunk.size()) {
        flooder.socket.write(chunk);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(WaitUntil([&] { return flooder.socket.state() == QAbstractSocket::UnconnectedState; }, 120000));

    const int expected = kClients + kClients * kLinesEach;
    ASSERT_TRUE(WaitUntil(
        [&] { return std::all_of(all.begin(), all.end(), [&](auto& c) { return c->userVariables == expected; }); },
        120000))
        << all.front()->userVariables;
    // Every Client_1 connection hears from every other sender.
    for (int i = 0; i < kClients; ++i)
        EXPECT_EQ(all[size_t(i)]->messages, i % 3 == 0 ? kClients - 1 : 0) << i;
    EXPECT_EQ(server.ClientActions.size(), 3);
    EXPECT_EQ(Connected(), kClients);
    EXPECT_EQ(shell.beeps, 0);  // the flooder never sent a whole line: only its thread knew it

    // Bounded: a few hundred connections and 60 MB of replies leave no large trace.
    const qint64 growthKiB = ResidentKiB() - residentBefore;
    std::printf(
        "load: %d clients, %d user-variables lines each, peak held by the server %lld KiB, "
        "resident growth %lld KiB\n",
        kClients, expected, static_cast<long long>(peakHeld / 1024), static_cast<long long>(growthKiB));
    // Each connection holds at most one line and a bounded backlog.
    EXPECT_LT(peakHeld, (kClients + 1) * (kMaxLineLength + ServerSocket::kSendBacklogLimit));
#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
    EXPECT_LT(growthKiB, 128 * 1024);  // the sanitizer's quarantine keeps freed memory resident
#endif
    for (int i = 0; i < server.NetServer.ActiveConnections(); ++i) {
        const auto* session = static_cast<TClientSession*>(server.NetServer.Connections(i)->Data());
        EXPECT_TRUE(!session || session->LineBuffer.isEmpty());
    }

    server.NetServer.Close();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return std::all_of(all.begin(), all.end(),
                               [](auto& c) { return c->socket.state() == QAbstractSocket::UnconnectedState; });
        },
        60000));
    EXPECT_EQ(server.NetServer.ActiveConnections(), 0);
    EXPECT_EQ(shell.beeps, 0);
}

TEST_F(ServerFixture, SilentConnectionsCannotMakeTheServerHoldMoreThanItsBudget)
{
    constexpr int kSilent = 300;
    constexpr int kLines = 3000;
    // Logged in, so that its lines are not held to the rate of a stranger's.
    CountingClient reader(QStringLiteral("127.0.0.2"), port);
    reader.socket.write(Wire("login|Client_1|Zt_1"));
    ASSERT_TRUE(WaitUntil([&] { return reader.userVariables == 1; }));
    std::vector<std::unique_ptr<RawConnection>> silent;
    for (int i = 0; i < kSilent; ++i) {
        // Each address within its share of the slots; a small receive buffer, so the
        // replies pile up on the server rather than in the kernel.
        const int from = i / ServerSocket::kMaxUntrustedPerAddress;
        silent.push_back(std::make_unique<RawConnection>(port, QStringLiteral("127.0.4.%1").arg(from + 1), 4096));
        QCoreApplication::processEvents();
    }
    // Past the cap the oldest of them make room.
    ASSERT_TRUE(WaitUntil([&] { return Connected() == server.NetServer.MaxConnections(); }, 30000));
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(Connected(), server.NetServer.MaxConnections());
    const qint64 idleKiB = ResidentKiB();

    qint64 peakKiB = idleKiB;
    qint64 peakPending = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        peakKiB = std::max(peakKiB, ResidentKiB());
        peakPending = std::max(peakPending, server.NetServer.PendingTotal());
    });
    sampler.start(5);
    // Empty lines: each one sends the user-variables line to every connection.
    for (int sent = 0; sent < kLines; sent += 50) {
        reader.socket.write(QByteArray(50, '\n'));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(WaitUntil([&] { return reader.userVariables == 1 + kLines; }, 120000)) << reader.userVariables;
    sampler.stop();
    EXPECT_EQ(reader.socket.state(), QAbstractSocket::ConnectedState);
    std::printf("silent connections: %d, left open %d, peak unsent %lld KiB, resident idle %lld KiB, peak %lld KiB\n",
                kSilent, Connected() - 1, static_cast<long long>(peakPending / 1024), static_cast<long long>(idleKiB),
                static_cast<long long>(peakKiB));
    EXPECT_LE(peakPending, ServerSocket::kSendBudget);
#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
    EXPECT_LT(peakKiB - idleKiB, 100 * 1024);
#endif
}
