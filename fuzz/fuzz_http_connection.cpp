// One connection of the web listener driven by a client script: bytes arriving in pieces,
// pauses between them, and an end by a half close or a reset at any point. Whatever the
// client does, the connection answers at most once, with one well-formed reply, and ends
// soon after the client has gone; no connection is left behind.
//
// Input: a script of steps, each an opcode byte and its operand:
//   op % 4 == 0: send the next (operand + 1) bytes of the input
//   op % 4 == 1: pause (operand % 16) ms (at most 100 ms in all per input)
//   op % 4 == 2: half close (the client has sent all it will), end of script
//   op % 4 == 3: reset the connection, end of script
// A script that runs out half closes. The listener's time limits (seconds) are not
// reached here; its tests cover them.
#include "fuzz_check.h"
#include "platform/http_listener.h"
#include "platform/http_listener_connection.h"
#include "web/web_access_rule.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {
namespace asio = boost::asio;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The listener's side, built once for the whole run: its threads serve the connections
// as the listener's do, on a strand per connection.
struct Server {
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
    tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
    std::shared_ptr<HttpListenerShared> shared = std::make_shared<HttpListenerShared>(HttpListener::kMaxConnections);
    WebAccessRule rule{{QStringLiteral("user"), QStringLiteral("1")}, {QStringLiteral("admin"), QStringLiteral("2")}};
    std::thread thread{[this] { context.run(); }};

    Server()
    {
        shared->handler = [this](const HttpRequest& request) { return rule.Answer(request); };
    }
};

Server& TheServer()
{
    static Server* server = new Server;  // lives for the whole run, threads included
    return *server;
}

// Reads until the server closes its side (or 2 s pass): the whole reply.
std::string ReadToEnd(int fd)
{
    std::string reply;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    char buffer[4096];
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return reply;
        reply.append(buffer, size_t(n));
    }
    Check(false, "the server kept the connection open after the client had finished");
    return reply;
}

void CheckReply(const std::string& reply)
{
    if (reply.empty())
        return;  // ended without an answer: a client that went before its head was whole
    Check(reply.rfind("HTTP/1.1 ", 0) == 0, "the reply is no HTTP/1.1 status line");
    const std::string status = reply.substr(9, 3);
    Check(status == "200" || status == "400" || status == "401" || status == "431", "unexpected status");
    const size_t end = reply.find("\r\n\r\n");
    Check(end != std::string::npos && end + 4 == reply.size(), "the reply is not one head without a body");
    Check(reply.find("HTTP/1.1 ", 1) == std::string::npos, "more than one reply");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Server& server = TheServer();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    Check(fd >= 0, "no client socket");
    const tcp::endpoint at = server.acceptor.local_endpoint();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(at.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "no connection");
    ServeHttpConnection(server.acceptor.accept(asio::make_strand(server.context)), server.shared);

    bool reset = false;
    int pausedMs = 0;
    size_t next = 0;
    while (next + 1 < size) {
        const uint8_t op = data[next] % 4;
        const uint8_t operand = data[next + 1];
        next += 2;
        if (op == 0) {
            const size_t n = std::min(size_t(operand) + 1, size - next);
            ::send(fd, data + next, n, MSG_NOSIGNAL);  // may fail once the server has gone
            next += n;
        } else if (op == 1) {
            const int ms = std::min(operand % 16, 100 - pausedMs);
            pausedMs += ms;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        } else {
            reset = op == 3;
            break;
        }
    }
    if (reset) {
        const linger abort{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    } else {
        ::shutdown(fd, SHUT_WR);
        CheckReply(ReadToEnd(fd));
    }
    ::close(fd);

    // The server lets go of the connection soon after the client has gone.
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    const auto openSlots = [&] {
        std::lock_guard<std::mutex> hold(server.shared->lock);
        return server.shared->admission.Open();
    };
    while (openSlots() != 0) {
        Check(Clock::now() < deadline, "a connection outlived its client");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
