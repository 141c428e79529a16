#pragma once
// How often one peer address may have its lines handled, so that no peer can hold the
// interface thread or guess passwords at speed:
//  - the lines of its connections that have not logged in: at most kLinesPerSecond
//    together, the rest wait;
//  - logins: after kFreeFailures failed ones, the next waits until kFailureSpacingMillis
//    after the last failure, until kFailureMemoryMillis have passed without one.
// Times are milliseconds of the monotonic clock, passed in.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <algorithm>

class PeerLimits {
public:
    static constexpr int kLinesPerSecond = 100;
    static constexpr int kFreeFailures = 5;
    static constexpr qint64 kFailureSpacingMillis = 1000;
    static constexpr qint64 kFailureMemoryMillis = 60 * 1000;

    // How long a line of a connection that has not logged in must still wait; when 0,
    // the line is counted as handled now.
    qint64 TakeLine(const QString& address, qint64 now);

    // How long a login from the address must still wait.
    qint64 LoginWait(const QString& address, qint64 now) const;
    void LoginFailed(const QString& address, qint64 now);
    void LoginSucceeded(const QString& address);

private:
    struct LineWindow {
        qint64 start = 0;
        int lines = 0;
    };
    struct Failures {
        qint64 last = 0;
        int count = 0;
    };
    // Entries nobody needs any more go once there are many, so that the tables stay
    // bounded by the peers of the last minute.
    void Forget(qint64 now);

    QHash<QString, LineWindow> lines_;
    QHash<QString, Failures> failures_;
};
