/*
 * Talks raw TCP to the program's listeners on loopback. ConnectIdle opens a blocking connection
 * from a chosen local address, with five-second send and receive timeouts. RawExchange uses it to
 * send one request and read until close, error or timeout, and StatusOf takes the code from that
 * answer. FreePort looks for a port that a wildcard bind can take, outside the ephemeral range.
 */
#include "support/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>

namespace {
sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}
}  // namespace

int ConnectIdle(int port, const char* from)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return -1;
    timeval timeout{5, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(sock, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    const sockaddr_in address = Loopback(port);
    // When nothing listens, the connect fails and the socket is closed before -1 is returned.
    if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

std::string RawExchange(int port, const std::string& request, const char* from)
{
    const int sock = ConnectIdle(port, from);
    if (sock < 0)
        return {};
    ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        // 0 means the server closed; -1 also covers the five-second receive timeout set in
        // ConnectIdle.
        if (n <= 0)
            break;
        answer.append(buffer, size_t(n));
    }
    ::close(sock);
    return answer;
}

int StatusOf(const std::string& answer)
{
    // The prefix check uses rfind at position 0, and the size check keeps characters 9 to 11 in
    // range; "HTTP/1.1 200 OK" gives 200.
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12)
        return 0;
    return std::atoi(answer.substr(9, 3).c_str());
}

namespace {
// The ports the system hands out to outgoing connections (and so to TIME_WAIT).
std::pair<int, int> EphemeralPorts()
{
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 32768, high = 60999;
    range >> low >> high;
    return {low, high};
}

// Whether a listener on every IPv4 address could take the port now.
bool Bindable(int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool ok = ::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(sock);
    return ok;
}
}  // namespace

int FreePort()
{
    // Below the ephemeral range when there is room, else above it; a random start keeps
    // test programs running in parallel apart.
    const auto [low, high] = EphemeralPorts();
    // With the usual range 32768 to 60999, ports 20000 to 32767 are searched (count 12768). A
    // range starting below 21000 moves the search above high, and a high of 65535 leaves count 0.
    const bool below = low - 20000 >= 1000;
    const int first = below ? 20000 : high + 1;
    const int count = below ? low - first : 65536 - first;
    if (count <= 0)
        return 0;
    std::random_device random;
    const int start = int(random() % unsigned(count));
    for (int i = 0; i < count; ++i) {
        const int port = first + (start + i) % count;
        if (Bindable(port))
            return port;
    }
    return 0;
}
