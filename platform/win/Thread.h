#pragma once
// Thread base class with the behaviour of the class-library thread the
// server's threads derive from: created suspended, started by Resume, asked
// to stop through a terminate flag, a termination handler run on the thread
// after Execute. Its own waits and sleeps return at once on Terminate.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "win/Sync.h"

namespace win {

enum class ThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

// How a wait made by the thread ended.
enum class ThreadWait { Signaled, Timeout, Terminated };

class TThread {
public:
    explicit TThread(bool createSuspended = true);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a suspended thread; does nothing once started.
    void Resume();
    // Sets the terminate flag and wakes the thread's own waits.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    // A descriptor that is readable from Terminate on, so that a wait on
    // descriptors ends on termination too; it is the thread's stop
    // descriptor for the waits of win/StopWait.h. Made at the first call;
    // it belongs to the thread object.
    int TerminationFd() const;
    bool Started() const { return started_.load(); }
    bool Finished() const { return finished_.load(); }

    // Best effort: a request refused for lack of privilege is ignored.
    void SetPriority(ThreadPriority priority);
    ThreadPriority Priority() const { return priority_.load(); }

    // Runs on the thread after Execute returns (or throws).
    void SetOnTerminate(std::function<void()> handler) { onTerminate_ = std::move(handler); }

    // Waits for the thread to end. True when it has ended (or never started).
    bool WaitForEnd(uint32_t timeoutMs = INFINITE);

    // Text of an exception that escaped Execute, empty if none.
    std::string FatalException() const;

    // Lets a thread that did not end in time run on: the object stays
    // allocated for good, so nothing the thread touches is freed.
    static void Abandon(std::unique_ptr<TThread> thread);

protected:
    virtual void Execute() = 0;
    // Called on the thread after Execute; runs the termination handler.
    virtual void DoTerminate();

    // Sleeps; false when woken by Terminate.
    bool SleepUnlessTerminated(uint32_t ms);
    // Waits for the event or for Terminate, whichever comes first.
    ThreadWait WaitUnlessTerminated(TEvent& event, uint32_t timeoutMs);

private:
    void Run();
    void ApplyPriority();

    std::thread thread_;
    std::mutex startMutex_;
    std::atomic<bool> started_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> abandoned_{false};
    std::atomic<ThreadPriority> priority_{ThreadPriority::Normal};
    std::atomic<int> tid_{0};
    TEvent terminateEvent_{true};
    mutable std::mutex terminationFdMutex_;
    mutable int terminationFd_ = -1;
    TEvent finishedEvent_{true};
    std::function<void()> onTerminate_;
    mutable std::mutex fatalMutex_;
    std::string fatalException_;
};

}  // namespace win
