#pragma once
// One accepted connection of the HTTP listener, served on the listener's threads
// without blocking any of them.
#include "platform/http_listener.h"

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <memory>

// What all connections of one running listener share.
struct HttpListenerShared {
    HttpHandler handler;
    std::atomic<int> open{0};  // connections being served
};

// Reads the request head under the time limits, answers it, closes. The connection
// keeps itself alive until then.
void ServeHttpConnection(boost::asio::ip::tcp::socket socket, std::shared_ptr<HttpListenerShared> shared);
