// The listener with the access rule, over real TCP on 127.0.0.1.
#include "platform/http_listener.h"
#include "support/event_wait.h"
#include "support/raw_http.h"
#include "web/web_access_rule.h"

#include <httplib.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Builds a Basic Authorization value by base64-encoding the whole "login:password" text as given,
// so a password such as "pa:ss" stays after the first colon.
std::string Basic(const char* loginAndPassword)
{
    return "Basic " + QByteArray(loginAndPassword).toBase64().toStdString();
}

// Each header passed in must end with CRLF. The CRLF added here closes the head, so Get("") is a
// request with only the Host line.
std::string Get(const std::string& headers) { return "GET /manage HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n"; }

bool HasChallenge(const std::string& answer)
{
    // Matches the challenge only as a whole header line that begins after a CRLF, so the same text
    // inside another header value does not count.
    return answer.find("\r\nWWW-Authenticate: Basic realm=") != std::string::npos;
}

std::string BodyOf(const std::string& answer)
{
    // With no blank line the whole answer is returned, so a truncated reply fails the empty-body
    // check instead of passing it.
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? answer : answer.substr(end + 4);
}

// Each test gets a fresh listener on a port the system picks, and its handler is the access rule
// with the two pairs below.
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port. Port() then reports the real one, and a value
        // above zero shows that the bind worked.
        ASSERT_TRUE(listener.Start(0, [this](const HttpRequest& r) { return rule.Answer(r); }));
        port = listener.Port();
        ASSERT_GT(port, 0);
    }

    // Declared before the listener, so it is built first and destroyed after it, and it outlives
    // the listener whose handler refers to it through this.
    WebAccessRule rule{{"user", "1"}, {"admin", "pa:ss"}};
    HttpListener listener;
    int port = 0;
};

}  // namespace

TEST_F(ListenerTest, AnswersTheTwoPairsWithAnEmptyOkAndEverythingElseWithAChallenge)
{
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // The HEAD, POST and HTTP/1.0 rows are written by hand because Get only makes GET /manage over
    // HTTP/1.1. The POST body has five bytes to match its Content-Length.
    const Case cases[] = {
        {"user pair", Get("Authorization: " + Basic("user:1") + "\r\n"), 200},
        {"admin pair with a colon in the password", Get("Authorization: " + Basic("admin:pa:ss") + "\r\n"), 200},
        {"HEAD with the user pair", "HEAD / HTTP/1.1\r\nAuthorization: " + Basic("user:1") + "\r\n\r\n", 200},
        {"POST with a body",
         "POST /x HTTP/1.1\r\nAuthorization: " + Basic("user:1") + "\r\nContent-Length: 5\r\n\r\nhello", 200},
        {"HTTP/1.0", "GET / HTTP/1.0\r\nAuthorization: " + Basic("user:1") + "\r\n\r\n", 200},
        {"no credentials", Get(""), 401},
        {"wrong pair", Get("Authorization: " + Basic("user:2") + "\r\n"), 401},
        {"pairs mixed", Get("Authorization: " + Basic("admin:1") + "\r\n"), 401},
        {"other scheme", Get("Authorization: Bearer " + QByteArray("user:1").toBase64().toStdString() + "\r\n"), 401},
        {"malformed base64", Get("Authorization: Basic %%%%\r\n"), 401},
        {"missing colon", Get("Authorization: " + Basic("user1") + "\r\n"), 401},
        {"empty header", Get("Authorization:\r\n"), 401},
        {"PUT with a wrong pair", "PUT / HTTP/1.1\r\nAuthorization: " + Basic("x:y") + "\r\n\r\n", 401},
    };
    for (const Case& c : cases) {
        const std::string answer = RawExchange(port, c.request);
        EXPECT_EQ(StatusOf(answer), c.status) << c.what << "\n" << answer;
        EXPECT_EQ(HasChallenge(answer), c.status == 401) << c.what;
        EXPECT_EQ(BodyOf(answer), "") << c.what;
        // Success or refusal, every answer must say that the server closes the connection after
        // it.
        EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << c.what;
    }
}

TEST_F(ListenerTest, AnswersAStockHttpClient)
{
    // A stock client shows that the replies parse as ordinary HTTP and that its own encoding of a
    // password with a colon is accepted.
    httplib::Client client("127.0.0.1", port);
    client.set_basic_auth("admin", "pa:ss");
    auto ok = client.Get("/manage");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, "");

    httplib::Client stranger("127.0.0.1", port);
    auto refused = stranger.Get("/");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    // The challenge must reach the client byte for byte as the rule's constant.
    EXPECT_EQ(refused->get_header_value("WWW-Authenticate"), WebAccessRule::kChallenge);
}

TEST_F(ListenerTest, SurvivesHostileRequests)
{
    // The explicit length 47 keeps the NUL and the bytes after it, which the C-string constructor
    // would cut off. No row may get 200 or 500; any other status, or none at all, passes.
    const std::string hostile[] = {
        "garbage\r\n\r\n",
        "GET\r\n\r\n",
        "GET / HTTP/1.1\r\nAuthorization: Basic " + std::string(100000, 'A') + "\r\n\r\n",
        "GET /" + std::string(20000, 'x') + " HTTP/1.1\r\n\r\n",
        "GET / HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
        "GET / HTTP/1.1\r\nAuthorization: Basic\r\nAuthorization: " + Basic("user:1") + "\r\n\r\n",
        std::string("GET / HTTP/1.1\r\nAuthorization: Basic dXNl\0cjox\r\n\r\n", 47),
        "GET / HTTP/1.1\r\n",  // never finishes its head
    };
    for (const std::string& request : hostile) {
        const int status = StatusOf(RawExchange(port, request));
        EXPECT_NE(status, 200) << request.substr(0, 60);
        EXPECT_NE(status, 500) << request.substr(0, 60);
    }
    // Still serving.
    EXPECT_EQ(StatusOf(RawExchange(port, Get("Authorization: " + Basic("user:1") + "\r\n"))), 200);
}

TEST(HttpListener, FailsToStartOnATakenPortOrOutsideThePortRange)
{
    HttpListener first;
    // The first listener keeps its port bound, so the second start on that same port must fail. -1
    // and 65536 lie just outside 0 to 65535.
    ASSERT_TRUE(first.Start(0, [](const HttpRequest&) { return HttpReply{}; }));

    HttpListener second;
    for (int port : {first.Port(), -1, 65536}) {
        EXPECT_FALSE(second.Start(port, [](const HttpRequest&) { return HttpReply{}; })) << port;
        // A failed start leaves the listener stopped each time.
        EXPECT_FALSE(second.IsRunning());
    }
    // The second listener's failed attempts must not disturb the first.
    EXPECT_EQ(StatusOf(RawExchange(first.Port(), "GET / HTTP/1.1\r\n\r\n")), 200);
}

TEST(HttpListener, StopsPromptlyWithIdleConnectionsAndStartsAgainOnAnotherPort)
{
    HttpListener listener;
    const auto ok = [](const HttpRequest&) { return HttpReply{}; };
    ASSERT_TRUE(listener.Start(0, ok));
    const int oldPort = listener.Port();

    // Idle clients with their connections open: the stop must not wait for them.
    std::vector<int> idle;
    // Twenty connections that never send anything. Stop must close them rather than wait for their
    // heads.
    for (int i = 0; i < 20; ++i)
        idle.push_back(ConnectIdle(oldPort));
    listener.Stop();
    EXPECT_FALSE(listener.IsRunning());
    EXPECT_EQ(listener.Port(), 0);
    for (int sock : idle) {
        char byte;
        // recv returns 0 on an orderly close or -1 on an error. A connection the server still held
        // would leave recv blocked.
        EXPECT_LE(::recv(sock, &byte, 1, 0), 0);  // dropped by the stop
        ::close(sock);
    }

    int newPort = 0;
    // FreePort only gives a port that was free when asked, and another process may bind it before
    // Start, so up to five tries are made. Each port differs from the old one, so the old port can
    // be checked for silence below.
    for (int attempt = 0; attempt < 5 && !listener.IsRunning(); ++attempt) {  // a parallel test may take it first
        do
            newPort = FreePort();
        while (newPort == oldPort);
        listener.Start(newPort, ok);
    }
    ASSERT_TRUE(listener.IsRunning());
    EXPECT_EQ(StatusOf(RawExchange(newPort, "GET / HTTP/1.1\r\n\r\n")), 200);
    // An empty exchange means that nothing answers on the old port any more.
    EXPECT_EQ(RawExchange(oldPort, "GET / HTTP/1.1\r\n\r\n"), "");

    // The old port is free again for a later start.
    listener.Stop();
    // The stop must have released the old port, so a new start can bind it.
    EXPECT_TRUE(listener.Start(oldPort, ok));
}

TEST(HttpListener, StopRightAfterStartDoesNotHang)
{
    HttpListener listener;
    // A stop that comes right after a start must return every time, and every restart must bind
    // again.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(listener.Start(0, [](const HttpRequest&) { return HttpReply{}; }));
        listener.Stop();
    }
}

// Some hundreds of clients at once, each from an address of its own, good and bad credentials mixed: every answer
// right.
TEST_F(ListenerTest, AnswersEveryRequestOfAConcurrentLoadCorrectly)
{
    constexpr int kClients = 200;
    constexpr int kRequestsEach = 2;
    std::atomic<int> wrong{0};
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int r = 0; r < kRequestsEach; ++r) {
                // Kinds 0 and 1 are the good pairs, 2 is a wrong password and 3 is malformed.
                // Client 3, for example, sends kind 3 and then kind 0.
                const int kind = (c + r) % 4;
                const std::string header = kind == 0   ? Basic("user:1")
                                           : kind == 1 ? Basic("admin:pa:ss")
                                           : kind == 2 ? Basic("user:x")
                                                       : std::string("Basic !!");
                const int expected = kind < 2 ? 200 : 401;
                // Machines of a LAN: none guesses more than the free failures.
                const std::string from = "127.0.1." + std::to_string(c + 1);
                const int status = StatusOf(RawExchange(port, Get("Authorization: " + header + "\r\n"), from.c_str()));
                // A status of 0 is counted as no answer.
                answered += status != 0;
                wrong += status != expected;
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(answered.load(), kClients * kRequestsEach);
    EXPECT_EQ(wrong.load(), 0);
    // The stop after the load must still leave the listener stopped.
    listener.Stop();
    EXPECT_FALSE(listener.IsRunning());
}

// Guessing pairs from one address goes at about one a second after the first five
// failures, however many connections the guesser opens; a right pair from another
// address is answered at once.
TEST(HttpListener, WrongPairsFromOneAddressAreTriedAboutOnceASecond)
{
    WebAccessRule rule{{"user", "1"}, {"admin", "pa:ss"}};
    std::atomic<int> wrongTried{0};
    HttpListener listener;
    ASSERT_TRUE(listener.Start(0, [&](const HttpRequest& r) {
        HttpReply answer = rule.Answer(r);
        // Only refusals of requests that carried credentials are counted, so these are the wrong
        // guesses the rule actually judged.
        if (answer.status == 401 && !r.authorization.empty())
            ++wrongTried;
        return answer;
    }));
    const int port = listener.Port();
    std::atomic<bool> stop{false};
    std::vector<std::thread> guessers;
    for (int i = 0; i < 4; ++i)
        guessers.emplace_back([&] {
            while (!stop)
                RawExchange(port, Get("Authorization: " + Basic("user:guess") + "\r\n"), "127.0.0.2");
        });
    QElapsedTimer run;
    run.start();
    // The first five failures go through unthrottled. fifth marks when the throttling should
    // begin.
    WaitUntil([&] { return wrongTried >= 5; }, 2000);
    const qint64 fifth = run.elapsed();

    QElapsedTimer other;
    other.start();
    // While the guessing address is held back, a good pair from another address must be answered
    // within a second.
    EXPECT_EQ(StatusOf(RawExchange(port, Get("Authorization: " + Basic("user:1") + "\r\n"), "127.0.0.3")), 200);
    EXPECT_LT(other.elapsed(), 1000);

    // The guessing runs for about four seconds in all.
    WaitUntil([&] { return run.elapsed() >= 4000; }, 5000);
    stop = true;
    for (std::thread& t : guessers)
        t.join();
    // Allowed: the five free failures, one per whole second since the fifth, and one for rounding
    // or a guess already under way. If the fifth came at 100 ms and the run ends at 4100 ms, at
    // most 5 + 4 + 1 = 10 wrong pairs may have been judged.
    EXPECT_LE(wrongTried.load(), 5 + (run.elapsed() - fifth) / 1000 + 1);
}
