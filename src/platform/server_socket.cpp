#include "platform/server_socket.h"

#include "platform/app_error.h"
#include "platform/guard.h"

#include <QHostAddress>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {
int CodeOf(QAbstractSocket::SocketError error) { return 10000 + int(error); }

QString DottedAddress(const QTcpSocket* socket)
{
    const QHostAddress peer = socket->peerAddress();
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}
}  // namespace

// ---- one connection -------------------------------------------------------------

ClientSocket::ClientSocket(ServerSocket* server, QTcpSocket* socket)
    : QObject(server), server_(server), socket_(socket), address_(DottedAddress(socket)), readAgain_(new QTimer(this))
{
    socket_->setParent(this);
    readAgain_->setSingleShot(true);
    connect(readAgain_, &QTimer::timeout, this, [this] {
        if (connected_ && !closing_ && server_->OnClientRead)
            server_->Dispatch([&] { server_->OnClientRead(this); });
    });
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
    CountPending();
    int error = sendError_;
    if (!written || socket_->state() != QAbstractSocket::ConnectedState)
        error = error ? error : CodeOf(socket_->error());
    else if (socket_->bytesToWrite() > ServerSocket::kSendBacklogLimit)
        error = CodeOf(QAbstractSocket::SocketResourceError);
    if (error == 0) {
        server_->KeepWithinSendBudget();
        return;
    }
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

void ClientSocket::CountPending()
{
    const qint64 now = connected_ && !closing_ ? socket_->bytesToWrite() : 0;
    server_->pendingTotal_ += now - pendingCounted_;
    pendingCounted_ = now;
}

qint64 ClientSocket::PendingBytes() const { return connected_ ? socket_->bytesToWrite() : 0; }

QString ClientSocket::RemoteAddress() const { return connected_ ? address_ : QString(); }

qint64 ClientSocket::BytesAvailable() const { return connected_ ? socket_->bytesAvailable() : 0; }

void ClientSocket::ReadAgainLater(int delayMillis)
{
    if (connected_ && !closing_)
        readAgain_->start(std::max(0, delayMillis));
}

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
    readAgain_->stop();
    CountPending();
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
    // IPv4 only: one login per address must not be dodged by switching family.
    if (!listener_->listen(QHostAddress::AnyIPv4, quint16(port_)))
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
        if (!MakeRoomFor(DottedAddress(socket))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A peer that sends faster than its lines are handled waits in its own kernel
        // buffers, not in ours.
        socket->setReadBufferSize(kReadBuffer);
        // Left to itself the system lets a peer that stops reading park megabytes per
        // connection in the kernel; a fixed buffer keeps that share bounded too.
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kKernelSendBuffer);
        connections_.push_back(std::unique_ptr<ClientSocket>(new ClientSocket(this, socket)));
        ClientSocket* client = connections_.back().get();
        // A QPointer guards against the client being swept while a nested loop runs.
        QPointer<ClientSocket> guard(client);
        connect(socket, &QTcpSocket::readyRead, this, [this, guard] {
            if (guard && guard->connected_ && OnClientRead)
                Dispatch([&] { OnClientRead(guard); });
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [guard] {
            if (guard)
                guard->CountPending();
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

ClientSocket* ServerSocket::OldestUntrusted(const QString& address) const
{
    for (const auto& client : connections_)
        if (client->connected_ && !client->closing_ && !client->trusted_ &&
            (address.isEmpty() || client->address_ == address))
            return client.get();
    return nullptr;
}

bool ServerSocket::MakeRoomFor(const QString& address)
{
    const auto fromAddress = std::count_if(connections_.begin(), connections_.end(), [&](auto& c) {
        return c->connected_ && !c->closing_ && !c->trusted_ && c->address_ == address;
    });
    if (fromAddress >= kMaxUntrustedPerAddress)
        if (ClientSocket* oldest = OldestUntrusted(address))
            Dispatch([&] { oldest->Close(); });
    if (ConnectedCount() < maxConnections_)
        return true;
    ClientSocket* oldest = OldestUntrusted(QString());
    if (!oldest)
        return false;
    Dispatch([&] { oldest->Close(); });
    return ConnectedCount() < maxConnections_;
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
    client->readAgain_->stop();
    client->CountPending();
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

int ServerSocket::ConnectedCount() const
{
    return int(std::count_if(connections_.begin(), connections_.end(), [](auto& c) { return c->connected_; }));
}

void ServerSocket::KeepWithinSendBudget()
{
    while (pendingTotal_ > kSendBudget) {
        ClientSocket* largest = nullptr;
        for (auto& client : connections_)
            if (client->connected_ && !client->closing_ &&
                (!largest || client->pendingCounted_ > largest->pendingCounted_))
                largest = client.get();
        if (!largest || largest->pendingCounted_ == 0)
            return;
        largest->Fail(SocketErrorEvent::Send, CodeOf(QAbstractSocket::SocketResourceError));
        largest->Close();  // the bound holds even if the handler kept the connection
    }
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
