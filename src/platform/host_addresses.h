#pragma once
// The IPv4 addresses other machines can reach this PC at, as dotted texts in the order
// of the network interfaces. Tests put a fixed list in place of the machine's.
#include <QStringList>
#include <optional>

QStringList HostIPv4Addresses();
void OverrideHostIPv4Addresses(std::optional<QStringList> addresses);
