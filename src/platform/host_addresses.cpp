#include "platform/host_addresses.h"

#include <QNetworkInterface>

namespace {
std::optional<QStringList>& Override()
{
    static std::optional<QStringList> addresses;
    return addresses;
}
}  // namespace

// On Linux the host name usually resolves only to a loopback address, so the
// addresses are taken from the interfaces that are up instead of from a name lookup.
QStringList HostIPv4Addresses()
{
    if (Override())
        return *Override();
    QStringList out;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                out << address.toString();
        }
    }
    return out;
}

void OverrideHostIPv4Addresses(std::optional<QStringList> addresses) { Override() = std::move(addresses); }
