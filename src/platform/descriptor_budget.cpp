/*
 * Turns the process's open-file limit into connection caps. First it tries to raise the soft limit
 * toward kDescriptorsWanted. What remains after kDescriptorReserve is then split between the
 * client server and the web listener.
 */
#include "platform/descriptor_budget.h"

#include "platform/http_listener.h"
#include "platform/http_listener_slots.h"
#include "platform/server_socket.h"

#include <sys/resource.h>

#include <algorithm>

namespace {
// Descriptors the client server uses for `cap` connections, and the web listener.
long ClientDescriptors(int cap) { return cap + 1; }
// Each web connection's descriptor plus those EvictingBound adds for that cap.
long WebDescriptors(int cap) { return cap + HttpListenerSlots::EvictingBound(cap); }

// The most connections whose descriptors fit in `share`, up to `max`.
int CapWithin(long share, int max, long (*descriptors)(int))
{
    // Starts at the share or the maximum and steps down until the descriptors fit; 0 when even one
    // does not.
    int cap = int(std::clamp<long>(share, 0, max));
    while (cap > 0 && descriptors(cap) > share)
        --cap;
    return cap;
}
}  // namespace

DescriptorBudget FitDescriptorBudget(long limit)
{
    DescriptorBudget budget;
    budget.limit = limit;
    const long left = std::max<long>(0, limit - kDescriptorReserve);
    const int clientMax = ServerSocket::kDefaultMaxConnections;
    const int webMax = HttpListener::kMaxConnections;
    // Each gets half; what one cannot use goes to the other.
    budget.clientServer = CapWithin(left / 2, clientMax, ClientDescriptors);
    budget.webListener = CapWithin(left - ClientDescriptors(budget.clientServer), webMax, WebDescriptors);
    budget.clientServer = CapWithin(left - WebDescriptors(budget.webListener), clientMax, ClientDescriptors);
    return budget;
}

long RaiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return kDescriptorsWanted;
    // Only the soft limit is raised, and never past the hard one.
    if (limit.rlim_cur < rlim_t(kDescriptorsWanted) && limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = std::min<rlim_t>(limit.rlim_max, kDescriptorsWanted);
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    // An unlimited soft limit counts as kDescriptorsWanted; others are capped at 2^30.
    return limit.rlim_cur == RLIM_INFINITY ? kDescriptorsWanted : long(std::min<rlim_t>(limit.rlim_cur, 1 << 30));
}

const DescriptorBudget& ProgramDescriptorBudget()
{
    // Computed once, on the first call.
    static const DescriptorBudget budget = FitDescriptorBudget(RaiseDescriptorLimit());
    return budget;
}

QString TooFewDescriptors(long limit)
{
    // Empty when the limit covers the reserve.
    if (limit >= kDescriptorReserve)
        return {};
    return QStringLiteral(
               "Tarquell needs at least %1 open files, but the system allows it only %2 "
               "(see ulimit -n, or LimitNOFILE= of the service that starts it).")
        .arg(kDescriptorReserve)
        .arg(limit);
}
