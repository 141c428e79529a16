// The interface thread's longest stall while peers churn connections to the client
// server: each keeps its connections open and opens a new one as soon as the server
// drops one (accept, evict, reconnect without end). Two logged-in clients are there
// throughout. The figure is longest_stall_ms, the worst lateness of a 1 ms timer on the
// interface thread over the run, beside the same server with nobody churning (Arg 0).
#include "netserver/client_server.h"
#include "netserver/user_register.h"
#include "platform/shell.h"
#include "support/churner.h"
#include "support/temp_hive.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace {
void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); }

// A logged-in client at an address of its own.
struct LoggedIn {
    LoggedIn(quint16 port, const QString& from, int n)
    {
        socket.bind(QHostAddress(from), 0);
        socket.connectToHost(QHostAddress::LocalHost, port);
        while (socket.state() != QAbstractSocket::ConnectedState)
            Pump();
        socket.write(
            "login\x01"
            "Client_" +
            QByteArray::number(n) +
            "\x01"
            "Zt_" +
            QByteArray::number(n) + "\n");
        QByteArray got;
        QElapsedTimer waited;
        waited.start();
        while (!got.contains("LoggedAs") && waited.elapsed() < 5000) {
            Pump();
            got += socket.readAll();
        }
    }
    QTcpSocket socket;
};

// Arg 0: addresses churning, Arg 1: connections each keeps open.
void BM_ConnectionChurn(benchmark::State& state)
{
    SetBeepSink([] {});
    TempHive hive;
    UserRegister users;
    users.LoadUsers();
    ClientServer server(users);
    server.AttachClientEvents();
    server.NetServer.SetPort(0);
    server.NetServer.Open();
    const quint16 port = quint16(server.NetServer.ListeningPort());
    LoggedIn one(port, QStringLiteral("127.0.0.6"), 1);
    LoggedIn two(port, QStringLiteral("127.0.0.7"), 2);

    QStringList addresses;
    for (int a = 1; a <= state.range(0); ++a)
        addresses << QStringLiteral("127.0.9.%1").arg(a);
    std::unique_ptr<Churner> churn;
    if (!addresses.isEmpty())
        churn = std::make_unique<Churner>(port, addresses, int(state.range(1)));

    qint64 longest = 0;
    QElapsedTimer since;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, since.restart() - 1); });
    QElapsedTimer run;
    run.start();
    for (auto _ : state) {
        longest = 0;
        since.start();
        tick.start(1);
        QElapsedTimer slice;
        slice.start();
        while (slice.elapsed() < 1000)
            Pump();
        tick.stop();
        state.counters["longest_stall_ms"] = std::max<double>(state.counters["longest_stall_ms"], double(longest));
    }
    if (churn)
        state.counters["connections_per_s"] = double(churn->Opened()) * 1000.0 / double(run.elapsed());
}
}  // namespace

BENCHMARK(BM_ConnectionChurn)
    ->Args({0, 0})
    ->Args({1, 300})
    ->Args({120, 16})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
