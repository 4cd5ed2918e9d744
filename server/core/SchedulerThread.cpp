/*
 * Releases the node threads of a run in step, once per quantum. A node thread enters waiting_
 * under lock_, leaves the lock and blocks; ReleaseWaiting sets its event and empties the queue, so
 * the thread has to queue itself anew for each pass. Threads must be registered before the
 * scheduler is resumed, because Execute resumes the registered ones once, ahead of its first
 * release. After StopScheduler has set stopping_, nothing is queued or released any more.
 */
#include "core/SchedulerThread.h"

#include <algorithm>
#include <chrono>

#include "core/Commands.h"
#include "core/CoreContext.h"
#include "core/ValueDistribution.h"

namespace qrv {

namespace {

constexpr uint32_t kDefaultQuantumMs = 200;

int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

MySchedulerThread::MySchedulerThread(TCoreContext& context) : win::TThread(true), context_(context) {
    SetPriority(win::ThreadPriority::Higher);
}

// The thread has to end before the lock and the queues are destroyed, because Execute uses them.
MySchedulerThread::~MySchedulerThread() {
    Terminate();
    WaitForEnd();
}

// Values out of range are not moved to the nearest limit: 9 gives 200, not 10.
uint32_t MySchedulerThread::QuantumOf(int systemScanningKwant) {
    if (systemScanningKwant < 10 || systemScanningKwant > 200) return kDefaultQuantumMs;
    return uint32_t(systemScanningKwant);
}

void MySchedulerThread::RegisterNodeThread(TCommands* thread) {
    win::CriticalSectionLock lock(lock_);
    registered_.push_back(thread);
    thread->scheduler_ = this;
}

void MySchedulerThread::StopScheduler() {
    win::CriticalSectionLock lock(lock_);
    // Set under the lock that guards queueing: a node thread is either in waiting_ already and
    // woken below, or it finds the flag and terminates itself.
    stopping_ = true;
    Terminate();
    for (TCommands* thread : registered_) {
        thread->Terminate();
        thread->Resume();
    }
    for (TCommands* thread : waiting_) {
        thread->Terminate();
        thread->SchedulerEvent->Set();
    }
    registered_.clear();
    waiting_.clear();
}

void MySchedulerThread::WaitForScheduler(TCommands& thread, bool holdWrites) {
    {
        win::CriticalSectionLock lock(lock_);
        if (stopping_) {
            thread.Terminate();
            return;
        }
        if (thread.HasWrites && !holdWrites) return;
        waiting_.push_back(&thread);
    }
    // Waits outside the lock, which ReleaseWaiting and StopScheduler need in order to wake it.
    thread.WaitForRelease();
    // A thread woken by termination must not stay queued once it may end.
    if (thread.Terminated()) Unqueue(thread);
}

// Finds nothing, and changes nothing, when a release has already emptied the queue.
void MySchedulerThread::Unqueue(TCommands& thread) {
    win::CriticalSectionLock lock(lock_);
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &thread), waiting_.end());
}

void MySchedulerThread::Execute() {
    // Nothing sets the pace event: waiting on it is a pause of one quantum
    // that termination cuts short.
    std::shared_ptr<win::TEvent> pace = win::CreateNamedEvent("QRVMySchedulerThread", true);
    if (!pace) pace = std::make_shared<win::TEvent>(true);
    ResumeRegistered();
    while (!Terminated()) {
        ReleaseWaiting();
        if (context_.Settings.MQTTClientEnabled && context_.Distribution)
            context_.Distribution->CheckMQTTConnection();
        // The setting is read anew for each pause, so a change takes effect from the next one. The
        // time of the release and the MQTT check adds to the quantum.
        WaitUnlessTerminated(*pace, QuantumOf(context_.Settings.SystemScanningKwant));
    }
}

void MySchedulerThread::ResumeRegistered() {
    win::CriticalSectionLock lock(lock_);
    // After a stop the node threads belong to whoever frees them.
    if (stopping_) return;
    for (TCommands* thread : registered_) thread->Resume();
}

void MySchedulerThread::ReleaseWaiting() {
    win::CriticalSectionLock lock(lock_);
    if (stopping_) return;
    lastReleaseNs_ = MonotonicNs();
    ++passes_;
    for (TCommands* thread : waiting_) thread->SchedulerEvent->Set();
    waiting_.clear();
}

void CreateScheduler(TCoreContext& context) {
    context.Scheduler = std::make_unique<MySchedulerThread>(context);
}

void RegisterNodeThread(TCoreContext& context, TCommands* thread) {
    if (context.Scheduler) context.Scheduler->RegisterNodeThread(thread);
}

void StartScheduler(TCoreContext& context) {
    if (context.Scheduler) context.Scheduler->Resume();
}

void StopScheduler(TCoreContext& context) {
    if (context.Scheduler) context.Scheduler->StopScheduler();
}

}  // namespace qrv
