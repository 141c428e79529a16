#pragma once
// The connection thread's side of ServerSocket: it owns the listener and every
// socket, admits and evicts, reads and cuts lines, holds back what the gate says, and
// hands whole lines to the interface thread a bounded number at a time. Every member
// runs on the connection thread.
#include "platform/server_socket.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

// One thing the interface thread learns about a connection.
struct SocketEvent {
    enum class Kind { Lines, Closed, Failed };
    Kind kind = Kind::Lines;
    quint64 id = 0;
    QString address;     // with the first lines of a connection
    bool first = false;  // the connection's first lines: the interface thread meets it
    QByteArray bytes;    // whole lines, each with its LF
    int lines = 0;
    int errorCode = 0;
};

// What the interface thread has done with lines it was given.
struct LinesHandled {
    quint64 id = 0;
    int lines = 0;
    bool trusted = false;
};

class ConnectionWorker : public QObject {
    Q_OBJECT
public:
    ConnectionWorker(ServerSocket* ui, std::shared_ptr<ServerSocket::Shared> shared);
    ~ConnectionWorker() override;

    // Empty on success, else the reason.
    QString Listen(int port, quint64 generation, std::shared_ptr<LineGate> gate, int& bound);
    // Closes the listener and every connection, telling nobody.
    void StopListening();

    void Send(quint64 id, const QByteArray& bytes);
    void SendToAll(const QByteArray& bytes);
    void CloseConnection(quint64 id);
    void Handled(const std::vector<LinesHandled>& handled);
    int OpenFrom(const QString& address) const;

    // After a failed accept for want of descriptors, the listener rests this long.
    static constexpr int kAcceptBackoffMillis = 100;
    static constexpr int kListenBacklog = 4096;
    static constexpr int kAcceptsPerTurn = 32;

private:
    struct Connection {
        quint64 id = 0;
        QTcpSocket* socket = nullptr;
        QString address;
        bool trusted = false;
        bool known = false;  // the interface thread has met it
        int inFlight = 0;    // lines with the interface thread
        QByteArray partial;  // bytes since the last LF
        std::deque<QByteArray> lines;
        qint64 lineBytes = 0;
        qint64 turn = -1;  // the gate's state for the first of `lines`
        qint64 pendingCounted = 0;
    };

    void AcceptPending();
    void AcceptFailed();
    // Frees what a new connection from `address` needs; false when nothing may go.
    bool MakeRoomFor(const QString& address);
    // The connection that goes first when the server is full; `address` limits the
    // choice to that address.
    Connection* Evictable(const QString& address = QString()) const;
    void Read(Connection& c);
    void Pump();
    void Post(std::vector<SocketEvent> events);
    // Ends a connection; the interface thread hears of it if it knows it.
    void End(Connection& c, SocketEvent::Kind kind, int errorCode = 0);
    void Remove(quint64 id);
    void CountPending(Connection& c);
    void KeepWithinSendBudget();
    int UntrustedFrom(const QString& address) const;
    void SetTrusted(Connection& c, bool trusted);

    QPointer<ServerSocket> ui_;
    std::shared_ptr<ServerSocket::Shared> shared_;
    std::shared_ptr<LineGate> gate_;
    QTcpServer* listener_ = nullptr;
    QTimer* recheck_ = nullptr;
    QTimer* resume_ = nullptr;
    quint64 generation_ = 0;
    quint64 nextId_ = 1;
    quint64 sending_ = 0;   // the connection Send is writing to
    quint64 pumpFrom_ = 0;  // round robin: the pump starts after this connection
    int inFlight_ = 0;
    qint64 pendingTotal_ = 0;  // unsent bytes of all connections
    bool acceptQueued_ = false;
    std::map<quint64, std::unique_ptr<Connection>> open_;  // by id: accept order
    QHash<QString, int> untrusted_;                        // open and not trusted, by address
};
