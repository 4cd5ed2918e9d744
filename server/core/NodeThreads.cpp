#include "core/NodeThreads.h"

#include <algorithm>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "core/SchedulerThread.h"
#include "win/Time.h"

namespace qrv {

namespace {

class TBudget {
public:
    explicit TBudget(uint32_t ms) : deadline_(win::GetTickCount64() + ms) {}
    uint32_t Left() const {
        const uint64_t now = win::GetTickCount64();
        return now >= deadline_ ? 0 : uint32_t(deadline_ - now);
    }

private:
    const uint64_t deadline_;
};

void LogAbandoned(TCoreContext& context, const std::string& what) {
    if (!context.Router) return;
    try {
        context.Router->LogServerMessage(what + " не завершился за отведенное время и оставлен",
                                         Level::Error, "StopNodeThreads");
    } catch (...) {
    }
}

}  // namespace

void StartNodeThreads(TCoreContext& context, const TNodeThreadList& threads) {
    CreateScheduler(context);
    for (const auto& thread : threads) RegisterNodeThread(context, thread.get());
    StartScheduler(context);
}

int StopNodeThreads(TCoreContext& context, TNodeThreadList& threads, uint32_t budgetMs) {
    const TBudget budget(budgetMs);
    StopScheduler(context);
    // The scheduler ends at once once stopped; waited for first, it is not
    // left running when a node thread uses up the budget.
    const bool schedulerEnded = !context.Scheduler || context.Scheduler->WaitForEnd(budget.Left());
    int abandoned = 0;
    for (auto& thread : threads) {
        if (thread->WaitForEnd(budget.Left())) continue;
        LogAbandoned(context, "Поток узла " + thread->Node->NameInTree);
        ++abandoned;
        win::TThread::Abandon(std::move(thread));
    }
    threads.clear();
    if (!context.Scheduler) return abandoned;
    if (abandoned == 0 && schedulerEnded) {
        context.Scheduler.reset();
        return 0;
    }
    if (!schedulerEnded) LogAbandoned(context, "Поток планировщика");
    win::TThread::Abandon(std::move(context.Scheduler));
    return abandoned;
}

}  // namespace qrv
