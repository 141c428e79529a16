#include "platform/http_listener.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

constexpr const char* kAllAddresses = "0.0.0.0";

int RemainingMillis(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits until `sock` is ready for `events`, at most `timeoutMillis`. False on timeout,
// on an error and as soon as the stop signal `wake` fires.
bool WaitReady(int sock, short events, int wake, int timeoutMillis)
{
    pollfd fds[2] = {{sock, events, 0}, {wake, POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, timeoutMillis);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || (fds[1].revents & POLLIN))
            return false;
        return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    if (address.ss_family != AF_INET)
        return;
    const auto& in4 = reinterpret_cast<const sockaddr_in&>(address);
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &in4.sin_addr, text, sizeof text))
        ip = text;
    port = ntohs(in4.sin_port);
}

// One accepted connection as the library reads and writes it: buffered reads under
// the gap and whole-request limits, writes under the write limit, and every wait cut
// short by the listener's stop signal.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int sock, int wake)
        : sock_(sock), wake_(wake), requestDeadline_(Clock::now() + Millis(HttpListenerTimeouts::kRequestMillis))
    {
    }

    bool is_readable() const override
    {
        const int wait = std::min(HttpListenerTimeouts::kReadGapMillis, RemainingMillis(requestDeadline_));
        return wait > 0 && WaitReady(sock_, POLLIN, wake_, wait);
    }

    bool is_writable() const override
    {
        return WaitReady(sock_, POLLOUT, wake_, HttpListenerTimeouts::kWriteMillis);
    }

    ssize_t read(char* ptr, size_t size) override
    {
        if (bufferPos_ == bufferEnd_) {
            if (!is_readable())
                return -1;
            const ssize_t n = Receive(buffer_, sizeof buffer_);
            if (n <= 0)
                return n;
            bufferPos_ = 0;
            bufferEnd_ = size_t(n);
        }
        const size_t n = std::min(size, bufferEnd_ - bufferPos_);
        std::memcpy(ptr, buffer_ + bufferPos_, n);
        bufferPos_ += n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        for (;;) {
            const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            return n;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            AddressOf(address, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            AddressOf(address, ip, port);
    }

    socket_t socket() const override { return sock_; }

private:
    ssize_t Receive(char* into, size_t size)
    {
        for (;;) {
            const ssize_t n = ::recv(sock_, into, size, 0);
            if (n < 0 && errno == EINTR)
                continue;
            return n;
        }
    }

    int sock_;
    int wake_;
    Clock::time_point requestDeadline_;
    char buffer_[4096];
    size_t bufferPos_ = 0;
    size_t bufferEnd_ = 0;
};

// The library's server with our own connection handling. Its built-in loop waits on an
// idle connection without noticing a stop and gives a slow client no overall deadline,
// so each connection is served here through ConnectionStream instead.
class ListenerServer final : public httplib::Server {
public:
    ListenerServer(HttpHandler handler, int wake) : handler_(std::move(handler)), wake_(wake)
    {
        // Keep-alive is off: one request per connection, as the original listener did.
        set_keep_alive_max_count(1);
        set_payload_max_length(64 * 1024);
        set_default_headers({{"Server", "begin_end"}});
        // The library's defaults would add SO_REUSEPORT, which lets a second listener
        // bind a port that is already taken; a taken port must fail the start.
        set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        new_task_queue = [] { return new httplib::ThreadPool(HttpListener::kWorkerThreads); };
        // Every method gets the same rule, before any body is read.
        set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
            return HandlerResponse::Handled;
        });
    }

    void MarkStopping() { stopping_ = true; }

    // The library listens with a backlog of 5, so a burst of clients would have most of
    // its connection attempts dropped and retried a second later. Listening again on the
    // bound socket only widens the queue.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

private:
    void Answer(const httplib::Request& request, httplib::Response& response) const
    {
        HttpReply reply;
        try {
            reply = handler_(HttpRequest{request.method, request.path, request.get_header_value("Authorization")});
        } catch (...) {
            // A failing rule lets nobody in, and says nothing about why.
            reply = HttpReply{401, {}};
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
    }

    bool process_and_close_socket(socket_t sock) override
    {
        bool served = false;
        if (!stopping_) {
            ConnectionStream stream(sock, wake_);
            bool closedByClient = false;
            served = process_request(stream, true, closedByClient, nullptr);
        }
        CloseGently(sock);
        return served;
    }

    // Sends our end's FIN and reads away what the client still sends, briefly, so that
    // the close does not turn into a reset that could destroy the reply in flight.
    void CloseGently(int sock) const
    {
        ::shutdown(sock, SHUT_WR);
        const auto deadline = Clock::now() + Millis(HttpListenerTimeouts::kDrainMillis);
        char sink[4096];
        while (!stopping_ && WaitReady(sock, POLLIN, wake_, RemainingMillis(deadline))) {
            const ssize_t n = ::recv(sock, sink, sizeof sink, 0);
            if (n <= 0 && !(n < 0 && errno == EINTR))
                break;
        }
        ::close(sock);
    }

    HttpHandler handler_;
    int wake_;
    std::atomic<bool> stopping_{false};
};

}  // namespace

struct HttpListener::Running {
    int wake = -1;
    int port = 0;
    std::unique_ptr<ListenerServer> server;
    std::thread thread;
    std::atomic<bool> listenReturned{false};

    ~Running()
    {
        if (wake >= 0)
            ::close(wake);
    }
};

HttpListener::HttpListener() = default;

HttpListener::~HttpListener() { Stop(); }

bool HttpListener::Start(int port, HttpHandler handler)
{
    Stop();
    if (port < 0 || port > 65535)
        return false;

    auto running = std::make_unique<Running>();
    running->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (running->wake < 0)
        return false;
    running->server = std::make_unique<ListenerServer>(std::move(handler), running->wake);
    ListenerServer& server = *running->server;

    running->port = port == 0 ? server.bind_to_any_port(kAllAddresses) : (server.bind_to_port(kAllAddresses, port) ? port : -1);
    if (running->port <= 0)
        return false;
    server.WidenBacklog();

    Running* state = running.get();
    running->thread = std::thread([state] {
        state->server->listen_after_bind();
        state->listenReturned = true;
    });
    // A stop before the accept loop runs would be lost and the loop would never end.
    while (!server.is_running() && !running->listenReturned)
        std::this_thread::sleep_for(Millis(1));

    running_ = std::move(running);
    return true;
}

void HttpListener::Stop()
{
    if (!running_)
        return;
    Running& running = *running_;
    running.server->MarkStopping();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(running.wake, &one, sizeof one);
    running.server->stop();
    running.thread.join();
    running_.reset();
}

bool HttpListener::IsRunning() const { return running_ != nullptr; }

int HttpListener::Port() const { return running_ ? running_->port : 0; }
