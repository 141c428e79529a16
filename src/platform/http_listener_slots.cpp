/*
 * Hands out connection slots by rising id and queues the ids still reading their head, oldest
 * first. When the listener is full, it marks the oldest queued id for eviction instead of
 * refusing. An id leaves the queue once it is finished or evicting.
 */
#include "platform/http_listener_slots.h"

#include <iterator>

std::optional<HttpListenerSlots::Id> HttpListenerSlots::Admit(std::optional<Id>& evict)
{
    evict.reset();
    // Slots being evicted do not count against the cap: with maxOpen 2, two open and one of them
    // evicting, 2 - 1 < 2 admits a third.
    if (Open() - evicting_ >= maxOpen_) {
        evict = EvictOldest();
        if (!evict)
            return std::nullopt;
    }
    const Id id = next_++;
    unfinished_.push_back(id);
    open_.emplace(id, Slot{false, false, std::prev(unfinished_.end())});
    return id;
}

std::optional<HttpListenerSlots::Id> HttpListenerSlots::EvictOldest()
{
    if (unfinished_.empty() || evicting_ >= EvictingBound(maxOpen_))
        return std::nullopt;
    const Id oldest = unfinished_.front();
    Slot& slot = open_.at(oldest);
    unfinished_.erase(slot.queued);
    slot.evicting = true;
    ++evicting_;
    return oldest;
}

std::optional<HttpListenerSlots::Id> HttpListenerSlots::EvictForDescriptor() { return EvictOldest(); }

void HttpListenerSlots::Finished(Id id)
{
    const auto it = open_.find(id);
    // An evicting slot has already left the queue, so its iterator must not be erased twice.
    if (it == open_.end() || it->second.finished || it->second.evicting)
        return;
    it->second.finished = true;
    unfinished_.erase(it->second.queued);
}

void HttpListenerSlots::Closed(Id id)
{
    const auto it = open_.find(id);
    if (it == open_.end())
        return;
    if (it->second.evicting)
        --evicting_;
    else if (!it->second.finished)
        unfinished_.erase(it->second.queued);
    open_.erase(it);
}
