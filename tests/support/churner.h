#pragma once
// Connection churn from a thread of its own: keeps `perAddress` connections open from
// each of the given loopback addresses to 127.0.0.1:port, and opens a new one as soon
// as the server drops one. Sends nothing. Bounded by the count of connections it keeps.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QHostAddress>
#include <QStringList>
#include <atomic>
#include <thread>
#include <vector>

class Churner {
public:
    Churner(quint16 port, const QStringList& addresses, int perAddress) : port_(port)
    {
        for (const QString& a : addresses)
            for (int i = 0; i < perAddress; ++i)
                slots_.push_back(Slot{htonl(QHostAddress(a).toIPv4Address()), -1});
        thread_ = std::thread([this] { Run(); });
    }
    ~Churner()
    {
        stop_ = true;
        thread_.join();
        for (Slot& s : slots_)
            if (s.fd >= 0)
                ::close(s.fd);
    }
    Churner(const Churner&) = delete;
    Churner& operator=(const Churner&) = delete;

    // Connections opened so far (the first round included).
    long Opened() const { return opened_; }

private:
    struct Slot {
        in_addr_t from;
        int fd;
    };

    void Open(Slot& s)
    {
        s.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (s.fd < 0)
            return;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = s.from;
        ::bind(s.fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port_);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(s.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ++opened_;
    }

    void Run()
    {
        std::vector<pollfd> polled(slots_.size());
        while (!stop_) {
            for (size_t i = 0; i < slots_.size(); ++i) {
                if (slots_[i].fd < 0)
                    Open(slots_[i]);
                polled[i] = pollfd{slots_[i].fd, POLLIN | POLLRDHUP, 0};
            }
            if (::poll(polled.data(), polled.size(), 20) <= 0)
                continue;
            for (size_t i = 0; i < slots_.size(); ++i) {
                if (polled[i].revents == 0)
                    continue;
                char bytes[4096];
                const ssize_t n = ::recv(slots_[i].fd, bytes, sizeof bytes, 0);
                if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR)))
                    continue;
                ::close(slots_[i].fd);  // dropped by the server: open the next one at once
                slots_[i].fd = -1;
            }
        }
    }

    quint16 port_;
    std::vector<Slot> slots_;
    std::atomic<bool> stop_{false};
    std::atomic<long> opened_{0};
    std::thread thread_;
};
