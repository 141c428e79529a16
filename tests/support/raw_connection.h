#pragma once
// A bare client socket to 127.0.0.1:port from a chosen local address, that sends and
// reads nothing: nothing on the client side takes the bytes off the wire.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QHostAddress>
#include <QString>

// Binds the socket to the local address `from` and connects it to 127.0.0.1:port; a
// non-blocking socket goes on connecting in the background.
inline void ConnectFrom(int fd, const QString& from, quint16 port)
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(QHostAddress(from).toIPv4Address());
    ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

class RawConnection {
public:
    // receiveBuffer > 0 makes the kernel's buffer small, so replies pile up on the server.
    RawConnection(quint16 port, const QString& from, int receiveBuffer = 0)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0))
    {
        if (receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        ConnectFrom(fd_, from, port);
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Whether the other end has closed the connection (or reset it), as far as this end
    // can see now.
    bool ClosedByPeer() const
    {
        pollfd entry{fd_, POLLRDHUP, 0};
        return ::poll(&entry, 1, 0) == 1 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

private:
    int fd_;
};
