#pragma once
// One HTTP request head as it arrives in pieces from a client, read up to a fixed size.
// The body, if any, is never read: the listener answers from the head alone.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct HttpRequest {
    std::string method;
    std::string path;
    std::string authorization;  // the first Authorization header, empty when missing
};

class HttpRequestHead {
public:
    // Request line and header lines together, blank line included.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    enum class State { Incomplete, Complete, TooLarge, Malformed };

    HttpRequestHead();
    ~HttpRequestHead();
    HttpRequestHead(const HttpRequestHead&) = delete;
    HttpRequestHead& operator=(const HttpRequestHead&) = delete;

    // Takes the next bytes from the client. Once the state is no longer Incomplete,
    // further bytes are ignored.
    State Feed(std::string_view bytes);
    State Current() const { return state_; }
    // The request read; meaningful once Complete.
    HttpRequest Request() const;
    // Complete, and the client has nothing more to send: no body was announced and
    // nothing came after the head.
    bool NothingFollows() const { return nothingFollows_; }

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
    std::size_t received_ = 0;
    State state_ = State::Incomplete;
    bool nothingFollows_ = false;
};
