#include "netserver/peer_limits.h"

namespace {
constexpr qint64 kWindowMillis = 1000;
constexpr qsizetype kTidyAbove = 1024;
}  // namespace

qint64 PeerLimits::TakeLine(const QString& address, qint64 now)
{
    if (lines_.size() > kTidyAbove || failures_.size() > kTidyAbove)
        Forget(now);
    LineWindow& window = lines_[address];
    if (now - window.start >= kWindowMillis || now < window.start)
        window = LineWindow{now, 0};
    if (window.lines >= kLinesPerSecond)
        return window.start + kWindowMillis - now;
    ++window.lines;
    return 0;
}

qint64 PeerLimits::LoginWait(const QString& address, qint64 now) const
{
    const auto it = failures_.find(address);
    if (it == failures_.end() || it->count < kFreeFailures || now - it->last >= kFailureMemoryMillis)
        return 0;
    return std::max<qint64>(0, it->last + kFailureSpacingMillis - now);
}

void PeerLimits::LoginFailed(const QString& address, qint64 now)
{
    if (failures_.size() > kTidyAbove)
        Forget(now);
    Failures& entry = failures_[address];
    if (now - entry.last >= kFailureMemoryMillis)
        entry.count = 0;
    entry.last = now;
    ++entry.count;
}

void PeerLimits::LoginSucceeded(const QString& address) { failures_.remove(address); }

void PeerLimits::Forget(qint64 now)
{
    lines_.removeIf([now](auto entry) { return now - entry.value().start >= kWindowMillis; });
    failures_.removeIf([now](auto entry) { return now - entry.value().last >= kFailureMemoryMillis; });
}
