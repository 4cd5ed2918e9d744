/*
 * Runs a derived class's Execute on a thread of its own and carries the stop request to it. Resume
 * starts Run, which sets up the thread, calls Execute and DoTerminate, and then marks the end for
 * WaitForEnd. Terminate reports the stop in three forms: a flag to poll, an event for the thread's
 * own waits and a descriptor for waits in poll.
 */
#include "win/Thread.h"

#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <vector>

#include "win/SignalStack.h"
#include "win/StopWait.h"

namespace win {

TThread::TThread(bool createSuspended) {
    if (!createSuspended) Resume();
}

TThread::~TThread() {
    if (thread_.joinable()) {
        Terminate();
        thread_.join();
    }
    // Closed after the join, because the running thread holds this descriptor as its stop
    // descriptor.
    if (terminationFd_ >= 0) ::close(terminationFd_);
}

void TThread::Resume() {
    std::lock_guard lock(startMutex_);
    if (started_.load()) return;
    started_ = true;
    thread_ = std::thread([this] { Run(); });
}

void TThread::Terminate() {
    // The flag is set before the descriptor is looked at. Either the descriptor exists and is
    // written here, or TerminationFd makes it later, sees the flag and starts it at 1, so the stop
    // is not lost.
    terminated_ = true;
    terminateEvent_.Set();
    std::lock_guard lock(terminationFdMutex_);
    if (terminationFd_ < 0) return;
    const uint64_t one = 1;
    (void)!::write(terminationFd_, &one, sizeof one);
}

int TThread::TerminationFd() const {
    std::lock_guard lock(terminationFdMutex_);
    if (terminationFd_ < 0)
        terminationFd_ = ::eventfd(terminated_.load() ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
    return terminationFd_;
}

void TThread::Run() {
    TSignalStack signalStack;
    const TStopScope stopScope(TerminationFd());
    tid_ = int(syscall(SYS_gettid));
    ApplyPriority();
    // An exception leaving a std::thread function would end the process, so its text is kept for
    // FatalException instead.
    try {
        Execute();
    } catch (const std::exception& e) {
        std::lock_guard lock(fatalMutex_);
        fatalException_ = e.what();
    } catch (...) {
        std::lock_guard lock(fatalMutex_);
        fatalException_ = "unknown exception";
    }
    try {
        DoTerminate();
    } catch (...) {
    }
    // Set after DoTerminate, so the handler has run by the time WaitForEnd sees the end.
    finished_ = true;
    finishedEvent_.Set();
}

void TThread::DoTerminate() {
    if (onTerminate_) onTerminate_();
}

namespace {

// A larger nice value means less processor time, hence the falling numbers.
int NiceOf(ThreadPriority p) {
    switch (p) {
        case ThreadPriority::Idle: return 19;
        case ThreadPriority::Lowest: return 10;
        case ThreadPriority::Lower: return 5;
        case ThreadPriority::Normal: return 0;
        case ThreadPriority::Higher: return -5;
        case ThreadPriority::Highest: return -10;
        case ThreadPriority::TimeCritical: return -15;
    }
    return 0;
}

}  // namespace

void TThread::SetPriority(ThreadPriority priority) {
    // Stored before tid_ is read, while Run stores tid_ before it reads the priority; whichever
    // comes second applies the new value.
    priority_ = priority;
    if (tid_.load() != 0 && !finished_.load()) ApplyPriority();
}

void TThread::ApplyPriority() {
    // Linux keeps a nice value per thread; raising it needs privilege, and a
    // refusal leaves the thread at its current priority.
    setpriority(PRIO_PROCESS, id_t(tid_.load()), NiceOf(priority_.load()));
}

bool TThread::WaitForEnd(uint32_t timeoutMs) {
    if (!started_.load()) return true;
    if (finishedEvent_.Wait(timeoutMs) != WaitResult::Signaled) return false;
    // The mutex lets only one of several callers join; the rest find the thread no longer
    // joinable.
    std::lock_guard lock(startMutex_);
    if (thread_.joinable() && !abandoned_.load()) thread_.join();
    return true;
}

std::string TThread::FatalException() const {
    std::lock_guard lock(fatalMutex_);
    return fatalException_;
}

namespace {

// Abandoned threads stay listed, and so reachable, for the life of the
// process; the list itself is never destroyed.
std::mutex abandonedMutex;
std::vector<TThread*>* const abandonedThreads = new std::vector<TThread*>;

}  // namespace

void TThread::Abandon(std::unique_ptr<TThread> thread) {
    if (!thread) return;
    thread->abandoned_ = true;
    {
        std::lock_guard lock(thread->startMutex_);
        if (thread->thread_.joinable()) thread->thread_.detach();
    }
    std::lock_guard lock(abandonedMutex);
    abandonedThreads->push_back(thread.release());
}

bool TThread::SleepUnlessTerminated(uint32_t ms) {
    return terminateEvent_.Wait(ms) != WaitResult::Signaled;
}

ThreadWait TThread::WaitUnlessTerminated(TEvent& event, uint32_t timeoutMs) {
    // terminateEvent_ comes first, so when both are set Terminated wins and the signal of an
    // auto-reset event is left untaken.
    switch (WaitForAny({&terminateEvent_, &event}, timeoutMs)) {
        case 0: return ThreadWait::Terminated;
        case 1: return ThreadWait::Signaled;
        default: return ThreadWait::Timeout;
    }
}

}  // namespace win
