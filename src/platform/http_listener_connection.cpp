#include "platform/http_listener_connection.h"

#include "platform/monotonic_clock.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <array>
#include <chrono>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// A request whose turn to try its credentials is further away than this is answered
// at once, its pair untried, so that a guesser's backlog holds no connection long.
constexpr long long kMaxGuessWaitMillis = 3000;

std::string PeerOf(const asio::ip::tcp::socket& socket)
{
    beast::error_code error;
    const auto peer = socket.remote_endpoint(error);
    return error ? std::string() : peer.address().to_string();
}
}  // namespace

class HttpListenerConnection : public std::enable_shared_from_this<HttpListenerConnection> {
public:
    HttpListenerConnection(asio::ip::tcp::socket socket, std::shared_ptr<HttpListenerShared> shared,
                           HttpListenerSlots::Id slot)
        : stream_(std::move(socket)),
          shared_(std::move(shared)),
          slot_(slot),
          peer_(PeerOf(stream_.socket())),
          turn_(stream_.get_executor()),
          requestDeadline_(Clock::now() + Millis(HttpListenerTimeouts::kRequestMillis))
    {
    }
    ~HttpListenerConnection()
    {
        const std::lock_guard hold(shared_->lock);
        shared_->admission.Closed(slot_);
        shared_->connections.erase(slot_);
    }

    void ReadHead()
    {
        stream_.expires_at(std::min(Clock::now() + Millis(HttpListenerTimeouts::kReadGapMillis), requestDeadline_));
        stream_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](beast::error_code error, size_t n) {
            self->OnRead(error, n);
        });
    }

    // Gives up the slot for a newer connection: ends whatever the connection waits for.
    void Evict()
    {
        asio::post(stream_.get_executor(), [self = shared_from_this()] { self->stream_.close(); });
    }

private:
    void OnRead(beast::error_code error, size_t n)
    {
        if (error)
            return;  // out of time, closed or reset by the client: the connection just ends
        const HttpRequestHead::State state = head_.Feed({chunk_.data(), n});
        if (state != HttpRequestHead::State::Incomplete) {
            const std::lock_guard hold(shared_->lock);
            shared_->admission.Finished(slot_);
        }
        switch (state) {
        case HttpRequestHead::State::Incomplete:
            ReadHead();
            return;
        case HttpRequestHead::State::Complete:
            AnswerInTurn();
            return;
        case HttpRequestHead::State::TooLarge:
            Reply(HttpReply{int(http::status::request_header_fields_too_large), {}});
            return;
        case HttpRequestHead::State::Malformed:
            Reply(HttpReply{int(http::status::bad_request), {}});
            return;
        }
    }

    // Credentials are tried at the pace the address's earlier failures allow.
    void AnswerInTurn()
    {
        HttpRequest request = head_.Request();
        if (request.authorization.empty()) {
            Reply(Answer(request));
            return;
        }
        const long long now = MonotonicMillis();
        const long long turn = shared_->guesses.Reserve(peer_, now, kMaxGuessWaitMillis);
        if (turn < 0) {
            request.authorization.clear();  // not tried: the answer for no credentials
            Reply(Answer(request));
            return;
        }
        if (turn <= now) {
            Try(request);
            return;
        }
        turn_.expires_after(Millis(turn - now));
        turn_.async_wait([self = shared_from_this(), request](beast::error_code error) {
            if (!error)
                self->Try(request);
        });
    }

    void Try(const HttpRequest& request)
    {
        const HttpReply answer = Answer(request);
        if (answer.status == int(http::status::unauthorized))
            shared_->guesses.Failed(peer_, MonotonicMillis());
        Reply(answer);
    }

    HttpReply Answer(const HttpRequest& request) const
    {
        try {
            return shared_->handler(request);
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
    HttpListenerSlots::Id slot_;
    std::string peer_;
    asio::steady_timer turn_;
    Clock::time_point requestDeadline_;
    HttpRequestHead head_;
    http::response<http::empty_body> reply_;
    std::array<char, 4096> chunk_;
};

void ServeHttpConnection(asio::ip::tcp::socket socket, std::shared_ptr<HttpListenerShared> shared)
{
    std::shared_ptr<HttpListenerConnection> connection;
    std::shared_ptr<HttpListenerConnection> evicted;
    {
        const std::lock_guard hold(shared->lock);
        std::optional<HttpListenerSlots::Id> evict;
        const std::optional<HttpListenerSlots::Id> slot = shared->admission.Admit(evict);
        if (!slot)
            return;
        if (evict)
            if (const auto it = shared->connections.find(*evict); it != shared->connections.end())
                evicted = it->second.lock();  // none: it is ending already
        connection = std::make_shared<HttpListenerConnection>(std::move(socket), shared, *slot);
        shared->connections.emplace(*slot, connection);
    }
    if (evicted)
        evicted->Evict();
    connection->ReadHead();
}

bool CloseOldestUnfinished(const std::shared_ptr<HttpListenerShared>& shared)
{
    std::shared_ptr<HttpListenerConnection> evicted;
    {
        const std::lock_guard hold(shared->lock);
        if (const std::optional<HttpListenerSlots::Id> id = shared->admission.EvictForDescriptor())
            if (const auto it = shared->connections.find(*id); it != shared->connections.end())
                evicted = it->second.lock();
    }
    if (evicted)
        evicted->Evict();
    return evicted != nullptr;
}
