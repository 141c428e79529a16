#pragma once
// Which connections hold the HTTP listener's slots, and which one goes when it is full.
// A flood of idle or slow connections must not lock good clients out: a new connection
// is never turned away while one that has not finished its request head holds a slot;
// the one among those that has held its slot longest is closed for it instead. Only
// when every slot is held by a connection already being answered is the new one
// refused. Not thread-safe: the listener guards it with a lock.
#include <algorithm>
#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>

class HttpListenerSlots {
public:
    using Id = std::uint64_t;

    explicit HttpListenerSlots(int maxOpen) : maxOpen_(maxOpen) {}

    // A slot for a new connection, or nothing when there is no room. `evict` gets the
    // connection to close for it, if one must go; until that one is Closed it still
    // counts, so the listener may briefly hold a few more than maxOpen (never more than
    // maxOpen plus the evictions under way, themselves at most EvictingBound(maxOpen)).
    std::optional<Id> Admit(std::optional<Id>& evict);
    // The system has no descriptor left for a new connection: the oldest connection that
    // has not finished its request head goes as it would for a new one when full. The one
    // to close, if any.
    std::optional<Id> EvictForDescriptor();
    // The connection has its request head: it is answered and ends by itself shortly.
    void Finished(Id id);
    // The connection has ended; its slot is free.
    void Closed(Id id);

    int Open() const { return int(open_.size()); }
    static constexpr int kMaxEvicting = 64;
    // Evictions under way at once: a small listener keeps few descriptors spare for them.
    static int EvictingBound(int maxOpen) { return std::min(kMaxEvicting, std::max(4, maxOpen / 8)); }

private:
    std::optional<Id> EvictOldest();
    struct Slot {
        bool finished = false;
        bool evicting = false;
        std::list<Id>::iterator queued;  // place among the unfinished, oldest first
    };
    int maxOpen_;
    Id next_ = 1;
    int evicting_ = 0;
    std::unordered_map<Id, Slot> open_;
    std::list<Id> unfinished_;
};
