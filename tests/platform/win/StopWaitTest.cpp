// The one wait of node threads: on a descriptor, a pause and a call run
// beside, each ended by the thread's termination long before its own
// deadline, and each ending by itself (ready, timed out, done) otherwise.
#include "win/StopWait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>

#include "win/Thread.h"

using namespace win;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Runs one wait on its own thread and keeps how it ended.
class WaitingThread : public TThread {
public:
    explicit WaitingThread(std::function<bool()> wait) : wait_(std::move(wait)) {}
    ~WaitingThread() override {
        Terminate();
        WaitForEnd();
    }
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};

protected:
    void Execute() override {
        started = true;
        stopped = wait_();
    }

private:
    std::function<bool()> wait_;
};

class StopWaitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(quiet), 0); }
    void TearDown() override {
        for (int fd : quiet) ::close(fd);
    }
    int quiet[2] = {-1, -1};  // nothing is ever written
};

TEST_F(StopWaitTest, EveryWaitOfAThreadEndsOnItsTermination) {
    const int never = quiet[0];
    const struct {
        const char* name;
        std::function<bool()> wait;
    } cases[] = {
        {"descriptor", [never] { return WaitForDescriptor(never, POLLIN, 30000) == TWaitEnd::Stopped; }},
        {"pause", [] { return PauseUnlessStopped(30000); }},
        {"call beside", [] {
             return !RunUnlessStopped<int>([] {
                         std::this_thread::sleep_for(2s);
                         return 1;
                     }).has_value();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaitingThread thread(c.wait);
        thread.Resume();
        while (!thread.started) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(50ms);
        const auto asked = Clock::now();
        thread.Terminate();
        ASSERT_TRUE(thread.WaitForEnd(1000));
        EXPECT_LT(Clock::now() - asked, 500ms);
        EXPECT_TRUE(thread.stopped);
    }
}

TEST_F(StopWaitTest, WithoutAStopEachWaitEndsByItself) {
    EXPECT_EQ(CurrentStopFd(), -1);
    const auto start = Clock::now();
    EXPECT_EQ(WaitForDescriptor(quiet[0], POLLIN, 60), TWaitEnd::TimedOut);
    EXPECT_GE(Clock::now() - start, 60ms);
    EXPECT_EQ(WaitForDescriptor(quiet[1], POLLOUT, 1000), TWaitEnd::Ready);
    EXPECT_FALSE(PauseUnlessStopped(10));
    EXPECT_EQ(RunUnlessStopped<int>([] { return 7; }), 7);
}

TEST_F(StopWaitTest, AScopeLendsAThreadItsOwnersStop) {
    WaitingThread owner([] { return PauseUnlessStopped(30000); });
    std::atomic<bool> stopped{false};
    std::thread helper([&] {
        const TStopScope scope(owner.TerminationFd());
        stopped = PauseUnlessStopped(30000);
    });
    std::this_thread::sleep_for(50ms);
    owner.Terminate();
    helper.join();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(CurrentStopFd(), -1);
}

}  // namespace
