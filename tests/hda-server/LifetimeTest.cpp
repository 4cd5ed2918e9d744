// The library starts once per process and ends with it, so each of these
// tests runs in a process of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestHost.h"
#include "support/OwnProcess.h"

using namespace com;
using namespace hdatest;

TEST(LibraryStart, StartsOnceAndTicksAtLeastEvery10ms) {
    // A true result ends the body here, so everything below runs just where the call returns
    // false. Each test makes this its first statement because a library start made earlier would
    // belong to the wrong process.
    if (RunInOwnProcess()) return;
    EXPECT_EQ(NumbrHDAClientConnections(), 0);
    ASSERT_EQ(InitWtHDAsvr(kServerClass, 0), 1);
    EXPECT_EQ(hda::App().TickRate(), 10u);
    // The second start answers 0 and its rate of 500 is dropped, so the tick keeps the 10 ms of
    // the first.
    EXPECT_EQ(InitWtHDAsvr1(&kServerClass, 500), 0);
    EXPECT_EQ(hda::App().TickRate(), 10u);
    auto& tick = hda::App().Tick();
    const auto started = std::chrono::steady_clock::now();
    // The generation is read before the wait, so a tick that falls between the two ends the wait
    // at once instead of being missed.
    uint64_t seen = tick.Generation();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tick.WaitAfter(seen));
        seen = tick.Generation();
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Five ticks are awaited, but the first may be due at once, so just four whole periods are
    // certain: 4 x 10 ms = 40 ms.
    EXPECT_GE(elapsed, std::chrono::milliseconds(40)) << "a rate of 0 is raised to 10 ms";
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    THdaClient client(kServerClass);
    EXPECT_EQ(client.Activation, S_OK);
}

TEST(LibraryStart, WithoutAStartNoClientIsServed) {
    if (RunInOwnProcess()) return;
    THdaClient client(kServerClass);
    EXPECT_EQ(client.Activation, REGDB_E_CLASSNOTREG);
}

TEST(LibraryUnload, EndsTheServiceWithinItsBudget) {
    if (RunInOwnProcess()) return;
    StartLibrary();
    DefineHDAItem("A");
    auto client = std::make_unique<THdaClient>(kServerClass);
    auto sink = client->AdviseShutdown();
    const auto started = std::chrono::steady_clock::now();
    hda::App().Unload();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000));
    EXPECT_EQ(sink->Reasons().size(), 1u);
    EXPECT_EQ(sink->Others(), 0u) << "the worker freed the server object, which let the sink go";
    EXPECT_FALSE(hda::App().Tables().FindItem("A"));
    EXPECT_EQ(NumbrHDAClientConnections(), 0);
    THdaClient late(kServerClass);
    EXPECT_EQ(late.Activation, REGDB_E_CLASSNOTREG) << "the class object was revoked";
    // The unload has already freed the server object, so this comes before the unique_ptr destroys
    // the client.
    client->Abandon();
}

// Clients come and go and read while the host changes its items; the
// process then ends with clients still connected, which unloads the
// library (the sanitizer run checks that everything is freed).
TEST(LibraryUnload, ReadersHostChangesAndAnUnloadRunClean) {
    if (RunInOwnProcess()) return;
    StartLibrary();
    // Static, so the host outlives the test body, whose last clients are still connected when it
    // returns.
    static TTestHost host;
    SetHDAServerCallback(&host);
    constexpr int kItems = 20;
    auto name = [](int i) { return "Plant.Unit" + std::to_string(i % 4) + ".T" + std::to_string(i); };
    for (int i = 0; i < kItems; ++i) host.SetStamps(DefineHDAItem(name(i).c_str()), {10, 20, 30, 40});
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    // Between the delete and the new definition the name is unknown, and the stamps go to the
    // handle that the new definition returns. Round 21 changes item 1, as 21 % 20 = 1.
    std::thread definer([&] {
        for (int round = 0; !stop; ++round) {
            const std::string changed = name(round % kItems);
            DeleteHDAItem(changed.c_str());
            host.SetStamps(DefineHDAItem(changed.c_str()), {10, 20, 30, 40});
        }
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 16; ++r)
        readers.emplace_back([&, r] {
            for (int round = 0; round < 40; ++round) {
                THdaClient client(kServerClass);
                if (round % 8 == 0) client.AdviseShutdown();
                std::vector<std::u16string> names;
                // Seven names per request, shifted by the reader's number: reader 5 asks for items
                // 5, 8, 11, 14, 17, 0 and 3.
                for (int i = 0; i < kItems; i += 3) {
                    const std::string n = name((i + r) % kItems);
                    names.emplace_back(n.begin(), n.end());
                }
                auto handles = client.Handles(names);
                auto read = client.ReadRaw(AbsoluteTime(15), AbsoluteTime(35), 0, true, handles);
                // S_FALSE is as good as S_OK here, since the definer may have removed an item
                // between naming and reading it.
                EXPECT_TRUE(read.Result == S_OK || read.Result == S_FALSE);
                client.Release(handles);
                ++reads;
            }
        });
    for (auto& reader : readers) reader.join();
    // Set after the readers have been joined, so that the items keep changing for as long as
    // anyone reads.
    stop = true;
    definer.join();
    EXPECT_EQ(reads.load(), 16 * 40);
    // An abandoned client stays counted after its variable is gone, which leaves four connections
    // for the end of the process.
    for (int i = 0; i < 4; ++i) {
        THdaClient kept(kServerClass);
        kept.AdviseShutdown();
        kept.Abandon();
    }
    EXPECT_EQ(NumbrHDAClientConnections(), 4);
    SetHDAServerCallback(nullptr);
}
