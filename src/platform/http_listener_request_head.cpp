#include "platform/http_listener_request_head.h"

#include <boost/beast/core/error.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/asio/buffer.hpp>

#include <algorithm>

namespace http = boost::beast::http;

struct HttpRequestHead::Parser {
    http::request_parser<http::empty_body> beast;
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
    pending_.append(taken);
    received_ += taken.size();

    boost::beast::error_code error;
    const std::size_t used = parser_->beast.put(boost::asio::buffer(pending_), error);
    pending_.erase(0, used);
    if (parser_->beast.is_header_done()) {
        state_ = State::Complete;
        const auto length = parser_->beast.content_length();
        nothingFollows_ = pending_.empty() && !parser_->beast.chunked() && (!length || *length == 0);
    }
    else if (error == http::error::header_limit || (error == http::error::need_more && received_ > kMaxBytes))
        state_ = State::TooLarge;
    else if (error && error != http::error::need_more)
        state_ = State::Malformed;
    if (state_ != State::Incomplete)
        std::string().swap(pending_);
    return state_;
}

HttpRequest HttpRequestHead::Request() const
{
    const auto& request = parser_->beast.get();
    return HttpRequest{std::string(request.method_string()), std::string(request.target()),
                       std::string(request[http::field::authorization])};
}
