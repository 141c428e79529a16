#pragma once
// One budget of open descriptors for the whole program. At start the soft limit is
// raised toward the hard one; a reserve is kept for what the program opens itself (the
// store and its journal, the X connection, sound, boards, the hand-over socket, the
// event loops' own pipes, the listening sockets), and the two servers' connections
// share what is left, so that neither server can take the descriptors a save needs.
#include <QString>

struct DescriptorBudget {
    long limit = 0;        // the soft limit in force
    int clientServer = 0;  // connections the client server holds at most
    int webListener = 0;   // connections the web listener holds at most
};

// What the program itself may hold open at once, the servers' connections aside.
inline constexpr long kDescriptorReserve = 64;
// The soft limit is raised this far at most.
inline constexpr long kDescriptorsWanted = 4096;

// How the connections fit under `limit`: half of what the reserve leaves for each server,
// at most its own maximum, and what one does not need for the other. Each server may
// briefly hold more than its cap while it closes the oldest connection for a new one:
// the client server one, the web listener HttpListenerSlots::EvictingBound(cap).
DescriptorBudget FitDescriptorBudget(long limit);

// Raises the soft limit toward the hard one (at most to kDescriptorsWanted). Returns the
// limit then in force.
long RaiseDescriptorLimit();

// The program's budget, fitted to the limit in force the first time it is asked for.
const DescriptorBudget& ProgramDescriptorBudget();

// Empty when the limit leaves room for the program; else what is wrong, in words.
QString TooFewDescriptors(long limit);
