// Feeds arbitrary byte streams, cut into arbitrary arrivals from three peer addresses,
// through the client server's framing and dispatch over real loopback connections.
// Input: a sequence of [control byte][chunk]; the control byte picks the peer (low two
// bits) and the chunk length (the rest, plus one).
#include "netserver/client_server.h"
#include "netserver/user_register.h"
#include "platform/error_box.h"
#include "platform/registry_hive.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <array>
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

int ConnectedCount()
{
    int count = 0;
    for (int i = 0; i < world->server->NetServer.ActiveConnections(); ++i)
        count += world->server->NetServer.Connections(i)->Connected();
    return count;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    SetBeepSink([] {});
    SetErrorBoxSink([](const QString&) {});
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
    std::array<std::unique_ptr<QTcpSocket>, 3> peers;
    for (size_t i = 0; i < peers.size(); ++i) {
        peers[i] = std::make_unique<QTcpSocket>();
        peers[i]->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(i + 2)), 0);
        peers[i]->connectToHost(QHostAddress::LocalHost, world->port);
        QObject::connect(peers[i].get(), &QTcpSocket::readyRead, peers[i].get(), [s = peers[i].get()] { s->readAll(); });
    }
    PumpUntil([] { return ConnectedCount() == 3; });

    size_t pos = 0;
    while (pos < size) {
        const std::uint8_t control = data[pos++];
        const size_t length = std::min<size_t>(size - pos, size_t(control >> 2) + 1);
        QTcpSocket& peer = *peers[(control & 3) % 3];
        peer.write(reinterpret_cast<const char*>(data + pos), qint64(length));
        peer.flush();
        pos += length;
        Pump();
    }
    for (auto& peer : peers)
        peer->disconnectFromHost();
    PumpUntil([] { return ConnectedCount() == 0; });
    PumpUntil([] { return world->server->NetServer.ActiveConnections() == 0; }, 200);
    return 0;
}
