// Which connection gives up its slot when the web listener is full.
#include "platform/http_listener_slots.h"

#include <gtest/gtest.h>

TEST(HttpListenerSlots, TheOldestUnfinishedGoesAndFinishedOnesStay)
{
    HttpListenerSlots slots(3);
    std::optional<HttpListenerSlots::Id> evict;
    const auto a = slots.Admit(evict);
    const auto b = slots.Admit(evict);
    const auto c = slots.Admit(evict);
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(evict);

    // Full: the oldest that has not sent its head makes room, not the newcomer.
    slots.Finished(*a);
    const auto d = slots.Admit(evict);
    ASSERT_TRUE(d);
    EXPECT_EQ(evict, b);
    EXPECT_EQ(slots.Open(), 4);  // b still counts until it has ended
    const auto e = slots.Admit(evict);
    ASSERT_TRUE(e);
    EXPECT_EQ(evict, c);

    // Once the evicted ones end, the count is back at the cap; with every slot taken
    // by a finished connection, a newcomer is refused.
    slots.Closed(*b);
    slots.Closed(*c);
    EXPECT_EQ(slots.Open(), 3);
    slots.Finished(*d);
    slots.Finished(*e);
    EXPECT_FALSE(slots.Admit(evict));
    EXPECT_FALSE(evict);
    slots.Closed(*a);
    EXPECT_TRUE(slots.Admit(evict));
    EXPECT_FALSE(evict);
}

TEST(HttpListenerSlots, EvictionsUnderWayAreBounded)
{
    HttpListenerSlots slots(1);
    std::optional<HttpListenerSlots::Id> evict;
    ASSERT_TRUE(slots.Admit(evict));
    for (int i = 0; i < HttpListenerSlots::EvictingBound(1); ++i) {
        ASSERT_TRUE(slots.Admit(evict)) << i;
        EXPECT_TRUE(evict) << i;
    }
    // None of the evicted has ended yet: no more room for now.
    EXPECT_FALSE(slots.Admit(evict));
    EXPECT_EQ(slots.Open(), 1 + HttpListenerSlots::EvictingBound(1));
}
