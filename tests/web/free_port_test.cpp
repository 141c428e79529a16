// The tests' listening ports come from outside the range the system hands out to
// outgoing connections, so the many short-lived connections of tests running in
// parallel (and their TIME_WAIT) never sit on the port a test is about to listen on.
#include "support/raw_http.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTcpServer>

namespace {
std::pair<int, int> EphemeralPorts()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!range.open(QIODevice::ReadOnly))
        return {32768, 60999};
    const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
    return {bounds.value(0).toInt(), bounds.value(1).toInt()};
}
}  // namespace

TEST(FreePort, LiesOutsideTheEphemeralRangeAndCanBeListenedOn)
{
    const auto [low, high] = EphemeralPorts();
    for (int i = 0; i < 20; ++i) {
        const int port = FreePort();
        EXPECT_TRUE(port < low || port > high) << port << " in " << low << ".." << high;
        EXPECT_GT(port, 1023);
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress::Any, quint16(port))) << port;
    }
}
