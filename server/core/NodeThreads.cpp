#include "core/NodeThreads.h"

#include <algorithm>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "core/SchedulerThread.h"
#include "win/Time.h"

namespace qrv {

namespace {

constexpr uint32_t kWaitSliceMs = 50;

void LogAbandoned(TCoreContext& context, const std::string& what) {
    if (!context.Router) return;
    try {
        context.Router->LogServerMessage(what + " не завершился за отведенное время и оставлен",
                                         Level::Error, "StopNodeThreads");
    } catch (...) {
    }
}

}  // namespace

TStopBudget::TStopBudget(uint32_t ms) : deadline_(win::GetTickCount64() + ms) {}

uint32_t TStopBudget::Left() const {
    const uint64_t now = win::GetTickCount64();
    return now >= deadline_ ? 0 : uint32_t(deadline_ - now);
}

void StartNodeThreads(TCoreContext& context, const TNodeThreadList& threads) {
    CreateScheduler(context);
    for (const auto& thread : threads) RegisterNodeThread(context, thread.get());
    StartScheduler(context);
}

int StopNodeThreads(TCoreContext& context, TNodeThreadList& threads, uint32_t budgetMs,
                    const TNodeStopWaiting& waiting) {
    const TStopBudget budget(budgetMs);
    StopScheduler(context);
    // The scheduler ends at once once stopped; waited for first, it is not
    // left running when a node thread uses up the budget.
    const bool schedulerEnded = !context.Scheduler || context.Scheduler->WaitForEnd(budget.Left());
    int abandoned = 0;
    for (auto& thread : threads) {
        bool ended = false;
        if (!waiting) {
            ended = thread->WaitForEnd(budget.Left());
        } else {
            // In slices, so that the caller can show the time left and keep
            // its window alive.
            waiting(thread->Node, budget.Left());
            while (!(ended = thread->WaitForEnd(std::min(kWaitSliceMs, budget.Left()))) && budget.Left() > 0)
                waiting(thread->Node, budget.Left());
        }
        if (ended) continue;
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
