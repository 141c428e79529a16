// The listener against careless and hostile clients on real TCP: idle and trickling
// connections, oversized and endless request heads, more connections than it takes.
#include "platform/http_listener.h"
#include "support/event_wait.h"
#include "support/named_rows.h"
#include "support/raw_http.h"
#include "web/web_access_rule.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TARQUELL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARQUELL_ASAN 1
#endif
#endif

namespace {

// The sanitizer's allocator holds freed memory back on purpose, so what the process
// gives back can only be seen with the system's own.
#ifdef TARQUELL_ASAN
constexpr bool kFreedMemoryIsReturned = false;
#else
constexpr bool kFreedMemoryIsReturned = true;
#endif

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kGood = "GET /manage HTTP/1.1\r\nAuthorization: Basic dXNlcjox\r\n\r\n";  // user:1
const std::string kBad = "GET /manage HTTP/1.1\r\nAuthorization: Basic dXNlcjoy\r\n\r\n";   // user:2

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

long long MillisSince(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

// Waits until the server closes `sock`; how long that took, or -1 if it did not
// within `limitMillis`.
long long MillisUntilClosed(int sock, int limitMillis)
{
    const auto start = Clock::now();
    char buffer[256];
    while (MillisSince(start) < limitMillis) {
        pollfd fd{sock, POLLIN, 0};
        if (::poll(&fd, 1, 50) > 0 && ::recv(sock, buffer, sizeof buffer, MSG_DONTWAIT) <= 0)
            return MillisSince(start);
    }
    return -1;
}

// Clients that start a request and then send one more byte of it every few hundred
// milliseconds, never finishing the head.
class Tricklers {
public:
    Tricklers(int port, int count)
    {
        for (int i = 0; i < count; ++i) {
            const int sock = ConnectIdle(port);
            if (sock >= 0 && ::send(sock, "GET / HTTP/1.1\r\nX-Slow: ", 24, MSG_NOSIGNAL) == 24)
                socks_.push_back(sock);
        }
        thread_ = std::thread([this] {
            while (!stop_) {
                for (int sock : socks_)
                    ::send(sock, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(milliseconds(300));
            }
        });
    }
    ~Tricklers()
    {
        stop_ = true;
        thread_.join();
        for (int sock : socks_)
            ::close(sock);
    }
    size_t Count() const { return socks_.size(); }
    int First() const { return socks_.front(); }

private:
    std::vector<int> socks_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class HostileClients : public ::testing::Test {
protected:
    void SetUp() override { StartListener(); }

    void StartListener()
    {
        ASSERT_TRUE(listener.Start(0, [this](const HttpRequest& r) { return rule.Answer(r); }));
        port = listener.Port();
    }

    std::vector<int> OpenIdle(int count)
    {
        std::vector<int> socks;
        for (int i = 0; i < count; ++i) {
            const int sock = ConnectIdle(port);
            EXPECT_GE(sock, 0) << "idle connection " << i;
            if (sock >= 0)
                socks.push_back(sock);
        }
        return socks;
    }

    static void CloseAll(const std::vector<int>& socks)
    {
        for (int sock : socks)
            ::close(sock);
    }

    // Status and time of one exchange.
    std::pair<int, long long> TimedExchange(const std::string& request)
    {
        const auto start = Clock::now();
        const int status = StatusOf(RawExchange(port, request));
        return {status, MillisSince(start)};
    }

    WebAccessRule rule{{"user", "1"}, {"admin", "2"}};
    HttpListener listener;
    int port = 0;
};

}  // namespace

TEST_F(HostileClients, GoodClientsAreServedPromptlyBesideIdleAndTricklingOnes)
{
    const std::vector<int> idle = OpenIdle(500);
    Tricklers tricklers(port, 64);
    ASSERT_EQ(tricklers.Count(), 64u);
    // Answered only once the listener has taken up every connection queued before it.
    ASSERT_EQ(StatusOf(RawExchange(port, kGood)), 200);

    // Each answer well inside the idle time limit that a lock-out would wait for; the
    // usual one within 100 ms (the median, so that one hiccup of a busy machine does
    // not count).
    std::vector<long long> goodMillis, badMillis;
    for (int round = 0; round < 5; ++round) {
        const auto [good, goodTime] = TimedExchange(kGood);
        EXPECT_EQ(good, 200);
        goodMillis.push_back(goodTime);
        const auto [bad, badTime] = TimedExchange(kBad);
        EXPECT_EQ(bad, 401);
        badMillis.push_back(badTime);
    }
    for (std::vector<long long>* times : {&goodMillis, &badMillis}) {
        std::sort(times->begin(), times->end());
        EXPECT_LT(times->back(), HttpListenerTimeouts::kReadGapMillis / 2);
        EXPECT_LT((*times)[times->size() / 2], 100);
    }
    CloseAll(idle);
}

TEST_F(HostileClients, ClosesConnectionsThatDoNotSendTheirHeadInTime)
{
    const int idle = ConnectIdle(port);
    Tricklers trickler(port, 1);
    // An idle client is let go after the gap limit, a trickling one at the request limit.
    const long long idleMillis = MillisUntilClosed(idle, 8000);
    EXPECT_GE(idleMillis, HttpListenerTimeouts::kReadGapMillis - 200);
    EXPECT_LE(idleMillis, HttpListenerTimeouts::kReadGapMillis + 1500);
    const long long trickleMillis = MillisUntilClosed(trickler.First(), 8000) + idleMillis;
    EXPECT_GE(trickleMillis, HttpListenerTimeouts::kRequestMillis - 200);
    EXPECT_LE(trickleMillis, HttpListenerTimeouts::kRequestMillis + 1500);
    ::close(idle);
}

TEST_F(HostileClients, HeadsOverTheCapAreRefused)
{
    const size_t cap = HttpListener::kMaxHeadBytes;
    const std::string start = "GET /manage HTTP/1.1\r\nAuthorization: Basic dXNlcjox\r\n";
    auto headOf = [&](size_t size) {  // a whole head of exactly `size` bytes, filler lines included
        std::string head = start;
        while (head.size() + 2 < size) {
            const size_t line = std::min<size_t>(size - head.size() - 2, 100);
            head += line < 8 ? std::string(line, ' ') : "X-Fill: " + std::string(line - 10, 'a') + "\r\n";
        }
        return head + "\r\n";
    };
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"head just under the cap", headOf(cap - 200), 200},
        {"many short lines past the cap", headOf(cap + 1000), 431},
        {"one header line past the cap", start + "X-Long: " + std::string(cap, 'a') + "\r\n\r\n", 431},
        {"request line past the cap", "GET /" + std::string(cap, 'a') + " HTTP/1.1\r\n\r\n", 431},
        {"not HTTP", "HELLO\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        const std::string answer = RawExchange(port, c.request);
        EXPECT_EQ(StatusOf(answer), c.status) << c.what << "\n" << answer.substr(0, 200);
        EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << c.what;
    }
}

// A client that sends header lines without end is answered and cut off once the cap is
// read, long before the request time limit; memory stays near idle throughout, and the
// listener stops and starts again afterwards.
TEST_F(HostileClients, EndlessHeaderLinesAreCutOffWithBoundedMemory)
{
    const long idleBytes = ResidentBytes();
    for (int client = 0; client < 20; ++client) {
        const int sock = ConnectIdle(port);
        ASSERT_GE(sock, 0);
        const auto start = Clock::now();
        std::thread sender([sock] {
            std::string lines;
            while (lines.size() < 16384)
                lines += "X-Again: " + std::string(40, 'a') + "\r\n";
            const std::string first = "GET / HTTP/1.1\r\n" + lines;
            if (::send(sock, first.data(), first.size(), MSG_NOSIGNAL) <= 0)
                return;
            while (::send(sock, lines.data(), lines.size(), MSG_NOSIGNAL) > 0) {
            }
        });
        std::string answer;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(sock, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, size_t(n));
        ::shutdown(sock, SHUT_RDWR);  // ends the sender should the listener not have
        sender.join();
        ::close(sock);
        EXPECT_EQ(StatusOf(answer), 431) << "client " << client;
        EXPECT_LT(MillisSince(start), HttpListenerTimeouts::kRequestMillis - 2000) << "client " << client;
        EXPECT_LT(ResidentBytes() - idleBytes, 50L << 20) << "client " << client;
    }

    listener.Stop();
    EXPECT_FALSE(listener.IsRunning());
    StartListener();
    EXPECT_EQ(StatusOf(RawExchange(port, kGood)), 200);
}

// A full listener takes a new connection in place of the oldest one that has not sent
// its head: the newcomer is answered, the oldest idle one closed.
TEST_F(HostileClients, AFullListenerMakesRoomWithTheOldestUnfinishedConnection)
{
    std::vector<int> idle = OpenIdle(HttpListener::kMaxConnections);
    ASSERT_TRUE(WaitUntil([&] { return listener.OpenConnections() == int(idle.size()); }))
        << listener.OpenConnections() << " of " << idle.size() << " taken up by the listener";
    EXPECT_EQ(StatusOf(RawExchange(port, kGood)), 200);
    EXPECT_GE(MillisUntilClosed(idle.front(), 1000), 0);
    // The newest idle ones keep their slots.
    pollfd newest{idle.back(), POLLIN, 0};
    EXPECT_EQ(::poll(&newest, 1, 0), 0);
    CloseAll(idle);
}

// Many clients each holding most of a head the listener must keep: once they are gone
// the memory they took is given back.
TEST_F(HostileClients, MemoryReturnsToIdleAfterLargeUnfinishedHeads)
{
    const long idleBytes = ResidentBytes();
    const std::string partial = "GET / HTTP/1.1\r\nX-Big: " + std::string(HttpListener::kMaxHeadBytes - 1000, 'a');
    std::vector<int> clients = OpenIdle(500);
    for (int sock : clients)
        ASSERT_EQ(::send(sock, partial.data(), partial.size(), MSG_NOSIGNAL), ssize_t(partial.size()));
    // The listener holds the heads once it has read them.
    WaitUntil([&] { return ResidentBytes() - idleBytes > 20L << 20; });
    const long heldBytes = ResidentBytes();
    CloseAll(clients);
    ASSERT_TRUE(WaitUntil([&] { return listener.OpenConnections() == 0; }));
    ASSERT_EQ(StatusOf(RawExchange(port, kGood)), 200);
    EXPECT_GT(heldBytes - idleBytes, 20L << 20);  // the heads were really held
    if (kFreedMemoryIsReturned) {
        EXPECT_LT(ResidentBytes() - idleBytes, 10L << 20);
    }
}

namespace {
// Many connections that hold a slot without finishing a request: idle ones, or ones
// that send a byte of an endless head every 300 ms; with `reopen`, each one the
// listener closes is opened again at once (up to 500 a second, more than twice what a
// lock-out took), so the crowd never thins out.
class Crowd {
public:
    Crowd(int port, int count, bool trickle, bool reopen) : port_(port), trickle_(trickle), reopen_(reopen)
    {
        for (int i = 0; i < count; ++i)
            if (const int sock = Open(); sock >= 0)
                socks_.push_back(sock);
        thread_ = std::thread([this] { Run(); });
    }
    ~Crowd()
    {
        stop_ = true;
        thread_.join();
        for (int sock : socks_)
            if (sock >= 0)
                ::close(sock);
    }
    size_t Count() const { return socks_.size(); }
    int Reopened() const { return reopened_; }

private:
    int Open() const
    {
        const int sock = ConnectIdle(port_);
        if (sock >= 0 && trickle_)
            ::send(sock, "GET / HTTP/1.1\r\nX-Slow: ", 24, MSG_NOSIGNAL);
        return sock;
    }

    void Run()
    {
        auto lastTrickle = Clock::now();
        std::vector<pollfd> fds;
        while (!stop_) {
            fds.clear();
            for (int sock : socks_)
                fds.push_back(pollfd{sock, POLLIN, 0});
            ::poll(fds.data(), fds.size(), 20);
            char buffer[256];
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ||
                    ::recv(fds[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0)
                    continue;
                ::close(socks_[i]);
                socks_[i] = -1;
                owed_ += reopen_ ? 1 : 0;
            }
            std::erase(socks_, -1);
            for (int n = 0; owed_ > 0 && n < kReopenEachTurn && !stop_; ++n, --owed_)
                if (const int sock = Open(); sock >= 0) {
                    socks_.push_back(sock);
                    ++reopened_;
                }
            if (trickle_ && MillisSince(lastTrickle) >= 300) {
                lastTrickle = Clock::now();
                for (int sock : socks_)
                    ::send(sock, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
    }

    static constexpr int kReopenEachTurn = 10;  // turns of about 20 ms
    int port_;
    bool trickle_;
    bool reopen_;
    int owed_ = 0;
    std::vector<int> socks_;
    std::atomic<bool> stop_{false};
    std::atomic<int> reopened_{0};
    std::thread thread_;
};

struct CrowdCase {
    const char* name;
    int count;
    bool trickle;
    bool reopen;
};
void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }

class CrowdedListener : public HostileClients, public ::testing::WithParamInterface<CrowdCase> {
protected:
    // Thousands of connections on both ends of loopback in this one process.
    static void SetUpTestSuite()
    {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 8192) {
            limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 8192);
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
};
}  // namespace

// A good client sending a request every 50 ms gets nearly every answer within a second,
// however the crowd beside it holds the slots.
TEST_P(CrowdedListener, GoodRequestsAreAnsweredWithinASecond)
{
    const CrowdCase c = GetParam();
    Crowd crowd(port, c.count, c.trickle, c.reopen);
    ASSERT_GE(crowd.Count(), size_t(c.count * 9 / 10));
    constexpr int kRequests = 100;
    int prompt = 0;
    long long slowest = 0;
    for (int i = 0; i < kRequests; ++i) {
        const auto [status, millis] = TimedExchange(kGood);
        prompt += status == 200 && millis < 1000 ? 1 : 0;
        slowest = std::max(slowest, millis);
        std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_GE(prompt, kRequests * 99 / 100) << "slowest " << slowest << " ms";
    if (c.reopen) {
        EXPECT_GT(crowd.Reopened(), 0);  // the listener really was full and made room
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CrowdedListener,
                         ::testing::Values(CrowdCase{"SlowConnectionsReopenedAsTheyDrop", 1000, true, true},
                                           CrowdCase{"IdleConnectionsTwiceTheCap", 2000, false, false},
                                           CrowdCase{"SlowHeadsPastTheCap", 1200, true, false}),
                         RowName());
