#pragma once
// The listening TCP server the client server is built on, over QTcpServer/QTcpSocket,
// with the semantics its protocol code relies on:
//  - every event (connect, read, disconnect, error) arrives on the interface thread;
//  - Close() of one connection runs its disconnect event at once, before it returns;
//  - Send() is one attempt; when it fails, the error event (and through the error
//    handler's close, the disconnect event) runs inside Send();
//  - the connection list keeps accept order; a closed connection stays in it, no longer
//    connected and without its data, until the event loop removes it later, so a loop
//    over the list by index stays valid while connections close;
//  - Close() of the server drops every connection without disconnect events, freeing
//    each connection's data with it;
//  - memory is bounded: when the unsent bytes of all connections pass kSendBudget, the
//    connection with the largest backlog fails as a send would (its error event closes
//    it), and what a connection has received but not taken is held to kReadBuffer;
//  - no peer address can take every slot: a connection the owner has not marked
//    trusted (a client that has not logged in) is one of at most
//    kMaxUntrustedPerAddress from its address, and when all kMaxConnections slots are
//    taken the oldest untrusted connection is closed (its disconnect event runs) to make
//    room for the new one; a trusted connection is never closed for this, and only
//    when every slot is trusted is the new connection turned away;
//  - a read handler may leave bytes unread and ask for its read event again on a later
//    turn of the event loop (ReadAgainLater), so that one busy peer cannot hold the
//    loop.
#include "platform/app_error.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTimer;
class QTcpSocket;
class ServerSocket;

// What a connection's data slot holds; freed with the connection at the latest.
class SocketData {
public:
    virtual ~SocketData() = default;
};

// A socket operation failed (opening the listener, or an error no handler took care of).
class ESocketError : public AppError {
public:
    using AppError::AppError;
};

enum class SocketErrorEvent { General, Send, Receive, Disconnect };

class ClientSocket : public QObject {
    Q_OBJECT
public:
    ~ClientSocket() override;

    bool Connected() const { return connected_; }

    SocketData* Data() const { return data_.get(); }
    void SetData(std::unique_ptr<SocketData> data) { data_ = std::move(data); }
    std::unique_ptr<SocketData> TakeData() { return std::move(data_); }

    // Every byte that has arrived and not been taken yet.
    QByteArray ReceiveText();
    // One attempt, no queue of our own beyond a bounded backlog; see the .cpp.
    void SendText(const QByteArray& bytes);
    // Bytes handed to SendText that the system has not taken yet.
    qint64 PendingBytes() const;
    // Ends the connection; the disconnect event runs before this returns.
    void Close();
    // The peer's IPv4 address as dotted text (an IPv4-mapped IPv6 peer in its IPv4
    // form); empty once the connection is closed.
    QString RemoteAddress() const;
    // Received bytes not taken yet.
    qint64 BytesAvailable() const;
    // The read event comes again after delayMillis, whether or not anything new
    // arrives; a later request replaces an earlier one still waiting.
    void ReadAgainLater(int delayMillis = 0);
    // A trusted connection keeps its slot when the server is full.
    void SetTrusted(bool trusted) { trusted_ = trusted; }
    bool Trusted() const { return trusted_; }

private:
    friend class ServerSocket;
    ClientSocket(ServerSocket* server, QTcpSocket* socket);
    void Fail(SocketErrorEvent event, int code);
    void Drop();          // closes without any event (server stop)
    void CountPending();  // brings the server's total of unsent bytes up to date

    ServerSocket* server_;
    QTcpSocket* socket_;
    QString address_;
    bool connected_ = true;
    bool closing_ = false;
    bool sending_ = false;
    bool trusted_ = false;
    int sendError_ = 0;
    qint64 pendingCounted_ = 0;  // this connection's share of the server's total
    std::unique_ptr<SocketData> data_;
    QTimer* readAgain_;
};

class ServerSocket : public QObject {
    Q_OBJECT
public:
    explicit ServerSocket(QObject* owner = nullptr);
    ~ServerSocket() override;

    // The port a start listens on; 0 lets the system choose (see ListeningPort).
    int Port() const { return port_; }
    // Ignored while the listener is open.
    void SetPort(int port);
    bool Active() const;
    int ListeningPort() const;

    // Opens the listener on every local IPv4 address; throws ESocketError on failure.
    void Open();
    // Closes the listener and drops every connection without disconnect events.
    void Close();

    int ActiveConnections() const { return int(connections_.size()); }
    ClientSocket* Connections(int index) const { return connections_.at(size_t(index)).get(); }

    using ClientEvent = std::function<void(ClientSocket*)>;
    using ClientErrorEvent = std::function<void(ClientSocket*, SocketErrorEvent, int& errorCode)>;
    ClientEvent OnClientConnect;
    ClientEvent OnClientDisconnect;
    ClientEvent OnClientRead;
    ClientErrorEvent OnClientError;

    // A connection whose unsent bytes pile up past this (a peer that stops reading)
    // counts as a failed send.
    static constexpr qint64 kSendBacklogLimit = 4 * 1024 * 1024;
    // Bounds on what all connections together may hold; the connections' count is
    // kMaxConnections unless the program's descriptor budget leaves room for fewer.
    static constexpr int kMaxConnections = 256;
    void SetMaxConnections(int max) { maxConnections_ = max; }
    int MaxConnections() const { return maxConnections_; }
    static constexpr int kMaxUntrustedPerAddress = 16;
    static constexpr qint64 kReadBuffer = 64 * 1024;
    static constexpr qint64 kSendBudget = 64 * 1024 * 1024;
    static constexpr int kKernelSendBuffer = 64 * 1024;
    // Unsent bytes of every connection together.
    qint64 PendingTotal() const { return pendingTotal_; }

private:
    friend class ClientSocket;
    void AcceptPending();
    // Closes what must go for a new connection from `address`; false when there is
    // still no room for it.
    bool MakeRoomFor(const QString& address);
    ClientSocket* OldestUntrusted(const QString& address) const;  // any address when empty
    void Disconnected(ClientSocket* client);
    int ConnectedCount() const;
    void KeepWithinSendBudget();
    void ScheduleSweep();
    void Sweep();
    // Runs one event handler guarded; counts nesting so the sweep never runs inside one.
    template <class Fn>
    void Dispatch(Fn&& fn);

    QTcpServer* listener_;
    int port_ = 0;
    int maxConnections_ = kMaxConnections;
    int dispatchDepth_ = 0;
    bool sweepScheduled_ = false;
    qint64 pendingTotal_ = 0;
    std::vector<std::unique_ptr<ClientSocket>> connections_;
};
