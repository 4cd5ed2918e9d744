// The scan scheduler: releases, pending writes, the quantum, the MQTT
// check, and stopping the threads of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Fakes.h"
#include "core/CoreContext.h"
#include "core/NodeThreads.h"
#include "core/SchedulerThread.h"
#include "support/NodeThreadStop.h"

using namespace qrv;
using namespace qrv::test;

namespace {

// Scheduler passes seen by each driver at the start of its exchanges.
class TPassLog {
public:
    // Called on the driver threads while the test thread reads through Of(), hence the lock. The
    // outer list grows on demand because the drivers may report in any order.
    void Add(size_t driver, uint64_t pass) {
        std::lock_guard lock(mutex_);
        if (passes_.size() <= driver) passes_.resize(driver + 1);
        passes_[driver].push_back(pass);
    }
    // Returns a copy, so the caller can search it without the lock while drivers go on adding.
    std::vector<uint64_t> Of(size_t driver) const {
        std::lock_guard lock(mutex_);
        return driver < passes_.size() ? passes_[driver] : std::vector<uint64_t>{};
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<uint64_t>> passes_;
};

class Scheduler : public ::testing::Test {
protected:
    Scheduler() {
        context.Router = &router;
        context.Distribution = &distribution;
        context.Shell.RunModeActive = true;
    }
    // Runs before any member is destroyed, so the threads are ended while the context, nodes and
    // trace they use still exist.
    ~Scheduler() override { StopNodeThreadsOrExit(context, threads, 5000); }

    // The driver keeps a plain pointer to its node, and the two are owned by separate lists. The
    // returned reference survives growth of the list, as only the unique_ptr moves, but not the
    // removal of the driver from it.
    TFakeDriver& AddNode(const std::string& name) {
        auto node = std::make_unique<TCommNode>(context);
        node->NameInTree = name;
        auto driver = std::make_unique<TFakeDriver>(context, node.get(), trace);
        TFakeDriver& made = *driver;
        nodes.push_back(std::move(node));
        threads.push_back(std::move(driver));
        return made;
    }
    // Records the scheduler's pass count at each PrepareCycle.
    void LogPasses(TFakeDriver& driver, size_t index) {
        // The callback runs on the driver's thread, so it has to be set before the threads start.
        driver.onStep = [this, index](TFakeDriver&, const std::string& step) {
            if (step == "PrepareCycle") passes.Add(index, context.Scheduler->Passes());
        };
    }

    TCallTrace trace;
    TFakeRouter router{trace};
    TFakeDistribution distribution{trace};
    TCoreContext context;
    // Declared before the threads so that it is destroyed after them; each driver points into a
    // node.
    std::vector<std::unique_ptr<TCommNode>> nodes;
    TNodeThreadList threads;
    TPassLog passes;
};

}  // namespace

TEST(SchedulerQuantum, TakesTenToTwoHundredAndTwoHundredOtherwise) {
    // Both ends are included, and values outside are not clamped to the nearer one: 5 becomes 200,
    // not 10.
    const std::pair<int, uint32_t> cases[] = {{5, 200}, {9, 200}, {10, 10}, {50, 50},
                                              {200, 200}, {201, 200}, {500, 200}, {-1, 200}};
    for (const auto& [kwant, quantum] : cases)
        EXPECT_EQ(MySchedulerThread::QuantumOf(kwant), quantum) << kwant;
}

TEST_F(Scheduler, ThreadsQueuedAtDifferentTimesAreReleasedByOnePass) {
    context.Settings.SystemScanningKwant = 200;
    // All three delays are well below the quantum of 200 ms, so every thread is queued again
    // before the next pass.
    const uint32_t readTimes[] = {0, 30, 60};
    for (size_t i = 0; i < 3; ++i) {
        TFakeDriver& driver = AddNode("N" + std::to_string(i + 1));
        driver.readSleepMs = readTimes[i];
        LogPasses(driver, i);
    }
    StartNodeThreads(context, threads);
    // Whether a thread queues before the very first release is a matter of
    // start-up timing; from the second pass on, every pass releases all
    // three, although they queued up to 60 ms apart.
    const auto hasPasses = [&](size_t driver) {
        const auto seen = passes.Of(driver);
        for (const uint64_t pass : {2, 3, 4})
            if (std::find(seen.begin(), seen.end(), pass) == seen.end()) return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil([&] { return hasPasses(0) && hasPasses(1) && hasPasses(2); }, 3000));
}

TEST_F(Scheduler, ThreadWithPendingWritesIsNotHeld) {
    context.Settings.SystemScanningKwant = 200;
    TFakeDriver& driver = AddNode("N1");
    driver.onStep = [this](TFakeDriver& d, const std::string& step) {
        if (step == "PrepareCycle") passes.Add(0, context.Scheduler->Passes());
        // Raised at the end of the first exchange, just before the thread would queue; this is the
        // moment when a pending write has to keep it from waiting.
        if (step == "FinishCycle" && d.exchanges == 1) d.HasWrites = true;
    };
    StartNodeThreads(context, threads);
    // An assertion, not an expectation, because the entries are indexed below.
    ASSERT_TRUE(WaitUntil([&] { return passes.Of(0).size() >= 3; }));
    const auto seen = passes.Of(0);
    EXPECT_EQ(seen[1], seen[0]);      // went on at once with the write
    EXPECT_EQ(seen[2], seen[1] + 1);  // the write step cleared the flag: waited
    EXPECT_EQ(trace.Count("SetDataToController"), 1u);
}

TEST_F(Scheduler, ChangedQuantumTakesEffectAndMqttIsCheckedOncePerPass) {
    context.Settings.SystemScanningKwant = 200;
    context.Settings.MQTTClientEnabled = true;
    AddNode("N1");
    StartNodeThreads(context, threads);
    ASSERT_TRUE(WaitUntil([&] { return context.Scheduler->Passes() >= 1; }));
    // At 200 ms per pass, half a second adds two or three passes to the first, which is where the
    // limit of 4 comes from.
    win::Sleep(500);
    const uint64_t slowPasses = context.Scheduler->Passes();
    EXPECT_LE(slowPasses, 4u);
    EXPECT_EQ(uint64_t(distribution.mqttChecks.load()), slowPasses);

    context.Settings.SystemScanningKwant = 10;
    // Twenty passes take about 200 ms at the new quantum but 4 seconds at the old one, so meeting
    // the 2 second limit proves the change was picked up by the running scheduler.
    ASSERT_TRUE(WaitUntil([&] { return context.Scheduler->Passes() >= slowPasses + 20; }, 2000));
    context.Settings.MQTTClientEnabled = false;
    // Read after the switch is turned off; the pass then running may still add one check, the
    // following ones none.
    const int checks = distribution.mqttChecks;
    const uint64_t at = context.Scheduler->Passes();
    ASSERT_TRUE(WaitUntil([&] { return context.Scheduler->Passes() >= at + 5; }));
    EXPECT_LE(distribution.mqttChecks - checks, 1);  // at most the pass under way
}

TEST_F(Scheduler, StopWakesWaitingThreadsAndEndsNeverStartedOnes) {
    context.Settings.SystemScanningKwant = 200;
    TFakeDriver& first = AddNode("N1");
    TFakeDriver& second = AddNode("N2");
    CreateScheduler(context);
    RegisterNodeThread(context, &first);
    StopScheduler(context);  // before the start: nothing ever resumed them
    ASSERT_TRUE(WaitUntil([&] { return first.Finished(); }));
    EXPECT_TRUE(first.Terminated());
    EXPECT_EQ(first.exchanges, 1);  // only the end sequence's FinishCycle
    // The second driver was only put in the list and not registered, so the stop had nothing to
    // end.
    EXPECT_FALSE(second.Started());

    // Destroys the first driver, whose reference must not be used from here on.
    threads.erase(threads.begin());
    CreateScheduler(context);
    RegisterNodeThread(context, &second);
    StartScheduler(context);
    ASSERT_TRUE(WaitUntil([&] { return second.exchanges >= 1; }));
    StopScheduler(context);
    ASSERT_TRUE(WaitUntil([&] { return second.Finished(); }, 1000));
    EXPECT_TRUE(second.Terminated());
}

// The scheduler thread may not have begun when the stop frees the node
// threads: it must not touch them afterwards (the sanitizer run sees it).
TEST_F(Scheduler, StopRightAfterStartFreesThreadsTheSchedulerNeverTouchesAgain) {
    // The outcome depends on how far the scheduler thread has got when the stop comes, so the
    // start and stop are repeated many times.
    for (int run = 0; run < 50; ++run) {
        AddNode("N1");
        AddNode("N2");
        StartNodeThreads(context, threads);
        StopNodeThreadsOrExit(context, threads, 5000);
        EXPECT_TRUE(threads.empty());
        // Nodes go only after the stop has freed the drivers that point to them.
        nodes.clear();
    }
}

TEST_F(Scheduler, StopEndsEveryThreadPromptlyAlsoOneInALongSleep) {
    context.Settings.SystemScanningKwant = 200;
    AddNode("N1");
    AddNode("N2").readSleepMs = 60000;
    AddNode("N3");
    StartNodeThreads(context, threads);
    ASSERT_TRUE(WaitUntil([&] { return trace.Count("GetDataFromController") >= 3; }));
    const uint64_t start = win::GetTickCount64();
    // The budget of 20 seconds is far above the 2 seconds allowed below, so a stop that waited for
    // the 60 second read would fail the test instead of passing slowly.
    StopNodeThreadsOrExit(context, threads, 20000);
    EXPECT_LT(win::GetTickCount64() - start, 2000u);
    EXPECT_TRUE(threads.empty());
    EXPECT_EQ(context.Scheduler, nullptr);
    EXPECT_EQ(trace.Count("CloseNode"), 3u);
}

TEST_F(Scheduler, TheStopShowsEachWaitInSlicesWithTheBudgetLeft) {
    context.Settings.SystemScanningKwant = 10;
    win::TEvent release(true);
    AddNode("N1");
    TFakeDriver& stuck = AddNode("N2");
    stuck.onStep = [&release](TFakeDriver&, const std::string& step) {
        if (step == "GetDataFromController") release.Wait();
    };
    StartNodeThreads(context, threads);
    ASSERT_TRUE(WaitUntil([&] { return trace.Count("GetDataFromController") >= 2; }));
    TFakeDriver* abandoned = &stuck;
    std::vector<std::pair<std::string, uint32_t>> waits;
    // The return value is the number of threads still alive when the budget ran out, here only N2.
    EXPECT_EQ(StopNodeThreads(context, threads, 400,
                              [&](TCommNode* node, uint32_t left) { waits.emplace_back(node->NameInTree, left); }),
              1);
    release.Set();
    // The blocked thread uses the local event and the fixture's nodes, so it must have ended
    // before the test body returns.
    EXPECT_TRUE(abandoned->WaitForEnd(5000));
    ASSERT_GE(waits.size(), 4u);
    // N1 ends at its first check; N2 is shown every 50 ms until the budget is gone.
    EXPECT_EQ(waits[0].first, "N1");
    EXPECT_GT(waits[0].second, 300u);
    EXPECT_EQ(waits[1].first, "N2");
    size_t n2 = 0;
    for (size_t i = 1; i < waits.size(); ++i) {
        EXPECT_EQ(waits[i].first, "N2");
        // The first N2 entry has only N1's before it, so the comparison of remaining budgets
        // starts at the second one.
        if (i > 1) {
            EXPECT_LE(waits[i].second, waits[i - 1].second);
        }
        ++n2;
    }
    // A budget of 400 ms in slices of 50 ms gives about eight calls; the range from 4 to 10 leaves
    // room for timer jitter.
    EXPECT_GE(n2, 4u);
    EXPECT_LE(n2, 10u);
}

TEST_F(Scheduler, ThreadAliveAfterTheBudgetIsLoggedAndAbandoned) {
    context.Settings.SystemScanningKwant = 10;
    win::TEvent release(true);
    AddNode("N1");
    TFakeDriver& stuck = AddNode("N2");
    // A wait that does not listen to termination.
    stuck.onStep = [&release](TFakeDriver&, const std::string& step) {
        if (step == "GetDataFromController") release.Wait();
    };
    StartNodeThreads(context, threads);
    ASSERT_TRUE(WaitUntil([&] { return trace.Count("GetDataFromController") >= 2; }));
    TFakeDriver* abandoned = &stuck;
    // The stop gives up on N2 after 300 ms but still removes the scheduler, as checked below.
    EXPECT_EQ(StopNodeThreads(context, threads, 300), 1);
    EXPECT_TRUE(trace.Contains(
        "server err StopNodeThreads: Поток узла N2 не завершился за отведенное время и оставлен"));
    EXPECT_EQ(context.Scheduler, nullptr);
    // The abandoned thread still has its node and devices; let it finish
    // before they go.
    release.Set();
    EXPECT_TRUE(abandoned->WaitForEnd(5000));
    // Both nodes are closed in the end: an abandoned thread still runs its own end sequence once
    // its wait is released.
    EXPECT_EQ(trace.Count("CloseNode"), 2u);
}
