// Anyone on the LAN may open connections and reopen each one as soon as the server
// drops it. The registered clients must not notice: their messages still arrive within
// a second, a registered client still logs in from a fresh address, and the interface
// thread goes on turning. Real sockets on loopback; 127.0.x.y stand for machines.
#include "netserver/server_fixture.h"
#include "support/churner.h"
#include "support/loop_watch.h"
#include "support/named_rows.h"
#include "support/raw_connection.h"

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <cstdio>
#include <filesystem>

#ifndef __has_feature
#define __has_feature(x) 0
#endif

namespace {

struct ChurnCase {
    const char* name;
    int addresses;  // 127.0.7.1 ...
    int perAddress;
};
void PrintTo(const ChurnCase& c, std::ostream* os) { *os << c.name; }

class Churn : public ServerFixture, public ::testing::WithParamInterface<ChurnCase> {
protected:
    // A client from `address` that has logged in as Client_<n>.
    std::unique_ptr<LineClient> LoggedIn(const QString& address, int n)
    {
        auto client = std::make_unique<LineClient>(address);
        if (!client->Connect(port) || !client->LogIn(n, 2000))
            return nullptr;
        return client;
    }
};
}  // namespace

TEST_P(Churn, RelaysLoginsAndTheLoopGoOnThroughIt)
{
    const ChurnCase c = GetParam();
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
    if (c.addresses > 1)
        GTEST_SKIP() << "the sanitizer build accepts too slowly for a fresh login to pass 1,600 queued ones in time";
#endif
    auto sender = LoggedIn(QStringLiteral("127.0.0.6"), 1);
    auto receiver = LoggedIn(QStringLiteral("127.0.0.7"), 2);
    ASSERT_TRUE(sender && receiver);

    QStringList addresses;
    for (int a = 1; a <= c.addresses; ++a)
        addresses << QStringLiteral("127.0.7.%1").arg(a);
    Churner churn(port, addresses, c.perAddress);
    ASSERT_TRUE(WaitUntil([&] { return churn.Opened() > 2 * c.addresses * c.perAddress; }, 5000));

    // Gross bounds only, as other tests run beside this one: the figures on a quiet
    // machine are the churn benchmark's (a relay and a login well within a second).
    constexpr int kLateMillis = 3000;
    LoopWatch watch;
    int late = 0;
    int loginsIn = 0;
    qint64 slowestRelay = 0;
    qint64 slowestLogin = 0;
    constexpr int kRounds = 20;
    QElapsedTimer run;  // a server that cannot keep up must not hold the test for long
    run.start();
    int rounds = 0;
    for (int i = 0; i < kRounds && run.elapsed() < 30000; ++i, ++rounds) {
        // A relay between the two logged-in clients, 10 a second.
        const QByteArray text = "note " + QByteArray::number(i);
        QElapsedTimer relay;
        relay.start();
        sender->Send("SendMessageTo|Client_2|" + text);
        if (!receiver->WaitForLine("ShowMessageFrom|Client_1|" + QString::fromLatin1(text), kLateMillis))
            ++late;
        slowestRelay = std::max(slowestRelay, relay.elapsed());
        // Every other round a registered client logs in from a fresh address.
        if (i % 2 == 0) {
            QElapsedTimer login;
            login.start();
            LineClient fresh(QStringLiteral("127.0.8.%1").arg(i + 1));
            fresh.Socket().connectToHost(QHostAddress::LocalHost, port);
            if (WaitUntil([&] { return fresh.Socket().state() == QAbstractSocket::ConnectedState; }, kLateMillis)) {
                fresh.Send("login|Client_3|Zt_3");
                if (fresh.WaitForLine(QStringLiteral("LoggedAs|Client_3"), kLateMillis))
                    ++loginsIn;
            }
            slowestLogin = std::max(slowestLogin, login.elapsed());
        }
        WaitUntil([&] { return relay.elapsed() >= 100; }, 100);
    }
    std::printf("churn: slowest relay %lld ms, slowest fresh login %lld ms, loop late by %lld ms at worst\n",
                static_cast<long long>(slowestRelay), static_cast<long long>(slowestLogin),
                static_cast<long long>(watch.WorstDelayMillis()));
    EXPECT_EQ(rounds, kRounds);
    EXPECT_EQ(late, 0) << "of " << rounds;
    EXPECT_GE(loginsIn, kRounds / 2 - 1);
    EXPECT_LT(watch.WorstDelayMillis(), kLateMillis);
    EXPECT_EQ(sender->Socket().state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(receiver->Socket().state(), QAbstractSocket::ConnectedState);
}

INSTANTIATE_TEST_SUITE_P(Table, Churn,
                         ::testing::Values(ChurnCase{"ThreeHundredFromOneAddress", 1, 300},
                                           ChurnCase{"SixteenFromEachOf120Addresses", 120, 16}),
                         RowName());

// Four wrong passwords and a right login, again and again from one address: the right
// logins do not start the count afresh, so after the first five failures the guesses
// come at about one a second.
TEST_F(ServerFixture, ARightLoginDoesNotResetTheGuessingLimit)
{
    QElapsedTimer run;
    run.start();
    int wrong = 0;
    int wrongAfterFive = 0;
    QElapsedTimer sinceFifth;
    while (run.elapsed() < 5000) {
        LineClient guesser(QStringLiteral("127.0.0.9"));
        ASSERT_TRUE(guesser.Connect(port));
        for (int i = 0; i < 4 && run.elapsed() < 5000; ++i) {
            guesser.Send("login|Client_1|guess");
            if (!guesser.WaitForLine(QStringLiteral("AcsessDeny"), 3000))
                break;
            if (++wrong == 5)
                sinceFifth.start();
            else if (wrong > 5)
                ++wrongAfterFive;
        }
        guesser.Send("login|Client_1|Zt_1");
        guesser.WaitForLine(QStringLiteral("LoggedAs|Client_1"), 3000);
    }
    ASSERT_GE(wrong, 5);
    // About one attempt a second, four of every five of them wrong; one more for slack.
    EXPECT_LE(wrongAfterFive, sinceFifth.elapsed() / 1000 + 1) << wrong << " wrong in 5 s";
}

// Out of descriptors: the server cannot accept, so it makes room as a full server would
// (a connection that has not logged in goes) and tries again shortly; a registered
// client queued behind a flood still gets in. The process's descriptor limit is set just
// above what is open, after the clients' own sockets are made.
TEST_F(ServerFixture, OutOfDescriptorsTheServerMakesRoomAndGoesOn)
{
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers' own memory checks need descriptors of their own";
#endif
    constexpr int kFlood = 20;
    std::vector<int> flood;
    for (int i = 0; i < kFlood; ++i)
        flood.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    const int good = ::socket(AF_INET, SOCK_STREAM, 0);
    rlimit before{};
    ::getrlimit(RLIMIT_NOFILE, &before);
    int open = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        open += entry.is_symlink() ? 1 : 0;
    rlimit low = before;
    low.rlim_cur = rlim_t(open + 4);  // room for a few accepted connections only
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &before); });

    for (int i = 0; i < kFlood; ++i)
        ConnectFrom(flood[size_t(i)], QStringLiteral("127.0.3.1"), port);
    WaitUntil([] { return false; }, 300);
    ConnectFrom(good, QStringLiteral("127.0.3.2"), port);
    const QByteArray login = Wire("login|Client_1|Zt_1");
    ASSERT_EQ(::send(good, login.constData(), size_t(login.size()), MSG_NOSIGNAL), login.size());
    timeval timeout{0, 20 * 1000};
    ::setsockopt(good, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    QByteArray got;
    EXPECT_TRUE(WaitUntil(
        [&] {
            char bytes[4096];
            const ssize_t n = ::recv(good, bytes, sizeof bytes, 0);
            if (n > 0)
                got.append(bytes, n);
            return got.contains("LoggedAs");
        },
        8000));
    ::close(good);
    for (int fd : flood)
        ::close(fd);
}
