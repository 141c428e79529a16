// Lines handled per second by the client server (every line brings the 527-byte
// user-variables line to every connected client), for 1 and 100 connected clients,
// next to a plain QTcpServer that echoes the same lines back to their sender. The
// sender is a logged-in client, each client at an address of its own.
#include "netserver/client_server.h"
#include "netserver/user_register.h"
#include "platform/shell.h"
#include "support/temp_hive.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace {
constexpr int kBatch = 1000;
const QByteArray kLine = "SendMessageTo\x01Nobody\x01hello\n";

void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); }

// A peer that counts the lines it receives.
struct Peer {
    Peer(quint16 port, int n)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            const QByteArray bytes = socket.readAll();
            lines += bytes.count('\n');
            last = (last + bytes).right(1024);
        });
        socket.bind(QHostAddress(QStringLiteral("127.0.7.%1").arg(n + 1)), 0);
        socket.connectToHost(QHostAddress::LocalHost, port);
        while (socket.state() != QAbstractSocket::ConnectedState)
            Pump();
    }
    // Logs in, or with the echo server just has the line echoed; returns once every
    // reply is in.
    void LogIn()
    {
        socket.write(
            "login\x01"
            "Client_1\x01"
            "Zt_1\n");
        while (!last.endsWith("Zt_1\n") && !last.endsWith(UserVariablesLine()))
            Pump();
    }
    QTcpSocket socket;
    qint64 lines = 0;
    QByteArray last;
};

// The baseline: echoes every line to its sender, one write per line, sent when the
// event loop gets to it (Qt's own buffering).
struct EchoServer {
    EchoServer()
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [s, buffer] {
                    *buffer += s->readAll();
                    qsizetype start = 0, lf;
                    while ((lf = buffer->indexOf('\n', start)) >= 0) {
                        s->write(buffer->constData() + start, lf + 1 - start);
                        start = lf + 1;
                    }
                    buffer->remove(0, start);
                });
            }
        });
        server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 Port() const { return server.serverPort(); }
    QTcpServer server;
};

struct ClientServerUnderTest {
    ClientServerUnderTest() : server(users)
    {
        users.LoadUsers();
        server.AttachClientEvents();
        server.NetServer.SetPort(0);
        server.NetServer.Open();
    }
    quint16 Port() const { return quint16(server.NetServer.ListeningPort()); }
    TempHive hive;
    UserRegister users;
    ClientServer server;
};

template <class Server>
void Run(benchmark::State& state)
{
    SetBeepSink([] {});
    Server server;
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < state.range(0); ++i)
        peers.push_back(std::make_unique<Peer>(server.Port(), i));
    for (int i = 0; i < 20; ++i)
        Pump();
    Peer& sender = *peers.front();
    sender.LogIn();
    for (int i = 0; i < 20; ++i)
        Pump();
    for (auto _ : state) {
        const qint64 target = sender.lines + kBatch;
        QByteArray batch;
        for (int i = 0; i < kBatch; ++i)
            batch += kLine;
        sender.socket.write(batch);
        sender.socket.flush();
        while (sender.lines < target)
            Pump();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_EchoBaseline(benchmark::State& state) { Run<EchoServer>(state); }
void BM_ClientServer(benchmark::State& state) { Run<ClientServerUnderTest>(state); }
}  // namespace

BENCHMARK(BM_EchoBaseline)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientServer)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
