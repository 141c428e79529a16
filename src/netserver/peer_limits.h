#pragma once
// How often one peer address may have its lines handled, so that no peer can hold the
// interface thread or guess passwords at speed. Decided on the server's connection
// thread, for connections that have not logged in:
//  - their lines: at most kLinesPerSecond per address together, the rest wait;
//  - logins: the address's failures are counted over a time window whatever succeeds
//    between them, and past the free ones its logins take turns a second apart (see
//    GuessLimit). Other addresses are never slowed.
#include "platform/guess_limit.h"
#include "platform/server_socket.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class PeerLimits : public LineGate {
public:
    static constexpr int kLinesPerSecond = 100;
    static constexpr int kFreeFailures = GuessLimit::kFreeFailures;
    static constexpr qint64 kFailureSpacingMillis = GuessLimit::kFailureSpacingMillis;
    static constexpr qint64 kFailureMemoryMillis = GuessLimit::kFailureMemoryMillis;

    // On the connection thread, with the monotonic clock.
    qint64 WaitBeforeLine(const QString& address, const QByteArray& line, qint64& turn) override;

    // How long a line from the address must still wait; when 0, the line is counted as
    // handled now. On the connection thread only.
    qint64 TakeLine(const QString& address, qint64 now);
    // From any thread.
    void LoginFailed(const QString& address, qint64 now);

private:
    struct LineWindow {
        qint64 start = 0;
        int lines = 0;
    };
    // Entries nobody needs any more go once there are many, so that the table stays
    // bounded by the peers of the last second.
    void Forget(qint64 now);

    QHash<QString, LineWindow> lines_;
    GuessLimit guesses_;
};
