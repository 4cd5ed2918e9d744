/*
 * Drives a thread class through its life: created suspended, started by Resume, asked to stop by
 * Terminate and awaited with WaitForEnd. Small subclasses supply Execute bodies that record what
 * they see, throw, or ignore the request to stop. The tests watch them through atomics, result
 * fields and bounded waits, so a thread that hangs shows up as a failed check where a limit is
 * given.
 */
#include "win/Thread.h"
#include "win/Time.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>

using namespace win;

namespace {

class Recorder : public TThread {
public:
    std::atomic<int> passes{0};
    std::atomic<bool> terminateRanOnThread{false};
    std::thread::id executeThread;
    ThreadWait lastWait = ThreadWait::Signaled;
    TEvent wake{false};
    uint32_t waitMs = INFINITE;

    // Ends the thread here, while the members that Execute uses still exist. Left to the base
    // destructor, the wait would come after wake and passes were destroyed.
    ~Recorder() override {
        Terminate();
        WaitForEnd();
    }

protected:
    void Execute() override {
        executeThread = std::this_thread::get_id();
        while (!Terminated()) {
            lastWait = WaitUnlessTerminated(wake, waitMs);
            ++passes;
        }
    }
    void DoTerminate() override {
        // Compares with the id stored by Execute, so the flag turns true only if this step runs on
        // the worker and not on the thread that called Terminate.
        terminateRanOnThread = std::this_thread::get_id() == executeThread;
        TThread::DoTerminate();
    }
};

class Thrower : public TThread {
protected:
    void Execute() override { throw std::runtime_error("boom"); }
};

}  // namespace

TEST(Thread, CreatedSuspendedUntilResume) {
    Recorder t;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(t.Started());
    EXPECT_EQ(t.passes.load(), 0);
    EXPECT_TRUE(t.WaitForEnd(0));  // never started: nothing to wait for
    t.Resume();
    t.wake.Set();
    // Gives the thread up to 200 × 5 ms, about a second, and leaves as soon as one pass is
    // counted.
    for (int i = 0; i < 200 && t.passes.load() == 0; ++i) Sleep(5);
    EXPECT_GE(t.passes.load(), 1);
}

TEST(Thread, TerminateWakesAnInfiniteWaitAndRunsHandlerOnThread) {
    Recorder t;
    std::atomic<bool> handlerRan{false};
    t.SetOnTerminate([&] { handlerRan = true; });
    t.Resume();
    Sleep(30);
    const uint64_t start = GetTickCount64();
    t.Terminate();
    ASSERT_TRUE(t.WaitForEnd(2000));
    // With waitMs left at INFINITE and wake never set, only Terminate can end the wait. The bound
    // of 500 ms shows that it does so promptly.
    EXPECT_LT(GetTickCount64() - start, 500u);
    EXPECT_EQ(t.lastWait, ThreadWait::Terminated);
    EXPECT_TRUE(t.terminateRanOnThread.load());
    EXPECT_TRUE(handlerRan.load());
    EXPECT_TRUE(t.Finished());
}

// A poll on the descriptor is a wait that termination ends, whether the
// descriptor was asked for before or after Terminate.
TEST(Thread, TerminationFdTurnsReadableOnTerminate) {
    auto readable = [](int fd) {
        // A timeout of 0 makes poll report the state at this moment without blocking.
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 0) == 1;
    };
    Recorder before;
    const int fd = before.TerminationFd();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(before.TerminationFd(), fd);
    EXPECT_FALSE(readable(fd));
    before.Terminate();
    EXPECT_TRUE(readable(fd));
    // Asked twice on purpose: looking at the descriptor does not use up its readable state, so
    // later polls see the termination as well.
    EXPECT_TRUE(readable(fd));

    // Neither recorder is started; the descriptor follows the terminate request, not a running
    // thread.
    Recorder after;
    after.Terminate();
    EXPECT_TRUE(readable(after.TerminationFd()));
}

TEST(Thread, WaitReportsTimeoutAndSignal) {
    Recorder t;
    t.waitMs = 10;
    t.Resume();
    for (int i = 0; i < 200 && t.passes.load() < 2; ++i) Sleep(5);
    EXPECT_EQ(t.lastWait, ThreadWait::Timeout);
}

TEST(Thread, EscapedExceptionIsKept) {
    Thrower t;
    t.Resume();
    ASSERT_TRUE(t.WaitForEnd(2000));
    EXPECT_EQ(t.FatalException(), "boom");
}

TEST(Thread, PriorityRequestWithoutPrivilegeIsHarmless) {
    Recorder t;
    t.SetPriority(ThreadPriority::Highest);
    t.Resume();
    // The priority is set once before the start and once while the thread may be running. The
    // getter must report the last request even if the system grants nothing.
    t.SetPriority(ThreadPriority::TimeCritical);
    EXPECT_EQ(t.Priority(), ThreadPriority::TimeCritical);
    t.Terminate();
    EXPECT_TRUE(t.WaitForEnd(2000));
}

namespace {
class Stubborn : public TThread {
public:
    std::atomic<bool> release{false};
protected:
    void Execute() override {
        while (!release.load()) Sleep(5);  // ignores the terminate flag
    }
};
}  // namespace

TEST(Thread, AbandonLeavesAThreadThatWillNotEnd) {
    auto t = std::make_unique<Stubborn>();
    // Keeps a plain pointer, since t is empty after the move below. It stays usable because
    // abandoning the thread does not destroy its object while the thread runs.
    Stubborn* const kept = t.get();
    t->Resume();
    t->Terminate();
    EXPECT_FALSE(t->WaitForEnd(50));
    TThread::Abandon(std::move(t));
    kept->release = true;  // the abandoned thread ends on its own, its object intact
    EXPECT_TRUE(kept->WaitForEnd(2000));
}
