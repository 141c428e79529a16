#include "platform/server_socket.h"

#include "platform/app_error.h"
#include "platform/connection_worker.h"
#include "platform/guard.h"

#include <QScopeGuard>
#include <QThread>
#include <utility>

// ---- one connection, as the interface thread sees it ------------------------------

ClientSocket::ClientSocket(ServerSocket* server, quint64 id, const QString& address)
    : QObject(server), server_(server), id_(id), address_(address)
{
}

ClientSocket::~ClientSocket() = default;

QByteArray ClientSocket::ReceiveText() { return connected_ ? std::exchange(inbox_, QByteArray()) : QByteArray(); }

void ClientSocket::SendText(const QByteArray& bytes)
{
    if (!connected_ || closing_)
        return;
    server_->Queue([id = id_, bytes](ConnectionWorker& worker) { worker.Send(id, bytes); });
}

void ClientSocket::Close()
{
    if (connected_)
        server_->Disconnected(this, true);
}

QString ClientSocket::RemoteAddress() const { return connected_ ? address_ : QString(); }

void ClientSocket::Fail(SocketErrorEvent event, int code)
{
    if (!connected_)
        return;
    int errorCode = code;
    if (server_->OnClientError)
        server_->OnClientError(this, event, errorCode);
    if (connected_ && !closing_)
        server_->Disconnected(this, true);  // gone on the connection thread in any case
    if (errorCode != 0)
        throw ESocketError(QStringLiteral("Socket error %1").arg(errorCode));
}

void ClientSocket::Drop()
{
    connected_ = false;
    closing_ = true;
    inbox_.clear();
    data_.reset();
}

// ---- the server -------------------------------------------------------------------

ServerSocket::ServerSocket(QObject* owner) : QObject(owner), shared_(std::make_shared<Shared>()) {}

ServerSocket::~ServerSocket()
{
    Close();
    if (thread_) {
        thread_->quit();
        thread_->wait();
        delete thread_;
    }
}

void ServerSocket::SetPort(int port)
{
    if (!Active())
        port_ = port;
}

void ServerSocket::SetMaxConnections(int count) { shared_->maxConnections = std::max(1, count); }

void ServerSocket::Open()
{
    if (Active())
        return;
    if (port_ < 0 || port_ > 65535)
        throw ESocketError(QStringLiteral("Socket error: port %1 is out of range").arg(port_));
    if (!thread_) {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("client connections"));
        worker_ = new ConnectionWorker(this, shared_);
        worker_->moveToThread(thread_);
        connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_->start();
    }
    Flush();
    QString failure;
    int bound = 0;
    const quint64 generation = ++generation_;
    QMetaObject::invokeMethod(
        worker_, [&] { failure = worker_->Listen(port_, generation, gate_, bound); }, Qt::BlockingQueuedConnection);
    if (!failure.isEmpty())
        throw ESocketError(QStringLiteral("Socket error: ") + failure);
    listeningPort_ = bound;
    active_ = true;
}

void ServerSocket::Close()
{
    ++generation_;  // whatever the old connections still had on the way is dropped
    outbox_.clear();
    if (worker_)
        QMetaObject::invokeMethod(
            worker_, [this] { worker_->StopListening(); }, Qt::BlockingQueuedConnection);
    active_ = false;
    for (auto& client : connections_)
        client->Drop();
    byId_.clear();
    ScheduleSweep();
}

int ServerSocket::OpenConnectionsFrom(const QString& address) const
{
    int count = 0;
    if (worker_)
        QMetaObject::invokeMethod(
            worker_, [&] { count = worker_->OpenFrom(address); }, Qt::BlockingQueuedConnection);
    return count;
}

void ServerSocket::SendToAll(const QByteArray& bytes)
{
    Queue([bytes](ConnectionWorker& worker) { worker.SendToAll(bytes); });
}

template <class Fn>
void ServerSocket::Dispatch(Fn&& fn)
{
    ++dispatchDepth_;
    GuardedCallback(std::forward<Fn>(fn));
    --dispatchDepth_;
}

void ServerSocket::Deliver(quint64 generation, const std::vector<SocketEvent>& events)
{
    if (generation != generation_)
        return;
    std::vector<LinesHandled> handled;
    for (const SocketEvent& event : events) {
        auto found = byId_.find(event.id);
        ClientSocket* client = found == byId_.end() ? nullptr : found->second;
        switch (event.kind) {
        case SocketEvent::Kind::Lines:
            if (!client && event.first) {
                connections_.push_back(std::unique_ptr<ClientSocket>(new ClientSocket(this, event.id, event.address)));
                client = connections_.back().get();
                byId_.emplace(event.id, client);
                if (OnClientConnect)
                    Dispatch([&] { OnClientConnect(client); });
            }
            if (client && client->connected_ && !client->closing_) {
                client->inbox_ += event.bytes;
                if (OnClientRead)
                    Dispatch([&] { OnClientRead(client); });
            }
            handled.push_back(LinesHandled{event.id, event.lines, client && client->trusted_});
            break;
        case SocketEvent::Kind::Closed:
            if (client && client->connected_)
                Dispatch([&] { Disconnected(client, false); });
            break;
        case SocketEvent::Kind::Failed:
            if (client && client->connected_)
                Dispatch([&] { client->Fail(SocketErrorEvent::General, event.errorCode); });
            break;
        }
        if (generation != generation_)
            return;  // a handler stopped the server
    }
    if (!handled.empty())
        Queue([handled = std::move(handled)](ConnectionWorker& worker) { worker.Handled(handled); });
    Flush();  // the connection thread goes on with the next lines at once
}

void ServerSocket::Disconnected(ClientSocket* client, bool tellThread)
{
    // A second close from inside the handler must not run it again.
    if (client->closing_)
        return;
    client->closing_ = true;
    if (tellThread)
        Queue([id = client->id_](ConnectionWorker& worker) { worker.CloseConnection(id); });
    // The handler sees the connection still connected; afterwards it is closed and its
    // data freed, and the event loop removes it from the list later.
    auto finish = qScopeGuard([this, client] {
        client->connected_ = false;
        client->inbox_.clear();
        client->data_.reset();
        ScheduleSweep();
    });
    if (OnClientDisconnect)
        OnClientDisconnect(client);
}

void ServerSocket::Queue(std::function<void(ConnectionWorker&)> command)
{
    if (!worker_ || !active_)
        return;
    outbox_.push_back(std::move(command));
    if (!flushScheduled_) {
        flushScheduled_ = true;
        QMetaObject::invokeMethod(this, &ServerSocket::Flush, Qt::QueuedConnection);
    }
}

void ServerSocket::Flush()
{
    flushScheduled_ = false;
    if (outbox_.empty() || !worker_)
        return;
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, commands = std::exchange(outbox_, {})] {
            for (const auto& command : commands)
                command(*worker);
        },
        Qt::QueuedConnection);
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
        if (const auto found = byId_.find((*it)->id_); found != byId_.end() && found->second == it->get())
            byId_.erase(found);
        (*it).release()->deleteLater();
        it = connections_.erase(it);
    }
}
