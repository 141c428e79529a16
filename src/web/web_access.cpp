/*
 * Pure helpers for the web access window: they build its access URL, pick the address to show
 * after the list is filled, after an arrow click or after a pick, and read the port text.
 */
#include "web/web_access.h"

QString AccessUrl(const QString& login, const QString& password, const QString& address, const QString& port,
                  const QString& page)
{
    return QStringLiteral("http://") + login + QLatin1Char(':') + password + QLatin1Char('@') + address +
           QLatin1Char(':') + port + QLatin1Char('/') + page;
}

QString AddressAfterFill(const QStringList& addresses, const QString& shown)
{
    return addresses.size() >= 1 && addresses.size() <= 4 ? addresses.last() : shown;
}

QString AddressAfterArrow(const QStringList& addresses, const QString& shown)
{
    if (addresses.size() == 1)
        return addresses[0];
    // With two addresses, any shown text other than the first one, including a stale one, yields
    // the first.
    if (addresses.size() == 2)
        return shown == addresses[0] ? addresses[1] : addresses[0];
    return shown;
}

QString AddressAfterPick(const QStringList& addresses, int row, const QString& shown)
{
    return row >= 0 && row <= 4 && row < addresses.size() ? addresses[row] : shown;
}

std::optional<int> ParsePortText(const QString& text)
{
    bool ok = false;
    // Only decimal is read, after trimming: " 8012 " gives 8012, while "0x1F" or "80a" give
    // nothing.
    const int port = text.trimmed().toInt(&ok, 10);
    // Port 0 would have the system pick a port that no access URL names.
    if (!ok || port == 0)
        return std::nullopt;
    return port;
}
