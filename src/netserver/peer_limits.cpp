/*
 * Decides how long a peer's line must wait: a login line first waits for its address's turn from
 * the guess limit, then every line counts against a one-second window per address.
 */
#include "netserver/peer_limits.h"

#include "netserver/strtok.h"
#include "platform/monotonic_clock.h"

namespace {
constexpr qint64 kWindowMillis = 1000;
constexpr qsizetype kTidyAbove = 1024;
}  // namespace

qint64 PeerLimits::WaitBeforeLine(const QString& address, const QByteArray& line, qint64& turn)
{
    const qint64 now = MonotonicMillis();
    if (ExtractToken('\x01', 1, line) == "login") {
        // Reserved only while turn is negative, so a line asked about again keeps the turn it got.
        if (turn < 0)
            turn = guesses_.Reserve(address.toStdString(), now);
        if (turn > now)
            return turn - now;
    }
    return TakeLine(address, now);
}

qint64 PeerLimits::TakeLine(const QString& address, qint64 now)
{
    // Tidying runs only past 1024 addresses.
    if (lines_.size() > kTidyAbove)
        Forget(now);
    LineWindow& window = lines_[address];
    // A window a second old, or one whose start lies after now, starts afresh.
    if (now - window.start >= kWindowMillis || now < window.start)
        window = LineWindow{now, 0};
    if (window.lines >= kLinesPerSecond)
        return window.start + kWindowMillis - now;
    ++window.lines;
    return 0;
}

void PeerLimits::LoginFailed(const QString& address, qint64 now) { guesses_.Failed(address.toStdString(), now); }

void PeerLimits::Forget(qint64 now)
{
    lines_.removeIf([now](auto entry) { return now - entry.value().start >= kWindowMillis; });
}
