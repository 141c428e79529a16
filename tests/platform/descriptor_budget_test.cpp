// How the program's open descriptors are shared between its own needs and the two
// servers' connections, for the limits machines set.
#include "platform/descriptor_budget.h"
#include "platform/http_listener.h"
#include "platform/http_listener_slots.h"
#include "platform/server_socket.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>

TEST(DescriptorBudget, BothServersFitBesideTheProgramsReserveUnderEveryLimit)
{
    // Expected connection counts for the client server and the web listener at one soft descriptor
    // limit.
    struct Row {
        long limit;
        int client;
        int web;
    };
    // The README's figures.
    for (const Row row : {Row{160, 47, 43}, Row{1024, 256, 639}, Row{4096, 256, 1000}, Row{64, 0, 0}}) {
        const DescriptorBudget budget = FitDescriptorBudget(row.limit);
        EXPECT_EQ(budget.clientServer, row.client) << row.limit;
        EXPECT_EQ(budget.webListener, row.web) << row.limit;
    }
    // Sweeps limits from 0 to twice kDescriptorsWanted in steps of 7.
    for (long limit = 0; limit <= 2 * kDescriptorsWanted; limit += 7) {
        const DescriptorBudget budget = FitDescriptorBudget(limit);
        // The client server costs one descriptor more than its connections, and nothing when it
        // gets none.
        const long client = budget.clientServer > 0 ? budget.clientServer + 1 : 0;
        const long web =
            budget.webListener > 0 ? budget.webListener + HttpListenerSlots::EvictingBound(budget.webListener) : 0;
        // Limits below the reserve are clamped to 0, so the servers must then get nothing.
        EXPECT_LE(client + web, std::max(limit - kDescriptorReserve, 0L)) << limit;
        EXPECT_LE(budget.clientServer, ServerSocket::kDefaultMaxConnections) << limit;
        EXPECT_LE(budget.webListener, HttpListener::kMaxConnections) << limit;
        // From the reserve plus 40 upward, both servers must get at least one connection.
        if (limit >= kDescriptorReserve + 40) {
            EXPECT_GT(budget.clientServer, 0) << limit;
            EXPECT_GT(budget.webListener, 0) << limit;
        }
    }
}

TEST(DescriptorBudget, TheSoftLimitIsRaisedTowardTheHardOne)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit lowered = before;
    // Lowers the soft limit to 100, or to the hard limit if that is smaller, so raising it has
    // room to show.
    lowered.rlim_cur = std::min<rlim_t>(before.rlim_max, 100);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const long raised = RaiseDescriptorLimit();
    rlimit now{};
    ::getrlimit(RLIMIT_NOFILE, &now);
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(rlim_t(raised), now.rlim_cur);
    // The soft limit goes up to kDescriptorsWanted, but never beyond the hard limit.
    EXPECT_EQ(now.rlim_cur, std::min<rlim_t>(before.rlim_max, kDescriptorsWanted));
    EXPECT_FALSE(TooFewDescriptors(20).isEmpty());
    EXPECT_TRUE(TooFewDescriptors(kDescriptorReserve).isEmpty());
}
