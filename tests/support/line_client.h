#pragma once
// A protocol client for tests and benchmarks: a real TCP connection from a chosen
// loopback address (127.0.0.2, 127.0.0.3, ... stand for different machines), with the
// received lines made readable: SOH shows as '|', the user-variables line as "<UV>".
#include "netserver/client_server.h"
#include "support/event_wait.h"

#include <QHostAddress>
#include <QStringList>
#include <QTcpSocket>
#include <ostream>

inline QString Readable(const QByteArray& line)
{
    if (line + '\n' == UserVariablesLine())
        return QStringLiteral("<UV>");
    QByteArray shown = line;
    shown.replace('\x01', '|');
    return QString::fromLatin1(shown);
}

// "login|Client_1|Zt_1" -> the bytes on the wire, with LF.
inline QByteArray Wire(const QByteArray& readable)
{
    QByteArray bytes = readable;
    bytes.replace('|', '\x01');
    return bytes + '\n';
}

class LineClient {
public:
    explicit LineClient(const QString& localAddress = QStringLiteral("127.0.0.1"))
    {
        socket_.bind(QHostAddress(localAddress), 0);
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Take(); });
    }

    bool Connect(quint16 port)
    {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        return WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }

    void SendRaw(const QByteArray& bytes)
    {
        socket_.write(bytes);
        socket_.flush();
    }
    void Send(const QByteArray& readable) { SendRaw(Wire(readable)); }

    // Waits until `count` lines have come since the last Take, and returns them all.
    QStringList Receive(int count, int timeoutMs = 5000)
    {
        WaitUntil([&] { return lines_.size() >= count; }, timeoutMs);
        QStringList got = lines_;
        lines_.clear();
        return got;
    }
    // Lets pending traffic settle, then returns what came.
    QStringList Drain(int settleMs = 150)
    {
        WaitUntil([] { return false; }, settleMs);
        return Receive(0);
    }
    // Waits until `line` has come; the lines before it and itself are taken.
    bool WaitForLine(const QString& line, int timeoutMs = 5000)
    {
        const bool came = WaitUntil([&] { return lines_.contains(line); }, timeoutMs);
        if (came)
            lines_.erase(lines_.begin(), lines_.begin() + lines_.indexOf(line) + 1);
        return came;
    }
    // Logs in as Client_<n> (password Zt_<n>) and takes the replies up to the
    // user-variables line after "LoggedAs": how many lines come before it depends on
    // who else is logged in, and they may arrive in several pieces.
    bool LogIn(int n, int timeoutMs = 5000)
    {
        Send("login|Client_" + QByteArray::number(n) + "|Zt_" + QByteArray::number(n));
        return WaitForLine(QStringLiteral("LoggedAs|Client_%1").arg(n), timeoutMs) &&
               WaitForLine(QStringLiteral("<UV>"));
    }
    bool WaitClosed(int timeoutMs = 5000)
    {
        return WaitUntil([this] { return socket_.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }
    void Abort() { socket_.abort(); }
    QTcpSocket& Socket() { return socket_; }
    qint64 ReceivedBytes() const { return receivedBytes_; }

private:
    void Take()
    {
        const QByteArray bytes = socket_.readAll();
        receivedBytes_ += bytes.size();
        partial_ += bytes;
        qsizetype lf;
        while ((lf = partial_.indexOf('\n')) >= 0) {
            lines_ << Readable(partial_.left(lf));
            partial_.remove(0, lf + 1);
        }
    }

    QTcpSocket socket_;
    QByteArray partial_;
    QStringList lines_;
    qint64 receivedBytes_ = 0;
};

// Readable failure messages for the lines.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
