// The web listener under load: one request per connection from many clients at once,
// against a bare accept-answer-close loop on the same machine as the baseline; the same
// with 500 idle connections held open beside the clients; and the credential rule alone.
#include "platform/http_listener.h"
#include "support/raw_http.h"
#include "web/web_access_rule.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

const std::string kGood = "GET /manage HTTP/1.1\r\nAuthorization: Basic dXNlcjox\r\n\r\n";  // user:1
const std::string kBad = "GET /manage HTTP/1.1\r\nAuthorization: Basic dXNlcjoy\r\n\r\n";   // user:2

// Accepts a connection, reads once, answers a fixed empty reply and closes, on one
// thread: what the loopback TCP round trip alone costs.
class BareServer {
public:
    BareServer()
    {
        sock_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(sock_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(sock_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(sock_, SOMAXCONN);
        socklen_t length = sizeof address;
        ::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            static const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            for (;;) {
                const int client = ::accept(sock_, nullptr, nullptr);
                if (client < 0)
                    return;
                char buffer[1024];
                [[maybe_unused]] ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                n = ::send(client, answer, sizeof answer - 1, MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~BareServer()
    {
        ::shutdown(sock_, SHUT_RDWR);
        ::close(sock_);
        thread_.join();
    }
    int Port() const { return port_; }

private:
    int sock_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Connections that send nothing, kept open: each one the listener lets go after its
// time limit is opened again at once.
class IdleCrowd {
public:
    IdleCrowd(int port, int count) : port_(port)
    {
        for (int i = 0; i < count; ++i)
            socks_.push_back(ConnectIdle(port_));
        thread_ = std::thread([this] {
            std::vector<pollfd> fds(socks_.size());
            while (!stop_) {
                for (size_t i = 0; i < socks_.size(); ++i)
                    fds[i] = {socks_[i], POLLIN, 0};
                if (::poll(fds.data(), fds.size(), 50) <= 0)
                    continue;
                for (size_t i = 0; i < socks_.size(); ++i)
                    if (fds[i].revents) {
                        ::close(socks_[i]);
                        socks_[i] = ConnectIdle(port_);
                    }
            }
        });
    }
    ~IdleCrowd()
    {
        stop_ = true;
        thread_.join();
        for (int sock : socks_)
            ::close(sock);
    }

private:
    int port_;
    std::vector<int> socks_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

constexpr int kIdleConnections = 500;

std::unique_ptr<BareServer> bare;
std::unique_ptr<HttpListener> listener;
std::unique_ptr<IdleCrowd> idle;
std::atomic<int> port{0};

// Each benchmark thread is one client sending requests one after another, good and
// bad credentials in turn; "failed" counts requests that got no answer.
void RunClients(benchmark::State& state)
{
    while (port == 0)
        std::this_thread::yield();
    int failed = 0;
    int i = 0;
    for (auto _ : state) {
        const bool good = (i++ % 2) == 0;
        failed += StatusOf(RawExchange(port, good ? kGood : kBad)) == 0;
    }
    state.counters["failed"] = benchmark::Counter(failed, benchmark::Counter::kDefaults);
    state.SetItemsProcessed(state.iterations());
}

void BM_BareTcpBaseline(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        port = 0;
        idle.reset();
        listener.reset();
        if (!bare)
            bare = std::make_unique<BareServer>();
        port = bare->Port();
    }
    RunClients(state);
}

void UseListener(bool withIdleCrowd)
{
    port = 0;
    bare.reset();
    if (!listener) {
        listener = std::make_unique<HttpListener>();
        auto rule = std::make_shared<const WebAccessRule>(WebLoginPair{"user", "1"}, WebLoginPair{"admin", "2"});
        listener->Start(0, [rule](const HttpRequest& r) { return rule->Answer(r); });
    }
    if (!withIdleCrowd)
        idle.reset();
    else if (!idle)
        idle = std::make_unique<IdleCrowd>(listener->Port(), kIdleConnections);
    port = listener->Port();
}

void BM_WebListener(benchmark::State& state)
{
    if (state.thread_index() == 0)
        UseListener(false);
    RunClients(state);
}

void BM_WebListenerBesideIdleConnections(benchmark::State& state)
{
    if (state.thread_index() == 0)
        UseListener(true);
    RunClients(state);
}

void BM_CredentialRule(benchmark::State& state)
{
    const WebAccessRule rule{{"user", "1"}, {"admin", "2"}};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rule.Allows((i++ % 2) ? "Basic dXNlcjox" : "Basic dXNlcjoy"));
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_BareTcpBaseline)->Threads(1)->Threads(16)->Threads(64)->UseRealTime();
BENCHMARK(BM_WebListener)->Threads(1)->Threads(16)->Threads(64)->UseRealTime();
BENCHMARK(BM_WebListenerBesideIdleConnections)->Threads(1)->Threads(16)->Threads(64)->UseRealTime();
BENCHMARK(BM_CredentialRule);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    idle.reset();
    listener.reset();
    bare.reset();
    benchmark::Shutdown();
    return 0;
}
