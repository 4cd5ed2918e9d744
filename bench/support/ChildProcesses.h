#pragma once
// The processes a benchmark program started (brokers, peers, servers),
// found as the children of its threads, so they are ended whichever way
// the program ends. Only system calls: safe inside a signal handler.
#include <sys/types.h>

#include <cstddef>

namespace qrvbench {

// Up to `capacity` children of this process that have not ended, into
// `pids`; their number.
size_t LivingChildren(pid_t* pids, size_t capacity);

// Ends every living child: SIGTERM, then SIGKILL for those still there
// after `graceMs`. The number of children found.
size_t EndChildren(int graceMs);

// From now on a fatal signal (or SIGTERM, SIGINT) ends the children before
// the program dies of it.
void EndChildrenOnFatalSignals();

}  // namespace qrvbench
