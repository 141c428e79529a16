/*
 * Loads and saves the server's three options and its port under ServerKey, each missing value
 * taking its default; the load runs while a RegistryLoad holding SaveSettings is alive.
 */
#include "netserver/server_settings.h"

#include "platform/registry.h"
#include "platform/registry_keys.h"

namespace {
bool ReadBool(const Registry& reg, const QString& name, bool fallback)
{
    // Only a missing value takes the fallback; one that is present is read as it is stored.
    return reg.ValueExists(name) ? reg.ReadBool(name) : fallback;
}
}  // namespace

void ServerSettings::LoadSettings()
{
    const RegistryLoad load([this] { SaveSettings(); });
    Registry reg;
    reg.OpenKey(ServerKey, true);
    AutoSocket = ReadBool(reg, QStringLiteral("AutoSocket"), true);
    SocketJurnal = ReadBool(reg, QStringLiteral("SocketJurnal"), true);
    SocketError = ReadBool(reg, QStringLiteral("SocketError"), false);
    const QString port = QStringLiteral("ServerSocket");
    if (reg.ValueExists(port)) {
        ServerSocket = reg.ReadInteger(port);
    } else {
        ServerSocket = kDefaultServerPort;
        // The default port is written back at once, so the next load finds it stored.
        reg.WriteInteger(port, kDefaultServerPort);
    }
    reg.CloseKey();
}

void ServerSettings::SaveSettings() const
{
    Registry reg;
    reg.OpenKey(ServerKey, true);
    reg.WriteBool(QStringLiteral("AutoSocket"), AutoSocket);
    reg.WriteBool(QStringLiteral("SocketJurnal"), SocketJurnal);
    reg.WriteBool(QStringLiteral("SocketError"), SocketError);
    // A port that was never read stays unwritten, so a load that stopped early does not overwrite
    // the stored port.
    if (ServerSocket)
        reg.WriteInteger(QStringLiteral("ServerSocket"), *ServerSocket);
    reg.CloseKey();
}
