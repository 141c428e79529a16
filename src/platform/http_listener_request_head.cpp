#include "platform/http_listener_request_head.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace http = boost::beast::http;

namespace {

// The bytes of a head not yet taken by the parser. Usual heads stay in a small buffer;
// a long one moves to pages of its own, given back to the system when the connection
// ends: freed to the heap, the 64 KiB heads of many clients at once would stay with the
// process after they have gone.
class PendingBytes {
public:
    PendingBytes() = default;
    PendingBytes(const PendingBytes&) = delete;
    PendingBytes& operator=(const PendingBytes&) = delete;
    ~PendingBytes() { Release(); }

    std::string_view View() const { return {Data(), size_}; }

    // The caller keeps the whole within kMaxBytes + 1. False when no pages can be had.
    bool Append(std::string_view bytes)
    {
        if (size_ + bytes.size() > small_.size() && !pages_) {
            void* pages = ::mmap(nullptr, kPagesSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages == MAP_FAILED)
                return false;
            pages_ = static_cast<char*>(pages);
            std::memcpy(pages_, small_.data(), size_);
        }
        std::memcpy(Data() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
        return true;
    }

    void Consume(std::size_t n)
    {
        std::memmove(Data(), Data() + n, size_ - n);
        size_ -= n;
    }

    void Release()
    {
        if (pages_)
            ::munmap(pages_, kPagesSize);
        pages_ = nullptr;
        size_ = 0;
    }

private:
    static constexpr std::size_t kPagesSize = HttpRequestHead::kMaxBytes + 1;

    char* Data() { return pages_ ? pages_ : small_.data(); }
    const char* Data() const { return pages_ ? pages_ : small_.data(); }

    std::array<char, 2048> small_;
    char* pages_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace

struct HttpRequestHead::Parser {
    http::request_parser<http::empty_body> beast;
    PendingBytes pending;  // received, not yet taken by the parser
};

HttpRequestHead::HttpRequestHead() : parser_(std::make_unique<Parser>())
{
    parser_->beast.header_limit(std::uint32_t(kMaxBytes));
}

HttpRequestHead::~HttpRequestHead() = default;

HttpRequestHead::State HttpRequestHead::Feed(std::string_view bytes)
{
    if (state_ != State::Incomplete)
        return state_;
    // A head that fits ends within the first kMaxBytes, so one byte past them is enough
    // to tell it is too large; nothing more is kept.
    const std::string_view taken = bytes.substr(0, std::min(bytes.size(), kMaxBytes + 1 - received_));
    PendingBytes& pending = parser_->pending;
    if (!pending.Append(taken)) {
        state_ = State::TooLarge;  // no memory for a long head: refused like one too long
        return state_;
    }
    received_ += taken.size();

    boost::beast::error_code error;
    const std::string_view bytesSoFar = pending.View();
    const std::size_t used = parser_->beast.put(boost::asio::buffer(bytesSoFar.data(), bytesSoFar.size()), error);
    pending.Consume(used);
    if (parser_->beast.is_header_done()) {
        state_ = State::Complete;
        const auto length = parser_->beast.content_length();
        nothingFollows_ = pending.View().empty() && !parser_->beast.chunked() && (!length || *length == 0);
    } else if (error == http::error::header_limit || (error == http::error::need_more && received_ > kMaxBytes)) {
        state_ = State::TooLarge;
    } else if (error && error != http::error::need_more) {
        state_ = State::Malformed;
    }
    if (state_ != State::Incomplete)
        pending.Release();
    return state_;
}

HttpRequest HttpRequestHead::Request() const
{
    const auto& request = parser_->beast.get();
    return HttpRequest{std::string(request.method_string()), std::string(request.target()),
                       std::string(request[http::field::authorization])};
}
