/*
 * Exercises events and a recursive lock by letting threads wait, set and release in a known order.
 * An event built with false gives each Set to a single wait, while one built with true stays set
 * until Reset. A wait of 0 ms serves as a probe that tells a set event from a clear one. Tests
 * that need other threads parked first sleep briefly before they signal.
 */
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace win;

TEST(Event, SetBeforeWaitIsNotLost) {
    TEvent manual(true), automatic(false);
    manual.Set();
    automatic.Set();
    EXPECT_EQ(manual.Wait(0), WaitResult::Signaled);
    EXPECT_EQ(manual.Wait(0), WaitResult::Signaled);  // stays set
    EXPECT_EQ(automatic.Wait(0), WaitResult::Signaled);
    EXPECT_EQ(automatic.Wait(0), WaitResult::Timeout);  // cleared by the wait
    manual.Reset();
    EXPECT_EQ(manual.Wait(10), WaitResult::Timeout);
}

TEST(Event, AutoResetReleasesOneWaiterPerSet) {
    TEvent ev(false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            // The 2000 ms limit outlasts the sleeps below (50 + 100 + 3 × 20 = 210 ms), so a
            // waiter passed over by one Set is still there for the next.
            if (ev.Wait(2000) == WaitResult::Signaled) ++released;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ev.Set();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(released.load(), 1);
    // The pause keeps the Sets apart. The event holds one flag, not a count, so two Sets before a
    // waiter wakes would release only one thread.
    for (int i = 0; i < 3; ++i) ev.Set(), std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 4);
}

// Many producers and consumers on one auto-reset event: every consumed
// signal matches a Set, and a waiter woken at the end is never stranded.
TEST(Event, NoLostWakeUpUnderContention) {
    constexpr int kRounds = 2000;
    TEvent request(false), reply(false);
    std::atomic<bool> stop{false};
    std::thread server([&] {
        while (!stop) {
            if (request.Wait(1000) == WaitResult::Signaled) reply.Set();
        }
    });
    int answered = 0;
    for (int i = 0; i < kRounds; ++i) {
        request.Set();
        if (reply.Wait(1000) == WaitResult::Signaled) ++answered;
    }
    stop = true;
    // Wakes the server so that it sees the stop flag now instead of after its 1000 ms wait runs
    // out.
    request.Set();
    server.join();
    EXPECT_EQ(answered, kRounds);
}

TEST(Event, WaitForAnyReturnsLowestSignaledAndConsumesOnlyIt) {
    TEvent a(false), b(false), c(true);
    b.Set();
    c.Set();
    // Both b and c are set, so the lower index 1 wins and b is cleared. The next call finds only
    // c, index 2, which is manual and stays set.
    EXPECT_EQ(WaitForAny({&a, &b, &c}, 0), 1);
    EXPECT_EQ(WaitForAny({&a, &b, &c}, 0), 2);
    EXPECT_TRUE(c.IsSet());
    c.Reset();
    EXPECT_EQ(WaitForAny({&a, &b, &c}, 20), -1);

    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        c.Set();
    });
    EXPECT_EQ(WaitForAny({&a, &b, &c}, INFINITE), 2);
    setter.join();
}

TEST(Event, NamedEventsAreSharedWhileHeld) {
    auto first = CreateNamedEvent("QRVSchedulerEvent7", true);
    auto second = CreateNamedEvent("QRVSchedulerEvent7", true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(CreateNamedEvent("QRVSchedulerEvent7", false), nullptr);
    EXPECT_NE(CreateNamedEvent("QRVSchedulerEvent8", true).get(), first.get());
}

TEST(CriticalSection, IsRecursive) {
    TCriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter());
    // Two entries need two exits: after this one the lock is still held once, so another thread is
    // refused.
    cs.Leave();
    // Starts as true so that the false checked below can only come from the thread's own attempt.
    bool otherGot = true;
    std::thread([&] { otherGot = cs.TryEnter(); }).join();
    EXPECT_FALSE(otherGot);
    cs.Leave();
    std::thread([&] {
        otherGot = cs.TryEnter();
        if (otherGot) cs.Leave();
    }).join();
    EXPECT_TRUE(otherGot);
}
