#include "platform/http_listener.h"

#include "platform/descriptor_budget.h"
#include "platform/http_listener_connection.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>
#include <thread>

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// A failed accept (no descriptor or no memory left) is tried again after a pause, not
// at once; a shorter one once a connection has been closed to free a descriptor.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);
constexpr auto kAcceptRetryAfterClose = std::chrono::milliseconds(10);

bool OutOfDescriptors(const ErrorCode& error)
{
    return error == asio::error::no_descriptors || error == boost::system::errc::too_many_files_open_in_system;
}

}  // namespace

struct HttpListener::Running {
    asio::io_context context{kServiceThreads};
    tcp::acceptor acceptor{context};
    asio::steady_timer retry{context};
    std::shared_ptr<HttpListenerShared> shared;
    int port = 0;
    std::vector<std::thread> threads;

    bool Listen(int requested)
    {
        ErrorCode error;
        acceptor.open(tcp::v4(), error);
        // Lets a restart bind at once while old connections linger in TIME_WAIT; a
        // port another socket listens on still fails.
        if (!error)
            acceptor.set_option(asio::socket_base::reuse_address(true), error);
        if (!error)
            acceptor.bind(tcp::endpoint(asio::ip::address_v4::any(), asio::ip::port_type(requested)), error);
        if (!error)
            acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (!error)
            port = acceptor.local_endpoint(error).port();
        return !error;
    }

    void Accept()
    {
        acceptor.async_accept(asio::make_strand(context), [this](ErrorCode error, tcp::socket socket) {
            if (error == asio::error::operation_aborted)
                return;
            if (error) {
                // Out of descriptors: the excess goes as when the listener is full, so that a
                // good request still gets in; and as for memory, try again shortly, not at once.
                const bool closed = OutOfDescriptors(error) && CloseOldestUnfinished(shared);
                retry.expires_after(closed ? kAcceptRetryAfterClose : kAcceptRetry);
                retry.async_wait([this](ErrorCode stopped) {
                    if (!stopped)
                        Accept();
                });
                return;
            }
            ServeHttpConnection(std::move(socket), shared);
            Accept();
        });
    }

    void Run()
    {
        for (;;) {
            try {
                context.run();
                return;
            } catch (...) {
                // Only one connection can have failed; serving the others goes on.
            }
        }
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
    running->shared = std::make_shared<HttpListenerShared>(maxConnections_ > 0 ? maxConnections_
                                                                               : ProgramDescriptorBudget().webListener);
    running->shared->handler = std::move(handler);
    if (!running->Listen(port))
        return false;
    running->Accept();
    Running* state = running.get();
    for (int i = 0; i < kServiceThreads; ++i)
        running->threads.emplace_back([state] { state->Run(); });
    running_ = std::move(running);
    return true;
}

void HttpListener::Stop()
{
    if (!running_)
        return;
    running_->context.stop();
    for (std::thread& thread : running_->threads)
        thread.join();
    // Closes the port; the connections still open go with the pending work they hold.
    running_.reset();
}

bool HttpListener::IsRunning() const { return running_ != nullptr; }

int HttpListener::OpenConnections() const
{
    if (!running_)
        return 0;
    std::lock_guard<std::mutex> hold(running_->shared->lock);
    return running_->shared->admission.Open();
}

int HttpListener::Port() const { return running_ ? running_->port : 0; }
