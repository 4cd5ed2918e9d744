#pragma once
// Start and stop of a run's node threads with their scheduler.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Commands.h"

namespace qrv {

class TCoreContext;
class TCommNode;

// The threads of one run, in the order of the nodes.
using TNodeThreadList = std::vector<std::unique_ptr<TCommands>>;

// Milliseconds left of a budget on the monotonic clock, from its making.
class TStopBudget {
public:
    explicit TStopBudget(uint32_t ms);
    uint32_t Left() const;

private:
    const uint64_t deadline_;
};

// Called before each node thread's wait and every 50 ms while it waits,
// with the thread's node and the milliseconds left of the budget.
using TNodeStopWaiting = std::function<void(TCommNode* node, uint32_t leftMs)>;

// Makes the scheduler, registers every (suspended) node thread with it and
// starts it, which resumes them.
void StartNodeThreads(TCoreContext& context, const TNodeThreadList& threads);

// Tells the scheduler to stop, which terminates and wakes every node
// thread, and waits for them and the scheduler within one budget for the
// whole stop. Threads that ended are freed. A thread still alive after the
// budget is logged (level "err") and abandoned, and then so is the
// scheduler: nothing the thread can touch is freed here, and the caller
// must keep the run-time model and the context as well. Returns the number
// of abandoned node threads; `threads` is empty afterwards.
int StopNodeThreads(TCoreContext& context, TNodeThreadList& threads, uint32_t budgetMs = 20000,
                    const TNodeStopWaiting& waiting = {});

}  // namespace qrv
