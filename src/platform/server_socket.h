#pragma once
// The listening TCP server the client server is built on. Everything a peer can do
// without logging in is handled on a thread of the server's own (Qt Network on a
// worker thread): accepting, the per-address and total slots and who is evicted for
// whom, reading and cutting the stream into LF-ended lines, the line and guessing
// limits (a LineGate from the owner). The interface thread sees only whole lines, the
// connections those came from, and the ends of such connections, in bounded batches:
// a connection that never sends a whole line costs it nothing, however often it comes.
// What the protocol code relies on:
//  - every event (connect, read, disconnect, error) arrives on the interface thread;
//    connect comes with a connection's first whole line, just before its read event,
//    and ReceiveText then gives whole lines only, each with its LF;
//  - Close() of one connection runs its disconnect event at once, before it returns;
//  - SendText() queues the bytes for the connection thread, which sends them in the
//    order they were queued (SendToAll's among them); a send that fails there ends the
//    connection, which reaches the interface thread as its error event later;
//  - the connection list holds the connections the interface thread knows, in the
//    order it came to know them; a closed connection stays in it, no longer connected
//    and without its data, until the event loop removes it later, so a loop over the
//    list by index stays valid while connections close;
//  - Close() of the server drops every connection without disconnect events, freeing
//    each connection's data with it;
//  - memory is bounded: when the unsent bytes of all connections pass kSendBudget, the
//    connection with the largest backlog fails as a send would, a connection's own
//    backlog is held to kSendBacklogLimit, and what it has sent and not had handled to
//    kReadBuffer plus one line;
//  - no peer address can take every slot: a connection the owner has not marked
//    trusted (a client that has not logged in) is one of at most
//    kMaxUntrustedPerAddress from its address; when all MaxConnections() slots are
//    taken, or the process is out of descriptors, the address holding the most
//    untrusted connections loses its oldest for the new one. A connection whose line
//    is with the interface thread is not evicted until that line is handled, a trusted
//    one never; only when none can go is the new connection turned away.
#include "platform/app_error.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QThread;
class ServerSocket;
class ConnectionWorker;
struct SocketEvent;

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

// Decides, on the connection thread, when the next whole line of a connection that is
// not trusted may go to the interface thread.
class LineGate {
public:
    virtual ~LineGate() = default;
    // Milliseconds the line must still wait; 0 lets it go now (and counts it). `turn`
    // belongs to this line of this connection: -1 at first, kept between the calls.
    virtual qint64 WaitBeforeLine(const QString& address, const QByteArray& line, qint64& turn) = 0;
};

class ClientSocket : public QObject {
    Q_OBJECT
public:
    ~ClientSocket() override;

    bool Connected() const { return connected_; }

    SocketData* Data() const { return data_.get(); }
    void SetData(std::unique_ptr<SocketData> data) { data_ = std::move(data); }
    std::unique_ptr<SocketData> TakeData() { return std::move(data_); }

    // The whole lines that have arrived and not been taken yet, each with its LF.
    QByteArray ReceiveText();
    // Queues the bytes for sending; see the header comment.
    void SendText(const QByteArray& bytes);
    // Ends the connection; the disconnect event runs before this returns.
    void Close();
    // The peer's IPv4 address as dotted text; empty once the connection is closed.
    QString RemoteAddress() const;
    // A trusted connection keeps its slot when the server is full, and its lines pass
    // no gate; the connection thread learns of it once the line being handled is.
    void SetTrusted(bool trusted) { trusted_ = trusted; }
    bool Trusted() const { return trusted_; }

private:
    friend class ServerSocket;
    ClientSocket(ServerSocket* server, quint64 id, const QString& address);
    void Fail(SocketErrorEvent event, int code);
    void Drop();  // closes without any event (server stop)

    ServerSocket* server_;
    quint64 id_;
    QString address_;
    bool connected_ = true;
    bool closing_ = false;
    bool trusted_ = false;
    QByteArray inbox_;
    std::unique_ptr<SocketData> data_;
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
    bool Active() const { return active_; }
    int ListeningPort() const { return active_ ? listeningPort_ : 0; }

    // Opens the listener on every local IPv4 address; throws ESocketError on failure.
    void Open();
    // Closes the listener and drops every connection without disconnect events.
    void Close();

    int ActiveConnections() const { return int(connections_.size()); }
    ClientSocket* Connections(int index) const { return connections_.at(size_t(index)).get(); }

    // Queues the bytes for every open connection, known to this thread or not.
    void SendToAll(const QByteArray& bytes);

    // Connections open on the connection thread, whether this thread knows them or not.
    int OpenConnections() const { return shared_->open.load(); }
    // Of those, the ones from the address (asks the connection thread and waits).
    int OpenConnectionsFrom(const QString& address) const;

    // Slots for connections; takes effect for the next connection accepted.
    void SetMaxConnections(int count);
    int MaxConnections() const { return shared_->maxConnections.load(); }
    // Set before Open; used on the connection thread.
    void SetLineGate(std::shared_ptr<LineGate> gate) { gate_ = std::move(gate); }

    using ClientEvent = std::function<void(ClientSocket*)>;
    using ClientErrorEvent = std::function<void(ClientSocket*, SocketErrorEvent, int& errorCode)>;
    ClientEvent OnClientConnect;
    ClientEvent OnClientDisconnect;
    ClientEvent OnClientRead;
    ClientErrorEvent OnClientError;

    // A connection whose unsent bytes pile up past this (a peer that stops reading)
    // counts as a failed send.
    static constexpr qint64 kSendBacklogLimit = 4 * 1024 * 1024;
    static constexpr int kDefaultMaxConnections = 256;
    static constexpr int kMaxUntrustedPerAddress = 16;
    // The longest line a client may send (without its LF); a connection that goes past
    // it is closed.
    static constexpr qsizetype kMaxLineLength = 64 * 1024;
    static constexpr qint64 kReadBuffer = 64 * 1024;
    static constexpr qint64 kSendBudget = 64 * 1024 * 1024;
    static constexpr int kKernelSendBuffer = 64 * 1024;
    // Lines with the interface thread at once: all connections together, and one
    // trusted connection (an untrusted one has one at a time), so that a turn of the
    // event loop handles a bounded amount and painting and timers go on between.
    static constexpr int kLinesInFlight = 64;
    static constexpr int kLinesInFlightPerConnection = 16;
    // Unsent bytes of every connection together.
    qint64 PendingTotal() const { return shared_->pendingTotal.load(); }

    // What the two threads share.
    struct Shared {
        std::atomic<int> open{0};
        std::atomic<int> maxConnections{kDefaultMaxConnections};
        std::atomic<qint64> pendingTotal{0};
    };

private:
    friend class ClientSocket;
    friend class ConnectionWorker;
    void Deliver(quint64 generation, const std::vector<SocketEvent>& events);
    void Disconnected(ClientSocket* client, bool tellThread);
    // Runs `command` on the connection thread after everything queued before it.
    void Queue(std::function<void(ConnectionWorker&)> command);
    void Flush();
    void ScheduleSweep();
    void Sweep();
    // Runs one event handler guarded; counts nesting so the sweep never runs inside one.
    template <class Fn>
    void Dispatch(Fn&& fn);

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<LineGate> gate_;
    QThread* thread_ = nullptr;
    ConnectionWorker* worker_ = nullptr;
    int port_ = 0;
    int listeningPort_ = 0;
    bool active_ = false;
    quint64 generation_ = 0;
    int dispatchDepth_ = 0;
    bool sweepScheduled_ = false;
    bool flushScheduled_ = false;
    std::vector<std::function<void(ConnectionWorker&)>> outbox_;
    std::vector<std::unique_ptr<ClientSocket>> connections_;
    std::unordered_map<quint64, ClientSocket*> byId_;
};
