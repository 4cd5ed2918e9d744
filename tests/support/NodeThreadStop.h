#pragma once
// The stop of a run's node threads for test and benchmark fixtures. A
// thread still alive after the budget is abandoned and may go on using the
// fixture's model, which the fixture frees next; so the process ends here
// instead, saying why.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/NodeThreads.h"

inline void ExitIfAbandoned(int abandoned, uint32_t budgetMs) {
    if (abandoned == 0) return;
    std::fprintf(stderr,
                 "%d node thread(s) still running %u ms after the stop: the process ends here, "
                 "so that nothing they use is freed\n",
                 abandoned, unsigned(budgetMs));
    std::fflush(stderr);
    std::_Exit(1);
}

inline void StopNodeThreadsOrExit(qrv::TCoreContext& context, qrv::TNodeThreadList& threads,
                                  uint32_t budgetMs) {
    ExitIfAbandoned(qrv::StopNodeThreads(context, threads, budgetMs), budgetMs);
}
