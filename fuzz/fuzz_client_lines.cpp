// Feeds arbitrary byte streams, cut into arbitrary arrivals from three peer addresses,
// through the client server's framing and dispatch over real loopback connections,
// interleaved with peers that leave and error boxes that stay up a while.
// Input: a sequence of steps. A control byte whose low two bits are 0..2 picks that peer
// and is followed by a chunk of (the rest of the byte, plus one) bytes it sends. Low bits
// 3 make an event for peer (byte >> 4) % 3, by (byte >> 2) & 3:
//   0  the peer leaves at once and a new one connects from its address;
//   1  the peer logs in and sends a line that raises an error box;
//   2  OK on the error box that is up (the steps after a box comes up run inside it,
//      as the box's own event loop would run the program meanwhile);
//   3  the loop runs a while, so queued boxes come up.
#include "netserver/client_server.h"
#include "netserver/user_register.h"
#include "platform/error_box.h"
#include "platform/monotonic_clock.h"
#include "platform/registry_hive.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace {
struct World {
    QTemporaryDir dir;
    UserRegister users;
    std::unique_ptr<ClientServer> server;
    quint16 port = 0;
};

World* world = nullptr;

struct Run {
    const std::uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    std::array<std::unique_ptr<QTcpSocket>, 3> peers;
    int boxesUp = 0;
};

Run* run = nullptr;

void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); }

template <class Condition>
bool PumpUntil(Condition condition, int timeoutMs = 2000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        Pump();
    }
    return true;
}

// Connections open on the server's connection thread.
int ConnectedCount() { return world->server->NetServer.OpenConnections(); }

void ConnectPeer(size_t i)
{
    auto& peer = run->peers[i];
    peer = std::make_unique<QTcpSocket>();
    peer->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 2)), 0);
    peer->connectToHost(QHostAddress::LocalHost, world->port);
    QObject::connect(peer.get(), &QTcpSocket::readyRead, peer.get(), [s = peer.get()] { s->readAll(); });
}

// Runs steps until the input ends or, inside a box, until its OK.
void RunSteps(bool insideBox)
{
    while (run->pos < run->size) {
        const std::uint8_t control = run->data[run->pos++];
        if ((control & 3) != 3) {
            const size_t length = std::min<size_t>(run->size - run->pos, size_t(control >> 2) + 1);
            QTcpSocket& peer = *run->peers[control & 3];
            peer.write(reinterpret_cast<const char*>(run->data + run->pos), qint64(length));
            peer.flush();
            run->pos += length;
            Pump();
            continue;
        }
        const size_t who = size_t(control >> 4) % 3;
        switch ((control >> 2) & 3) {
        case 0:
            run->peers[who]->abort();
            ConnectPeer(who);
            break;
        case 1:
            run->peers[who]->write(QByteArrayLiteral("login\001Client_1\001Zt_1\nExecCommand\001x\n"));
            run->peers[who]->flush();
            break;
        case 2:
            if (insideBox)
                return;
            break;
        case 3:
            for (int i = 0; i < 5; ++i)
                Pump();
            break;
        }
        Pump();
    }
}

void ErrorBoxUp(const QString&)
{
    if (!run || run->boxesUp > 8)
        return;
    ++run->boxesUp;
    RunSteps(true);
    --run->boxesUp;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    SetBeepSink([] {});
    SetErrorBoxSink(ErrorBoxUp);
    // Time runs 20 ms per look, so that the limits on a peer's pace sometimes hold its
    // lines back and mostly let them through at the speed of the input. Both of the
    // server's threads look.
    SetMonotonicClock([] {
        static std::atomic<qint64> now{0};
        return now += 20;
    });
    world = new World;
    RegistryHive::Instance().UseFile(world->dir.filePath(QStringLiteral("registry.sqlite3")));
    world->users.LoadUsers();
    world->users.Record(0)->SetCommand(2, true);
    world->users.Record(1)->bytes[520] = 1;
    world->server = std::make_unique<ClientServer>(world->users);
    world->server->AttachClientEvents();
    world->server->NetServer.SetPort(0);
    world->server->NetServer.Open();
    world->port = quint16(world->server->NetServer.ListeningPort());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Run current;
    current.data = data;
    current.size = size;
    run = &current;
    for (size_t i = 0; i < current.peers.size(); ++i)
        ConnectPeer(i);
    PumpUntil([] { return ConnectedCount() == 3; });

    RunSteps(false);
    for (auto& peer : current.peers)
        peer->disconnectFromHost();
    PumpUntil([] { return ConnectedCount() == 0; });
    PumpUntil([] { return world->server->NetServer.ActiveConnections() == 0; }, 200);
    run = nullptr;
    return 0;
}
