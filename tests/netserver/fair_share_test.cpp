// Nobody on the network can lock the registered clients out or hold the interface
// thread: connections that have not logged in get a share of the slots per address and
// make room when the server is full, their lines are held to a rate, a flood of lines is
// handled a few at a time between other events, and failed logins from one address
// slow down. Real sockets on loopback; 127.0.x.y stand for different machines.
#include "netserver/peer_limits.h"
#include "netserver/server_fixture.h"
#include "platform/guess_limit.h"
#include "platform/monotonic_clock.h"
#include "support/loop_watch.h"
#include "support/named_rows.h"
#include "support/raw_connection.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>

namespace {

// A clock that runs `factor` times faster than the real one.
class FastClock {
public:
    explicit FastClock(qint64 factor)
    {
        real_.start();
        previous_ = SetMonotonicClock([this, factor] { return real_.elapsed() * factor; });
    }
    ~FastClock() { SetMonotonicClock(previous_); }
    qint64 Now() const { return MonotonicMillis(); }

private:
    QElapsedTimer real_;
    MonotonicClock previous_;
};

class FairShare : public ServerFixture {
protected:
    int ConnectedFrom(const QString& address) const { return server.NetServer.OpenConnectionsFrom(address); }
};

struct CrowdCase {
    const char* name;
    int addresses;  // 127.0.5.1 ... opening their connections one after another
    int perAddress;
    bool loggedInFirst;  // a registered client logged in before the crowd came
};
void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }

class Crowd : public FairShare, public ::testing::WithParamInterface<CrowdCase> {};
}  // namespace

TEST_P(Crowd, ARegisteredClientStillLogsInAndNoLoggedInOneIsClosed)
{
    const CrowdCase c = GetParam();
    LineClient* early = c.loggedInFirst ? &LogIn(QStringLiteral("127.0.0.4"), 2) : nullptr;
    std::vector<std::unique_ptr<LineClient>> crowd;
    for (int a = 1; a <= c.addresses; ++a)
        for (int i = 0; i < c.perAddress; ++i) {
            crowd.push_back(std::make_unique<LineClient>(QStringLiteral("127.0.5.%1").arg(a)));
            ASSERT_TRUE(crowd.back()->Connect(port)) << a << "/" << i;
        }

    LineClient late(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(late.Connect(port));
    late.Send("login|Client_1|Zt_1");
    EXPECT_TRUE(late.WaitForLine(QStringLiteral("LoggedAs|Client_1"), 1000));

    for (int a = 1; a <= c.addresses; ++a)
        EXPECT_LE(ConnectedFrom(QStringLiteral("127.0.5.%1").arg(a)), ServerSocket::kMaxUntrustedPerAddress);
    EXPECT_LE(Connected(), server.NetServer.MaxConnections());
    if (early) {
        EXPECT_EQ(early->Socket().state(), QAbstractSocket::ConnectedState);
        late.Send("SendMessageTo|Client_2|still there?");
        EXPECT_TRUE(early->WaitForLine(QStringLiteral("ShowMessageFrom|Client_1|still there?")));
    }
    // The newest of the crowd are the ones kept.
    EXPECT_EQ(crowd.back()->Socket().state(), QAbstractSocket::ConnectedState);
}

INSTANTIATE_TEST_SUITE_P(Table, Crowd,
                         ::testing::Values(CrowdCase{"FullServerFromOneAddress", 1, 256, false},
                                           CrowdCase{"MoreThanFullFromOneAddress", 1, 300, false},
                                           CrowdCase{"FullServerFromManyAddresses", 17, 16, true}),
                         RowName());

namespace {
struct FloodCase {
    const char* name;
    bool flooderLogsIn;
};
void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

class Flood : public FairShare, public ::testing::WithParamInterface<FloodCase> {};
}  // namespace

// Every empty line sends the user-variables line to every connection; a peer sending
// megabytes of them must neither delay the others' messages nor stall the event loop.
TEST_P(Flood, RelaysArriveWithinASecondAndTheLoopKeepsTurning)
{
    const FloodCase c = GetParam();
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 200; ++i)
        idle.push_back(std::make_unique<RawConnection>(
            port, QStringLiteral("127.0.6.%1").arg(i / ServerSocket::kMaxUntrustedPerAddress + 1)));
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 200; }, 10000));
    LineClient& sender = LogIn(QStringLiteral("127.0.0.6"), 1);
    LineClient& receiver = LogIn(QStringLiteral("127.0.0.7"), 2);
    LineClient& flooder =
        c.flooderLogsIn ? LogIn(QStringLiteral("127.0.0.5"), 3) : Connect(QStringLiteral("127.0.0.5"));

    LoopWatch watch;
    flooder.SendRaw(QByteArray(3 << 20, '\n'));
    qint64 slowest = 0;
    for (int i = 0; i < 25; ++i) {
        const QByteArray text = "note " + QByteArray::number(i);
        QElapsedTimer relay;
        relay.start();
        sender.Send("SendMessageTo|Client_2|" + text);
        ASSERT_TRUE(receiver.WaitForLine("ShowMessageFrom|Client_1|" + QString::fromLatin1(text), 5000)) << i;
        slowest = std::max(slowest, relay.elapsed());
        WaitUntil([] { return false; }, 100);
    }
    EXPECT_LT(slowest, 1000);
    EXPECT_LE(watch.SecondWorstDelayMillis(), 100);
    EXPECT_LT(watch.WorstDelayMillis(), 1000);
    EXPECT_EQ(sender.Socket().state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(receiver.Socket().state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(ActiveNames().size(), c.flooderLogsIn ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Table, Flood,
                         ::testing::Values(FloodCase{"FromAPeerThatNeverLogsIn", false},
                                           FloodCase{"FromALoggedInClient", true}),
                         RowName());

// Each line of a flood is still handled, in order: a logged-in client's thousands of
// lines in one arrival, answered one user-variables line each, and the message after
// them arrives after all of them.
TEST_F(FairShare, EveryLineOfALongArrivalIsAnsweredInOrder)
{
    LineClient& sender = LogIn(QStringLiteral("127.0.0.6"), 1);
    LineClient& receiver = LogIn(QStringLiteral("127.0.0.7"), 2);
    receiver.Drain();
    constexpr int kLines = 5000;
    sender.SendRaw(QByteArray(kLines, '\n') + Wire("SendMessageTo|Client_2|last"));
    const QStringList got = receiver.Receive(kLines + 2, 30000);
    ASSERT_EQ(got.size(), kLines + 2);
    EXPECT_EQ(got.count(QStringLiteral("<UV>")), kLines + 1);
    EXPECT_EQ(got.at(kLines), QStringLiteral("ShowMessageFrom|Client_1|last"));
}

// A stranger's lines wait beyond the rate; none is lost, and its replies keep their order.
TEST_F(FairShare, AStrangersLinesAreHeldToARate)
{
    FastClock clock(10);  // a second in a tenth
    LineClient& stranger = Connect(QStringLiteral("127.0.0.5"));
    const int lines = 3 * PeerLimits::kLinesPerSecond;
    const qint64 start = clock.Now();
    stranger.SendRaw(QByteArray(lines, '\n') + Wire("login|Client_1|Zt_1"));
    ASSERT_TRUE(stranger.WaitForLine(QStringLiteral("LoggedAs|Client_1"), 10000));
    EXPECT_GE(clock.Now() - start, 2000);  // three seconds' worth, the first at once
    const QStringList rest = stranger.Receive(1);
    EXPECT_EQ(rest, QStringList{QStringLiteral("<UV>")});
}

// Guessing passwords from one address slows down to one a second after five failures,
// while a client at another address gets in at once; the answer stays the same.
TEST_F(FairShare, WrongPasswordsFromOneAddressTakeAMinuteAndOthersGetInAtOnce)
{
    FastClock clock(100);  // a minute in 0.6 s
    LineClient& guesser = Connect(QStringLiteral("127.0.0.2"));
    QByteArray guesses;
    for (int i = 0; i < 100; ++i)
        guesses += Wire("login|Client_1|guess" + QByteArray::number(i));
    const qint64 start = clock.Now();
    guesser.SendRaw(guesses);
    ASSERT_TRUE(guesser.WaitForLine(QStringLiteral("AcsessDeny")));

    LineClient right(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(right.Connect(port));
    QElapsedTimer real;
    real.start();
    right.Send("login|Client_1|Zt_1");
    EXPECT_TRUE(right.WaitForLine(QStringLiteral("LoggedAs|Client_1"), 1000));
    EXPECT_LT(real.elapsed(), 1000);

    int denied = 1;
    while (denied < 100 && guesser.WaitForLine(QStringLiteral("AcsessDeny"), 10000))
        ++denied;
    EXPECT_EQ(denied, 100);
    EXPECT_GE(clock.Now() - start, PeerLimits::kFailureMemoryMillis);
    EXPECT_EQ(guesser.Socket().state(), QAbstractSocket::ConnectedState);
}

// The same on the system's own clock: the sixth and seventh attempts wait their second.
TEST_F(FairShare, FailedLoginsAreSpacedOnTheRealClock)
{
    LineClient& guesser = Connect(QStringLiteral("127.0.0.2"));
    QByteArray guesses;
    for (int i = 0; i < PeerLimits::kFreeFailures + 2; ++i)
        guesses += Wire("login|Client_1|guess" + QByteArray::number(i));
    guesser.SendRaw(guesses);
    for (int i = 0; i < PeerLimits::kFreeFailures; ++i)
        ASSERT_TRUE(guesser.WaitForLine(QStringLiteral("AcsessDeny"))) << i;
    QElapsedTimer real;
    real.start();
    ASSERT_TRUE(guesser.WaitForLine(QStringLiteral("AcsessDeny")));
    ASSERT_TRUE(guesser.WaitForLine(QStringLiteral("AcsessDeny")));
    EXPECT_GE(real.elapsed(), 2 * PeerLimits::kFailureSpacingMillis - 100);
}

// After a minute without a failure an address starts afresh; a success forgets nothing,
// and past the free failures the address's attempts take turns a second apart.
TEST(GuessLimit, FailuresCountOverAMinuteWhateverSucceedsBetween)
{
    GuessLimit limit;
    const std::string a = "10.0.0.1";
    long long now = 1000;
    for (int i = 0; i < GuessLimit::kFreeFailures; ++i) {
        EXPECT_EQ(limit.Reserve(a, now), now) << i;
        limit.Failed(a, now);
    }
    // Two attempts asked for at once go a second apart; another address goes at once.
    EXPECT_EQ(limit.Reserve(a, now), now + GuessLimit::kFailureSpacingMillis);
    EXPECT_EQ(limit.Reserve(a, now), now + 2 * GuessLimit::kFailureSpacingMillis);
    EXPECT_EQ(limit.Reserve("10.0.0.2", now), now);
    // A turn too far away is not taken.
    EXPECT_EQ(limit.Reserve(a, now, 1000), -1);
    now += GuessLimit::kFailureMemoryMillis;
    EXPECT_EQ(limit.Reserve(a, now), now);
    limit.Failed(a, now);
    EXPECT_EQ(limit.Reserve(a, now), now);  // counted afresh: one of five
}
