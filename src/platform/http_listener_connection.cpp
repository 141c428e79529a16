#include "platform/http_listener_connection.h"

#include <boost/asio/strand.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <array>
#include <chrono>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(asio::ip::tcp::socket socket, std::shared_ptr<HttpListenerShared> shared)
        : stream_(std::move(socket)),
          shared_(std::move(shared)),
          requestDeadline_(Clock::now() + Millis(HttpListenerTimeouts::kRequestMillis))
    {
        ++shared_->open;
    }
    ~Connection() { --shared_->open; }

    void ReadHead()
    {
        stream_.expires_at(std::min(Clock::now() + Millis(HttpListenerTimeouts::kReadGapMillis), requestDeadline_));
        stream_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](beast::error_code error, size_t n) {
            self->OnRead(error, n);
        });
    }

private:
    void OnRead(beast::error_code error, size_t n)
    {
        if (error)
            return;  // out of time, closed or reset by the client: the connection just ends
        switch (head_.Feed({chunk_.data(), n})) {
        case HttpRequestHead::State::Incomplete:
            ReadHead();
            return;
        case HttpRequestHead::State::Complete:
            Reply(Answer());
            return;
        case HttpRequestHead::State::TooLarge:
            Reply(HttpReply{int(http::status::request_header_fields_too_large), {}});
            return;
        case HttpRequestHead::State::Malformed:
            Reply(HttpReply{int(http::status::bad_request), {}});
            return;
        }
    }

    HttpReply Answer() const
    {
        try {
            return shared_->handler(head_.Request());
        } catch (...) {
            // A failing rule lets nobody in, and says nothing about why.
            return HttpReply{int(http::status::unauthorized), {}};
        }
    }

    void Reply(const HttpReply& answer)
    {
        reply_.version(11);
        reply_.result(unsigned(answer.status));
        reply_.set(http::field::server, "begin_end");
        for (const auto& [name, value] : answer.headers)
            reply_.set(name, value);
        reply_.keep_alive(false);  // one request per connection
        reply_.prepare_payload();
        stream_.expires_after(Millis(HttpListenerTimeouts::kWriteMillis));
        http::async_write(stream_, reply_, [self = shared_from_this()](beast::error_code error, size_t) {
            if (!error)
                self->CloseGently();
        });
    }

    // Sends our end's FIN. Closing while the client's bytes are unread would reset the
    // connection and could destroy the reply in flight, so unless the client has sent
    // all it will, what it still sends is read and dropped for a short while first.
    void CloseGently()
    {
        beast::error_code ignored;
        stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        if (head_.NothingFollows())
            return;
        stream_.expires_after(Millis(HttpListenerTimeouts::kDrainMillis));
        Drain();
    }

    void Drain()
    {
        stream_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](beast::error_code error, size_t) {
            if (!error)
                self->Drain();
        });
    }

    beast::tcp_stream stream_;
    std::shared_ptr<HttpListenerShared> shared_;
    Clock::time_point requestDeadline_;
    HttpRequestHead head_;
    http::response<http::empty_body> reply_;
    std::array<char, 4096> chunk_;
};

}  // namespace

void ServeHttpConnection(asio::ip::tcp::socket socket, std::shared_ptr<HttpListenerShared> shared)
{
    std::make_shared<Connection>(std::move(socket), std::move(shared))->ReadHead();
}
