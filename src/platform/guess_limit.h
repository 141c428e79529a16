#pragma once
// How fast one peer address may try passwords, for both servers. Failures are counted
// per address and forgotten only after kFailureMemoryMillis without one; a right
// password in between does not start the count afresh. After kFreeFailures of them,
// the address's attempts (right or wrong) go one per kFailureSpacingMillis, in the
// order they were asked for, so a right password from the guesser's own address waits
// its turn of a second or so, and other addresses are never slowed.
// Safe to use from several threads; times are milliseconds of the monotonic clock.
#include <mutex>
#include <string>
#include <unordered_map>

class GuessLimit {
public:
    static constexpr int kFreeFailures = 5;
    static constexpr long long kFailureSpacingMillis = 1000;
    static constexpr long long kFailureMemoryMillis = 60 * 1000;

    // The time at which an attempt from the address may be tried; `now` when at once.
    // Each call takes a turn: ask once per attempt and keep the answer. With a
    // maxWaitMillis of 0 or more, a turn later than that is not taken and -1 returned.
    long long Reserve(const std::string& address, long long now, long long maxWaitMillis = -1);
    void Failed(const std::string& address, long long now);

private:
    struct Entry {
        long long lastFailure = 0;
        long long nextTurn = 0;
        int failures = 0;
    };
    void Forget(long long now);

    std::mutex lock_;
    std::unordered_map<std::string, Entry> entries_;
};
