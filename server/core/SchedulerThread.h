#pragma once
// MySchedulerThread: paces all node threads of a run with one clock. A node
// thread ends each pass by queueing itself and waiting on its own event;
// once per scan quantum the scheduler releases every queued thread at the
// same time, and runs the MQTT connection check. A node thread with pending
// writes does not wait. Every wait, the scheduler's own pause included,
// ends at once on termination.
//
// One scheduler lock guards both queues and the stopping flag; a node
// thread never holds it while it waits. The queues hold plain pointers:
// the scheduler owns neither the node threads nor their events.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "core/CoreTypes.h"
#include "win/Sync.h"
#include "win/Thread.h"

namespace qrv {

class TCoreContext;

class MySchedulerThread : public win::TThread {
public:
    // Created suspended, asking for a higher priority than normal (best
    // effort).
    explicit MySchedulerThread(TCoreContext& context);
    ~MySchedulerThread() override;

    // Before StartScheduler: appends the thread to the registered ones.
    void RegisterNodeThread(TCommands* thread);
    // From now on no thread is queued: terminates this thread and every
    // registered node thread (resuming those never started so they can
    // end) and wakes every waiting one.
    void StopScheduler();
    // Called by a node thread from its own cycle (see the class comment);
    // while stopping it terminates the caller instead of blocking it. With
    // holdWrites the thread waits even with writes pending: an idle pass
    // that cannot send them would otherwise spin.
    void WaitForScheduler(TCommands& thread, bool holdWrites = false);

    // The scan quantum for a SystemScanningKwant value: 10 to 200 as they
    // are, 200 for anything else.
    static uint32_t QuantumOf(int systemScanningKwant);

    // Release passes made so far, and the monotonic time (ns) at which the
    // latest began; for the run-time status and for measurements.
    uint64_t Passes() const { return passes_; }
    int64_t LastReleaseTime() const { return lastReleaseNs_; }

protected:
    void Execute() override;

private:
    void ResumeRegistered();
    void ReleaseWaiting();
    void Unqueue(TCommands& thread);

    TCoreContext& context_;
    win::TCriticalSection lock_;  // guards registered_, waiting_, stopping_
    std::deque<TCommands*> registered_;
    std::deque<TCommands*> waiting_;
    bool stopping_ = false;
    std::atomic<uint64_t> passes_{0};
    std::atomic<int64_t> lastReleaseNs_{0};
};

// The run's scheduler in the context: made suspended before the node
// threads, which are then registered, and started once all are.
void CreateScheduler(TCoreContext& context);
void RegisterNodeThread(TCoreContext& context, TCommands* thread);
void StartScheduler(TCoreContext& context);
void StopScheduler(TCoreContext& context);

}  // namespace qrv
