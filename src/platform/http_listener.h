#pragma once
// An HTTP listener on every local IPv4 address of one port. A few threads serve all
// connections, event-driven, so an idle or slow client holds nothing but its own
// connection: one request head (never more than kMaxHeadBytes), one reply without a
// body, then the connection closes. What the reply is comes from the handler, which
// runs on the listener's threads and so must only read state that nothing changes
// while the listener runs.
#include "platform/http_listener_request_head.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
};

using HttpHandler = std::function<HttpReply(const HttpRequest& request)>;

// How long a client may keep a connection. It must send its request head within
// kRequestMillis of being accepted, and no gap between its bytes may exceed
// kReadGapMillis; writing the reply may stall for at most kWriteMillis.
struct HttpListenerTimeouts {
    static constexpr int kReadGapMillis = 2000;
    static constexpr int kRequestMillis = 5000;
    static constexpr int kWriteMillis = 2000;
    // After the reply to a client that may still be sending (a body announced, bytes
    // past the head, a refused head), what it sends is read and dropped for this long,
    // so that closing does not reset the connection under the reply.
    static constexpr int kDrainMillis = 200;
};

class HttpListener {
public:
    // Connections open at once, at most: fewer where the program's descriptor budget
    // leaves less room (see descriptor_budget.h). When full, a new connection takes the slot of the
    // oldest one that has not sent its request head yet (see HttpListenerSlots); only
    // when none is left to close is the new one closed as soon as it is accepted.
    static constexpr int kMaxConnections = 1000;
    // A longer head is answered 431 and the connection closed.
    static constexpr std::size_t kMaxHeadBytes = HttpRequestHead::kMaxBytes;
    static constexpr int kServiceThreads = 4;

    HttpListener();
    ~HttpListener();  // stops a running listener
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds the port (0 picks a free one) and starts serving. False when the port is
    // outside 0..65535 or cannot be bound (another program listens there); the listener
    // then stays stopped. Starting a running listener stops it first.
    bool Start(int port, HttpHandler handler);
    // Closes the port and every open connection, and returns once the listener's
    // threads have ended.
    void Stop();

    bool IsRunning() const;
    // The port being listened on (the chosen one after a start on port 0); 0 when stopped.
    int Port() const;
    // Connections being served right now; 0 when stopped.
    int OpenConnections() const;
    // The cap of the next start; 0 (the default) takes the program's descriptor budget.
    void SetMaxConnections(int max) { maxConnections_ = max; }

private:
    struct Running;
    int maxConnections_ = 0;
    std::unique_ptr<Running> running_;
};
