/*
 * Keeps one entry per address that has failed, all under one mutex. Failed counts the failures
 * and, at the fifth, sets the first spaced turn. From then on Reserve hands out turns one spacing
 * apart. An entry whose last failure is a minute old is dropped by either method.
 */
#include "platform/guess_limit.h"

#include <algorithm>

namespace {
constexpr size_t kTidyAbove = 1024;
}  // namespace

long long GuessLimit::Reserve(const std::string& address, long long now, long long maxWaitMillis)
{
    const std::lock_guard hold(lock_);
    const auto it = entries_.find(address);
    if (it == entries_.end())
        return now;
    Entry& entry = it->second;
    // Reserve also drops a stale entry, so an address quiet for the whole memory starts again at
    // zero failures.
    if (now - entry.lastFailure >= kFailureMemoryMillis) {
        entries_.erase(it);
        return now;
    }
    if (entry.failures < kFreeFailures)
        return now;
    // Example: five failures at t=0 set nextTurn to 1000. A call at t=200 gets 1000 and moves
    // nextTurn to 2000; the next call gets 2000.
    const long long turn = std::max(now, entry.nextTurn);
    if (maxWaitMillis >= 0 && turn - now > maxWaitMillis)
        return -1;
    entry.nextTurn = turn + kFailureSpacingMillis;
    return turn;
}

void GuessLimit::Failed(const std::string& address, long long now)
{
    const std::lock_guard hold(lock_);
    // Stale entries are swept only once the map holds over 1024 addresses, which bounds it without
    // sweeping on every failure.
    if (entries_.size() > kTidyAbove)
        Forget(now);
    Entry& entry = entries_[address];
    if (now - entry.lastFailure >= kFailureMemoryMillis)
        entry = Entry{};
    entry.lastFailure = now;
    // Only the failure that reaches the count sets a turn; later failures leave the spacing to
    // Reserve.
    if (++entry.failures == kFreeFailures)
        entry.nextTurn = std::max(entry.nextTurn, now + kFailureSpacingMillis);
}

void GuessLimit::Forget(long long now)
{
    std::erase_if(entries_, [now](const auto& e) { return now - e.second.lastFailure >= kFailureMemoryMillis; });
}
