#include "platform/server_socket.h"

#include "platform/app_error.h"
#include "platform/guard.h"

#include <QHostAddress>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
int CodeOf(QAbstractSocket::SocketError error) { return 10000 + int(error); }
}  // namespace

// ---- one connection -------------------------------------------------------------

ClientSocket::ClientSocket(ServerSocket* server, QTcpSocket* socket) : QObject(server), server_(server), socket_(socket)
{
    socket_->setParent(this);
    QHostAddress peer = socket_->peerAddress();
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    address_ = isV4 ? QHostAddress(v4).toString() : peer.toString();
}

ClientSocket::~ClientSocket() = default;

QByteArray ClientSocket::ReceiveText() { return connected_ ? socket_->readAll() : QByteArray(); }

void ClientSocket::SendText(const QByteArray& bytes)
{
    if (!connected_ || closing_)
        return;
    // Hand the bytes to the system now. Whatever goes wrong meanwhile (a reset peer
    // included) is this send's failure, reported through the error event right here.
    sending_ = true;
    sendError_ = 0;
    const bool written = socket_->write(bytes) == bytes.size();
    if (written)
        socket_->flush();
    sending_ = false;
    int error = sendError_;
    if (!written || socket_->state() != QAbstractSocket::ConnectedState)
        error = error ? error : CodeOf(socket_->error());
    else if (socket_->bytesToWrite() > ServerSocket::kSendBacklogLimit)
        error = CodeOf(QAbstractSocket::SocketResourceError);
    if (error == 0)
        return;
    Fail(SocketErrorEvent::Send, error);
    if (connected_ && socket_->state() != QAbstractSocket::ConnectedState)
        Close();  // the handler kept a connection that is gone
}

void ClientSocket::Close()
{
    if (!connected_)
        return;
    server_->Disconnected(this);
}

qint64 ClientSocket::PendingBytes() const { return connected_ ? socket_->bytesToWrite() : 0; }

QString ClientSocket::RemoteAddress() const { return connected_ ? address_ : QString(); }

void ClientSocket::Fail(SocketErrorEvent event, int code)
{
    if (!connected_)
        return;
    int errorCode = code;
    if (server_->OnClientError)
        server_->OnClientError(this, event, errorCode);
    if (errorCode != 0) {
        Close();
        throw ESocketError(QStringLiteral("Socket error %1").arg(errorCode));
    }
}

void ClientSocket::Drop()
{
    if (!connected_)
        return;
    connected_ = false;
    closing_ = true;
    socket_->disconnect(server_);
    socket_->abort();
    data_.reset();
}

// ---- the listener ---------------------------------------------------------------

ServerSocket::ServerSocket(QObject* owner) : QObject(owner), listener_(new QTcpServer(this))
{
    connect(listener_, &QTcpServer::newConnection, this, &ServerSocket::AcceptPending);
}

ServerSocket::~ServerSocket()
{
    for (auto& client : connections_)
        client->Drop();
}

void ServerSocket::SetPort(int port)
{
    if (!Active())
        port_ = port;
}

bool ServerSocket::Active() const { return listener_->isListening(); }

int ServerSocket::ListeningPort() const { return Active() ? int(listener_->serverPort()) : 0; }

void ServerSocket::Open()
{
    if (Active())
        return;
    if (port_ < 0 || port_ > 65535)
        throw ESocketError(QStringLiteral("Socket error: port %1 is out of range").arg(port_));
    listener_->setListenBacklogSize(256);
    if (!listener_->listen(QHostAddress::Any, quint16(port_)))
        throw ESocketError(QStringLiteral("Socket error: ") + listener_->errorString());
}

void ServerSocket::Close()
{
    listener_->close();
    for (auto& client : connections_)
        client->Drop();
    ScheduleSweep();
}

template <class Fn>
void ServerSocket::Dispatch(Fn&& fn)
{
    ++dispatchDepth_;
    GuardedCallback(std::forward<Fn>(fn));
    --dispatchDepth_;
}

void ServerSocket::AcceptPending()
{
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        connections_.push_back(std::unique_ptr<ClientSocket>(new ClientSocket(this, socket)));
        ClientSocket* client = connections_.back().get();
        // A QPointer guards against the client being swept while a nested loop runs.
        QPointer<ClientSocket> guard(client);
        connect(socket, &QTcpSocket::readyRead, this, [this, guard] {
            if (guard && guard->connected_ && OnClientRead)
                Dispatch([&] { OnClientRead(guard); });
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, guard] {
            if (guard && guard->connected_ && !guard->sending_)
                Dispatch([&] { Disconnected(guard); });
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, guard](QAbstractSocket::SocketError error) {
            // A peer's orderly close is the disconnect event, not an error.
            if (guard && guard->sending_) {
                guard->sendError_ = CodeOf(error);
                return;
            }
            if (!guard || !guard->connected_ || error == QAbstractSocket::RemoteHostClosedError)
                return;
            Dispatch([&] { guard->Fail(SocketErrorEvent::General, CodeOf(error)); });
        });
        if (OnClientConnect)
            Dispatch([&] { OnClientConnect(client); });
    }
}

void ServerSocket::Disconnected(ClientSocket* client)
{
    // A second close from inside the handler (a failed send to this very connection)
    // must not run it again.
    if (client->closing_)
        return;
    client->closing_ = true;
    client->socket_->disconnect(this);
    client->socket_->flush();
    client->socket_->abort();
    // The handler sees the connection still connected; afterwards it is closed and its
    // data freed, and the event loop removes it from the list later.
    auto finish = qScopeGuard([this, client] {
        client->connected_ = false;
        client->data_.reset();
        ScheduleSweep();
    });
    if (OnClientDisconnect)
        OnClientDisconnect(client);
}

void ServerSocket::ScheduleSweep()
{
    if (sweepScheduled_)
        return;
    sweepScheduled_ = true;
    QMetaObject::invokeMethod(this, &ServerSocket::Sweep, Qt::QueuedConnection);
}

void ServerSocket::Sweep()
{
    sweepScheduled_ = false;
    if (dispatchDepth_ > 0) {  // a handler is still on the stack (nested event loop)
        ScheduleSweep();
        return;
    }
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->connected_) {
            ++it;
            continue;
        }
        (*it).release()->deleteLater();
        it = connections_.erase(it);
    }
}
