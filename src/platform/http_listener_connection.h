#pragma once
// One accepted connection of the HTTP listener, served on the listener's threads
// without blocking any of them.
#include "platform/guess_limit.h"
#include "platform/http_listener.h"
#include "platform/http_listener_slots.h"

#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <mutex>
#include <unordered_map>

class HttpListenerConnection;

// What all connections of one running listener share.
struct HttpListenerShared {
    explicit HttpListenerShared(int maxOpen) : admission(maxOpen) {}

    HttpHandler handler;
    GuessLimit guesses;           // wrong credential pairs per address
    std::mutex lock;              // guards the two below
    HttpListenerSlots admission;  // not "slots": Qt defines that word
    std::unordered_map<HttpListenerSlots::Id, std::weak_ptr<HttpListenerConnection>> connections;
};

// Takes a slot for the new connection (closing an unfinished one if the listener is
// full; see HttpListenerSlots), then reads the request head under the time limits,
// answers it (a request with credentials from an address that has guessed wrong too
// often waits its turn first; see GuessLimit), closes. The connection keeps itself alive until then. Without a slot the
// socket is simply closed.
void ServeHttpConnection(boost::asio::ip::tcp::socket socket, std::shared_ptr<HttpListenerShared> shared);

// The system has no descriptor left: closes the oldest connection that has not sent its
// request head, as a new connection would when the listener is full. False when none
// could be closed.
bool CloseOldestUnfinished(const std::shared_ptr<HttpListenerShared>& shared);
