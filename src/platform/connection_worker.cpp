/*
 * Runs the connection thread's half of the server. A listener admits IPv4 connections, and each
 * socket's bytes are cut at LF into lines. Pump hands those lines to the interface thread in
 * queued batches, each tagged with the listen generation. Handled reports how many lines the
 * interface thread has finished, which frees room for more and updates each connection's trust.
 * Admission evicts an untrusted, idle connection to make room, and sends are bounded per
 * connection and in total. open_, untrusted_, inFlight_ and pendingTotal_ move together, and
 * Remove undoes one connection's share of all of them.
 */
#include "platform/connection_worker.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
// Moves Qt's socket error enum into a range of its own, e.g. ConnectionRefusedError (0) becomes
// 10000.
int CodeOf(QAbstractSocket::SocketError error) { return 10000 + int(error); }

QString DottedAddress(const QTcpSocket* socket)
{
    const QHostAddress peer = socket->peerAddress();
    bool isV4 = false;
    // A peer given in IPv4-mapped form comes out as the plain dotted address, so per-address
    // counts use one spelling of each host.
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}
}  // namespace

ConnectionWorker::ConnectionWorker(ServerSocket* ui, std::shared_ptr<ServerSocket::Shared> shared)
    : ui_(ui), shared_(std::move(shared)), recheck_(new QTimer(this)), resume_(new QTimer(this))
{
    // recheck_ retries the pump after a gate wait; resume_ ends the accept pause set by
    // AcceptFailed, but only if a listener is still listening by then.
    recheck_->setSingleShot(true);
    connect(recheck_, &QTimer::timeout, this, &ConnectionWorker::Pump);
    resume_->setSingleShot(true);
    connect(resume_, &QTimer::timeout, this, [this] {
        if (listener_ && listener_->isListening())
            listener_->resumeAccepting();
    });
}

ConnectionWorker::~ConnectionWorker() { StopListening(); }

// Drops any earlier listener and its connections without telling anyone, so events from the old
// listen stop; generation_ then tags every later batch. On failure the listener is freed and a
// non-empty reason is returned; bound is written only on success and holds the port actually
// bound.
QString ConnectionWorker::Listen(int port, quint64 generation, std::shared_ptr<LineGate> gate, int& bound)
{
    StopListening();
    generation_ = generation;
    gate_ = std::move(gate);
    listener_ = new QTcpServer(this);
    // Left to itself the listener accepts for as long as connections wait, which under
    // peers that reconnect at once is for ever. It stops at kAcceptsPerTurn pending
    // ones; they are taken after it has returned, and the other sockets go on between.
    listener_->setMaxPendingConnections(kAcceptsPerTurn);
    // Many newConnection signals fold into one queued AcceptPending; the flag is cleared before
    // accepting, so arrivals during the drain queue another turn.
    connect(listener_, &QTcpServer::newConnection, this, [this] {
        if (acceptQueued_)
            return;
        acceptQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                acceptQueued_ = false;
                AcceptPending();
            },
            Qt::QueuedConnection);
    });
    connect(listener_, &QTcpServer::acceptError, this, &ConnectionWorker::AcceptFailed);
    // Deep enough that peers reopening dropped connections as fast as they can do not
    // fill it: a full queue drops a newcomer's SYN, which costs it a second or more
    // before its retry. The system caps it (net.core.somaxconn, 4096 by default).
    listener_->setListenBacklogSize(kListenBacklog);
    // IPv4 only: one login per address must not be dodged by switching family.
    if (!listener_->listen(QHostAddress::AnyIPv4, quint16(port))) {
        const QString reason = listener_->errorString();
        delete listener_;
        listener_ = nullptr;
        return reason.isEmpty() ? QStringLiteral("cannot listen") : reason;
    }
    bound = int(listener_->serverPort());
    return QString();
}

void ConnectionWorker::StopListening()
{
    // Ids are copied first because Remove erases from open_.
    std::vector<quint64> ids;
    for (const auto& [id, c] : open_)
        ids.push_back(id);
    for (quint64 id : ids)
        Remove(id);
    inFlight_ = 0;
    delete listener_;
    listener_ = nullptr;
    recheck_->stop();
    resume_->stop();
}

// ---- admission ------------------------------------------------------------------

void ConnectionWorker::AcceptPending()
{
    while (listener_) {
        QTcpSocket* socket = listener_->nextPendingConnection();
        if (!socket)
            break;
        // A connection its peer has already dropped while it waited is discarded uncounted.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        const QString address = DottedAddress(socket);
        // MakeRoomFor may end other connections; a refused newcomer is aborted at once rather than
        // closed gracefully.
        if (!MakeRoomFor(address)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A peer that sends faster than its lines are handled waits in its own kernel
        // buffers, not in ours.
        socket->setReadBufferSize(ServerSocket::kReadBuffer);
        // Left to itself the system lets a peer that stops reading park megabytes per
        // connection in the kernel; a fixed buffer keeps that share bounded too.
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, ServerSocket::kKernelSendBuffer);
        socket->setParent(this);  // not the listener's: a restart replaces that
        auto connection = std::make_unique<Connection>();
        // Ids only grow, so open_ iterates in accept order, and a handler holding the id of an
        // ended connection finds nothing.
        connection->id = nextId_++;
        connection->socket = socket;
        connection->address = address;
        const quint64 id = connection->id;
        open_.emplace(id, std::move(connection));
        // Every new connection starts untrusted and counts against its address.
        ++untrusted_[address];
        shared_->open = int(open_.size());
        // Handlers capture the id, not the Connection, and look it up again, since the connection
        // may already be erased.
        connect(socket, &QTcpSocket::readyRead, this, [this, id] {
            const auto it = open_.find(id);
            if (it != open_.end()) {
                Read(*it->second);
                Pump();
            }
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, id] {
            if (const auto it = open_.find(id); it != open_.end())
                CountPending(*it->second);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] {
            if (const auto it = open_.find(id); it != open_.end())
                End(*it->second, SocketEvent::Kind::Closed);
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, id](QAbstractSocket::SocketError error) {
            const auto it = open_.find(id);
            if (it == open_.end())
                return;
            // A peer's orderly close is the disconnect event, not an error; during a
            // send it is that send's failure.
            if (error == QAbstractSocket::RemoteHostClosedError && id != sending_)
                End(*it->second, SocketEvent::Kind::Closed);
            else
                End(*it->second, SocketEvent::Kind::Failed, CodeOf(error));
        });
    }
}

void ConnectionWorker::AcceptFailed()
{
    // Out of descriptors (or memory): the kernel keeps the connection queued. Make room
    // as a full server would, and rest a moment instead of spinning on the listener.
    if (!listener_)
        return;
    listener_->pauseAccepting();
    if (Connection* victim = Evictable())
        End(*victim, SocketEvent::Kind::Closed);
    resume_->start(kAcceptBackoffMillis);
}

// An address with no untrusted connections gives 0.
int ConnectionWorker::UntrustedFrom(const QString& address) const { return untrusted_.value(address); }

// Keeps untrusted_ in step with the flags and removes an address at zero, e.g. two untrusted from
// A: one trusted leaves 1, the second removes A.
void ConnectionWorker::SetTrusted(Connection& c, bool trusted)
{
    if (c.trusted == trusted)
        return;
    c.trusted = trusted;
    int& count = untrusted_[c.address];
    count += trusted ? -1 : 1;
    if (count == 0)
        untrusted_.remove(c.address);
}

// Only untrusted connections with no lines in flight are candidates. The address with the most
// candidates wins, and ties go to the address whose oldest candidate is older. That oldest is its
// lowest id, because open_ walks in id order. Example: A holds 3 and 7, B holds 2, 5 and 9, so B
// wins and 2 goes.
ConnectionWorker::Connection* ConnectionWorker::Evictable(const QString& address) const
{
    struct Share {
        int count = 0;
        Connection* oldest = nullptr;
    };
    std::map<QString, Share> shares;  // node-based: `most` stays valid
    Share* most = nullptr;
    for (const auto& [id, c] : open_) {
        if (c->trusted || c->inFlight > 0 || (!address.isEmpty() && c->address != address))
            continue;
        Share& share = shares[c->address];
        if (!share.oldest)
            share.oldest = c.get();
        ++share.count;
        if (!most || share.count > most->count || (share.count == most->count && share.oldest->id < most->oldest->id))
            most = &share;
    }
    return most ? most->oldest : nullptr;
}

// First the per-address cap on untrusted connections, evicting only from this address, then the
// total cap, evicting from any; a maxConnections below 1 counts as 1. Returns false, refusing the
// newcomer, when no candidate is left.
bool ConnectionWorker::MakeRoomFor(const QString& address)
{
    if (UntrustedFrom(address) >= ServerSocket::kMaxUntrustedPerAddress) {
        Connection* victim = Evictable(address);
        if (!victim)
            return false;
        End(*victim, SocketEvent::Kind::Closed);
    }
    while (int(open_.size()) >= std::max(1, shared_->maxConnections.load())) {
        Connection* victim = Evictable();
        if (!victim)
            return false;
        End(*victim, SocketEvent::Kind::Closed);
    }
    return true;
}

// ---- lines ----------------------------------------------------------------------

void ConnectionWorker::Read(Connection& c)
{
    // Buffered lines plus their LFs may take at most kReadBuffer bytes; once full, the rest stays
    // in the socket until Pump drains lines and reads again.
    while (c.lineBytes < ServerSocket::kReadBuffer) {
        const QByteArray chunk = c.socket->read(ServerSocket::kReadBuffer - c.lineBytes);
        if (chunk.isEmpty())
            return;
        qsizetype pos = 0;
        // Each LF completes partial into a line; the LF itself is not stored, but lineBytes counts
        // it.
        for (qsizetype lf; (lf = chunk.indexOf('\n', pos)) >= 0; pos = lf + 1) {
            c.partial.append(chunk.constData() + pos, lf - pos);
            // An over-long line stops the cutting; the check after the loop then ends the
            // connection.
            if (c.partial.size() > ServerSocket::kMaxLineLength)
                break;
            c.lineBytes += c.partial.size() + 1;
            c.lines.push_back(std::exchange(c.partial, QByteArray()));
        }
        // Bytes after the last LF wait in partial for the next read.
        if (pos < chunk.size())
            c.partial.append(chunk.constData() + pos, chunk.size() - pos);
        if (c.partial.size() > ServerSocket::kMaxLineLength) {
            // Not speaking the protocol: its lines still waiting are dropped with it.
            End(c, SocketEvent::Kind::Closed);
            return;
        }
    }
}

// Round robin starts after pumpFrom_, the last connection given lines, e.g. ids 1 to 4 with
// pumpFrom_ 2 give 3, 4, 1, 2. Ids are gathered first because Read may end a connection. The pump
// stops once kLinesInFlight lines are out in total; each connection may have 1 line out when
// untrusted, kLinesInFlightPerConnection when trusted.
void ConnectionWorker::Pump()
{
    if (!ui_)
        return;
    std::vector<SocketEvent> events;
    qint64 recheck = -1;
    std::vector<quint64> order;
    order.reserve(open_.size());
    for (auto it = open_.upper_bound(pumpFrom_); it != open_.end(); ++it)
        order.push_back(it->first);
    for (auto it = open_.begin(); it != open_.end() && it->first <= pumpFrom_; ++it)
        order.push_back(it->first);
    for (quint64 id : order) {
        if (inFlight_ >= ServerSocket::kLinesInFlight)
            break;
        auto it = open_.find(id);
        if (it == open_.end())
            continue;
        // What waited in the socket for room comes in first.
        if (it->second->lineBytes < ServerSocket::kReadBuffer && it->second->socket->bytesAvailable() > 0) {
            Read(*it->second);
            it = open_.find(id);
            if (it == open_.end())
                continue;
        }
        Connection& c = *it->second;
        const int cap = c.trusted ? ServerSocket::kLinesInFlightPerConnection : 1;
        SocketEvent event;
        event.id = c.id;
        while (!c.lines.empty() && c.inFlight + event.lines < cap &&
               inFlight_ + event.lines < ServerSocket::kLinesInFlight) {
            // Only untrusted lines meet the gate. A positive wait holds this connection's queue
            // and keeps the shortest wait seen; c.turn goes with the front line and is reset once
            // that line passes.
            if (!c.trusted && gate_) {
                const qint64 wait = gate_->WaitBeforeLine(c.address, c.lines.front(), c.turn);
                if (wait > 0) {
                    recheck = recheck < 0 ? wait : std::min(recheck, wait);
                    break;
                }
            }
            c.turn = -1;
            event.bytes += c.lines.front();
            event.bytes += '\n';
            c.lineBytes -= c.lines.front().size() + 1;
            c.lines.pop_front();
            ++event.lines;
        }
        if (event.lines > 0) {
            // The first batch introduces the connection, and only then is it later reported closed
            // or failed.
            event.first = !c.known;
            event.address = c.address;
            c.known = true;
            c.inFlight += event.lines;
            inFlight_ += event.lines;
            pumpFrom_ = c.id;
            events.push_back(std::move(event));
        }
    }
    Post(std::move(events));
    // The timer is restarted only when none runs or the new wait is sooner, and it never waits
    // past a second.
    if (recheck >= 0 && (!recheck_->isActive() || recheck_->remainingTime() > recheck))
        recheck_->start(int(std::min<qint64>(recheck, 1000)));
}

// A returned count larger than what is in flight is clamped, so the counters cannot go negative.
// Trust follows the interface thread's latest report, and the freed room is used by pumping again.
void ConnectionWorker::Handled(const std::vector<LinesHandled>& handled)
{
    for (const LinesHandled& h : handled) {
        const auto it = open_.find(h.id);
        if (it == open_.end())
            continue;
        Connection& c = *it->second;
        const int lines = std::min(h.lines, c.inFlight);
        c.inFlight -= lines;
        inFlight_ -= lines;
        SetTrusted(c, h.trusted);
    }
    Pump();
}

// ui_ is a QPointer, so nothing is posted once the ServerSocket is gone; the generation is
// captured at posting time.
void ConnectionWorker::Post(std::vector<SocketEvent> events)
{
    if (events.empty() || !ui_)
        return;
    ServerSocket* ui = ui_.data();
    QMetaObject::invokeMethod(
        ui, [ui, generation = generation_, events = std::move(events)] { ui->Deliver(generation, events); },
        Qt::QueuedConnection);
}

// ---- sending and ending ---------------------------------------------------------

void ConnectionWorker::Send(quint64 id, const QByteArray& bytes)
{
    auto it = open_.find(id);
    if (it == open_.end())
        return;
    QTcpSocket* socket = it->second->socket;
    // While sending_ names this connection, a peer close raised by the write or flush is reported
    // as Failed, not Closed.
    sending_ = id;
    const bool written = socket->write(bytes) == bytes.size();
    if (written)
        socket->flush();
    sending_ = 0;
    it = open_.find(id);  // an error raised by the flush may have ended it
    if (it == open_.end())
        return;
    Connection& c = *it->second;
    CountPending(c);
    // A short write or a socket no longer connected ends the connection as Failed with the
    // socket's own error code.
    if (!written || socket->state() != QAbstractSocket::ConnectedState) {
        End(c, SocketEvent::Kind::Failed, CodeOf(socket->error()));
        return;
    }
    // One connection's unsent bytes past kSendBacklogLimit end it with the code for
    // SocketResourceError; the total across connections is checked next.
    if (socket->bytesToWrite() > ServerSocket::kSendBacklogLimit) {
        End(c, SocketEvent::Kind::Failed, CodeOf(QAbstractSocket::SocketResourceError));
        return;
    }
    KeepWithinSendBudget();
}

void ConnectionWorker::SendToAll(const QByteArray& bytes)
{
    // Ids are copied because a failing Send erases from open_.
    std::vector<quint64> ids;
    ids.reserve(open_.size());
    for (const auto& [id, c] : open_)
        ids.push_back(id);
    for (quint64 id : ids)
        Send(id, bytes);
}

void ConnectionWorker::CloseConnection(quint64 id)
{
    const auto it = open_.find(id);
    if (it == open_.end())
        return;
    // flush pushes what the socket takes now; Remove's abort then discards anything still unsent.
    it->second->socket->flush();
    Remove(id);
}

void ConnectionWorker::End(Connection& c, SocketEvent::Kind kind, int errorCode)
{
    // A connection the interface thread never met goes silently.
    if (c.known) {
        SocketEvent event;
        event.kind = kind;
        event.id = c.id;
        event.errorCode = errorCode;
        std::vector<SocketEvent> events;
        events.push_back(std::move(event));
        Post(std::move(events));
    }
    Remove(c.id);
}

void ConnectionWorker::Remove(quint64 id)
{
    const auto it = open_.find(id);
    if (it == open_.end())
        return;
    Connection& c = *it->second;
    // The shared pendingTotal is capped at kSendBudget while the local total is kept exact.
    inFlight_ -= c.inFlight;
    pendingTotal_ -= c.pendingCounted;
    shared_->pendingTotal = std::min(pendingTotal_, ServerSocket::kSendBudget);
    // Signals are cut first so the abort below cannot call back into End for a connection being
    // erased.
    c.socket->disconnect(this);
    c.socket->abort();
    c.socket->deleteLater();
    SetTrusted(c, true);  // counts no more
    // Erasing frees the Connection; the socket itself goes later, through deleteLater.
    open_.erase(it);
    shared_->open = int(open_.size());
}

void ConnectionWorker::CountPending(Connection& c)
{
    // Only the change since the last count is added, e.g. counted 300 and now 120 lowers the total
    // by 180.
    const qint64 now = c.socket->bytesToWrite();
    pendingTotal_ += now - c.pendingCounted;
    c.pendingCounted = now;
    // Shown once within the budget: a send past it is undone by an eviction first.
    if (pendingTotal_ <= ServerSocket::kSendBudget)
        shared_->pendingTotal = pendingTotal_;
}

// Ends the connection holding the most unsent bytes until the total fits; it stops when none holds
// any, so it cannot loop forever.
void ConnectionWorker::KeepWithinSendBudget()
{
    while (pendingTotal_ > ServerSocket::kSendBudget) {
        Connection* largest = nullptr;
        for (const auto& [id, c] : open_)
            if (!largest || c->pendingCounted > largest->pendingCounted)
                largest = c.get();
        if (!largest || largest->pendingCounted == 0)
            return;
        End(*largest, SocketEvent::Kind::Failed, CodeOf(QAbstractSocket::SocketResourceError));
    }
}

// Counts every open connection from the address, trusted or not, in one pass over open_.
int ConnectionWorker::OpenFrom(const QString& address) const
{
    return int(std::count_if(open_.begin(), open_.end(), [&](const auto& e) { return e.second->address == address; }));
}
