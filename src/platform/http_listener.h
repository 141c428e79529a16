#pragma once
// An HTTP listener on every local IPv4 address of one port. Connections are served on
// worker threads: one request, one reply without a body, then the connection closes.
// What the reply is comes from the handler, which runs on those worker threads and so
// must only read state that nothing changes while the listener runs.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
    std::string method;
    std::string path;
    std::string authorization;  // the Authorization header, empty when missing
};

struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
};

using HttpHandler = std::function<HttpReply(const HttpRequest& request)>;

// How long a client may keep a worker. A connection must send its request within
// kRequestMillis of being taken up, and no gap between its bytes may exceed
// kReadGapMillis; writing the reply may stall for at most kWriteMillis.
struct HttpListenerTimeouts {
    static constexpr int kReadGapMillis = 2000;
    static constexpr int kRequestMillis = 5000;
    static constexpr int kWriteMillis = 2000;
    // After the reply, what the client still sends is read and dropped for this long,
    // so that closing does not reset the connection under the reply.
    static constexpr int kDrainMillis = 200;
};

class HttpListener {
public:
    static constexpr int kWorkerThreads = 16;

    HttpListener();
    ~HttpListener();  // stops a running listener
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds the port (0 picks a free one) and starts serving. False when the port is
    // outside 0..65535 or cannot be bound (another program listens there); the listener
    // then stays stopped. Starting a running listener stops it first.
    bool Start(int port, HttpHandler handler);
    // Closes the port at once and returns when every worker has let go of its
    // connection; connections still open are dropped.
    void Stop();

    bool IsRunning() const;
    // The port being listened on (the chosen one after a start on port 0); 0 when stopped.
    int Port() const;

private:
    struct Running;
    std::unique_ptr<Running> running_;
};
