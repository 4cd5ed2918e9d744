// The pass cycle of a node thread, driven by the real scheduler with a
// short quantum and observed through a recording driver and devices.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Fakes.h"
#include "support/DataFolder.h"
#include "core/CoreContext.h"
#include "core/NodeThreads.h"
#include "core/SchedulerThread.h"
#include "support/NodeThreadStop.h"

using namespace qrv;
using namespace qrv::test;
using Calls = std::vector<std::string>;

namespace {

const std::string kNodeOff = "node err N1: Узел отключен.Подключения сброшены";
const std::string kNodeOn = "node err N1: Узел включен";

// All devices are registered before the node is opened. This happens even when the node is
// switched off or run mode is inactive.
const Calls kStartUp = {"RegisterTags D1", "RegisterChildDeviceTags D1", "RegisterTags D2",
                        "RegisterChildDeviceTags D2", "OpenNode"};
// A pass with nothing to write; SetDataToController appears only when HasWrites is set.
const Calls kReadPass = {"PrepareCycle", "GetDataFromController", "CompleteExchange", "FinishCycle"};
// After Terminate the thread makes one more pass that closes the node instead of exchanging data.
const Calls kEnd = {"PrepareCycle", "CloseNode", "FinishCycle"};

// Appends the lists in the order given, so an expected trace can be put together from whole
// passes.
Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Members are public: the case table sets them up.
class NodeCycle : public ::testing::Test {
public:
    NodeCycle() {
        context.Router = &router;
        context.Distribution = &distribution;
        context.Settings.SystemScanningKwant = 10;
        context.Shell.RunModeActive = true;
        context.Shell.DataFolder = folder.Path();
        node.NameInTree = "N1";
        node.Devices.push_back(std::make_unique<TFakeDevice>(trace, &node, "D1"));
        node.Devices.push_back(std::make_unique<TFakeDevice>(trace, &node, "D2"));
        // The list owns the driver; the raw pointer is kept so that tests can reach the fake's own
        // members.
        auto made = std::make_unique<TFakeDriver>(context, &node, trace);
        driver = made.get();
        threads.push_back(std::move(made));
    }
    // This body runs before any member is destroyed, so the threads are stopped while the node,
    // trace and context they work with still exist.
    ~NodeCycle() override { StopNodeThreadsOrExit(context, threads, 5000); }

    // The cast holds because the constructor puts only TFakeDevice objects into the node.
    TFakeDevice& Device(size_t i) { return static_cast<TFakeDevice&>(*node.Devices[i]); }

    void Start() { StartNodeThreads(context, threads); }
    // Ends the thread from inside once it has finished `count` exchanges.
    void StopAfterExchanges(int count) {
        // The earlier hook is kept and called first, so a test's own hook goes on working.
        auto previous = driver->onStep;
        driver->onStep = [count, previous](TFakeDriver& d, const std::string& step) {
            if (previous) previous(d, step);
            if (step == "FinishCycle" && d.exchanges == count) d.Terminate();
        };
    }
    // Lets the scheduler make `count` more passes.
    void WaitPasses(uint64_t count) {
        // The scheduler pointer may still be null just after Start, hence the check before it is
        // used. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(WaitUntil([&] { return context.Scheduler && context.Scheduler->Passes() >= 1; }));
        const uint64_t start = context.Scheduler->Passes();
        ASSERT_TRUE(WaitUntil([&] { return context.Scheduler->Passes() >= start + count; }));
    }
    // A driver made again, after a setting its constructor reads.
    void RemakeDriver() {
        // The old driver is destroyed before the new one is made for the same node. Its hooks and
        // flags go with it, so tests set them after this call.
        threads.clear();
        auto made = std::make_unique<TFakeDriver>(context, &node, trace);
        driver = made.get();
        threads.push_back(std::move(made));
    }
    // The scheduler resumes the thread from its own loop: wait for that
    // before waiting for the end.
    void WaitForDriverEnd() {
        ASSERT_TRUE(WaitUntil([&] { return driver->Started(); }));
        ASSERT_TRUE(driver->WaitForEnd(5000));
    }
    void RunToEnd() {
        Start();
        WaitForDriverEnd();
    }

    TDataFolder folder;
    TCallTrace trace;
    TFakeRouter router{trace};
    TFakeDistribution distribution{trace};
    TCoreContext context;
    TCommNode node{context};
    TNodeThreadList threads;
    TFakeDriver* driver = nullptr;
};

struct TCycleCase {
    const char* name;
    int exchanges;  // ended from inside after this many
    std::function<void(NodeCycle&)> setUp;
    Calls expected;
};

// GoogleTest finds this function by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const TCycleCase& c, std::ostream* out) { *out << c.name; }

class NodeCycleCases : public NodeCycle, public ::testing::WithParamInterface<TCycleCase> {};

// Each case gives the full trace from start-up to the closing pass. A count of 99 is not meant to
// be reached: those cases call Terminate themselves. When that happens during the registration of
// D1, its child registration still follows, D2 and OpenNode are skipped, and the closing pass runs
// all the same.
const TCycleCase kCycleCases[] = {
    {"WriteStepOnlyWithWrites", 3,
     [](NodeCycle& t) {
         t.driver->onStep = [](TFakeDriver& d, const std::string& step) {
             // One exchange is finished when the second pass begins, so only that pass gets a
             // write step. The third has none, which shows that the flag was taken back.
             if (step == "PrepareCycle" && d.exchanges == 1) d.HasWrites = true;
         };
     },
     Join({kStartUp, kReadPass,
           {"PrepareCycle", "SetDataToController", "GetDataFromController", "CompleteExchange",
            "FinishCycle"},
           kReadPass, kEnd})},
    {"FailedReadCompletesTwiceAndGoesOn", 2, [](NodeCycle& t) { t.driver->readThrows = true; },
     Join({kStartUp,
           {"PrepareCycle", "GetDataFromController", "CompleteExchange", "CompleteExchange",
            "FinishCycle", "PrepareCycle", "GetDataFromController", "CompleteExchange",
            "CompleteExchange", "FinishCycle"},
           kEnd})},
    {"FailedWriteNotTerminatingStillReads", 1,
     [](NodeCycle& t) {
         t.driver->HasWrites = true;
         // A failed write alone does not end the pass: the read follows as usual.
         t.driver->writeResult = -1;
     },
     Join({kStartUp,
           {"PrepareCycle", "SetDataToController", "GetDataFromController", "CompleteExchange",
            "FinishCycle"},
           kEnd})},
    {"ConnectionClosedAfterEveryCycle", 2,
     [](NodeCycle& t) { t.node.EnableBreakingConnection = true; },
     Join({kStartUp, kReadPass, {"CloseConnection"}, kReadPass, kEnd})},
    {"SlaveSideKeepsItsConnection", 2,
     [](NodeCycle& t) {
         t.node.EnableBreakingConnection = true;
         // This overrules EnableBreakingConnection. In the case above, CloseConnection appears
         // once for two exchanges, because the second one ends with Terminate and goes straight to
         // the closing pass.
         t.node.ConnectOfSlave = true;
     },
     Join({kStartUp, kReadPass, kReadPass, kEnd})},
    {"TerminatedDuringRegistrationSkipsOpenNode", 99,
     [](NodeCycle& t) { t.Device(0).onRegisterTags = [&t] { t.driver->Terminate(); }; },
     Join({{"RegisterTags D1", "RegisterChildDeviceTags D1"}, kEnd})},
    {"FailedWriteWhileTerminatingEndsWithoutRead", 99,
     [](NodeCycle& t) {
         t.driver->HasWrites = true;
         t.driver->writeResult = -1;
         t.driver->onStep = [](TFakeDriver& d, const std::string& step) {
             // The same failed write as before, but the thread is now ending: the read is skipped,
             // while FinishCycle still closes the pass.
             if (step == "SetDataToController") d.Terminate();
         };
     },
     Join({kStartUp, {"PrepareCycle", "SetDataToController", "FinishCycle"}, kEnd})},
    {"TerminatedInTheReadStep", 99,
     [](NodeCycle& t) {
         // Far longer than the 5000 that WaitForDriverEnd allows, so the case passes only if
         // Terminate cuts the sleep short. The trace then has CompleteExchange twice, as after a
         // failed read.
         t.driver->readSleepMs = 60000;
         t.driver->onStep = [](TFakeDriver& d, const std::string& step) {
             if (step == "GetDataFromController") d.Terminate();
         };
     },
     Join({kStartUp,
           {"PrepareCycle", "GetDataFromController", "CompleteExchange", "CompleteExchange",
            "FinishCycle"},
           kEnd})},
};

}  // namespace

TEST_P(NodeCycleCases, TraceFollowsTheCycle) {
    const TCycleCase& c = GetParam();
    // Must come before StopAfterExchanges, which wraps the hook it finds. The other way round, a
    // case that assigns onStep would wipe out the stop and the thread would not end.
    c.setUp(*this);
    StopAfterExchanges(c.exchanges);
    RunToEnd();
    // The thread has ended by now, so the trace can no longer grow.
    EXPECT_EQ(trace.Calls(), c.expected);
    EXPECT_FALSE(driver->Running);
    EXPECT_FALSE(driver->Alive);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Passes, NodeCycleCases, ::testing::ValuesIn(kCycleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeCycle, SwitchedOffNodeClosesOnceThenOnlyWaitsUntilSwitchedOn) {
    node.Enabled = false;
    // With D2 off, only D1 hands over its tags: two records, against four when both devices take
    // part.
    Device(1).enabled = false;  // configured off: its plug-in never ran
    Device(1).pluginRunning = false;
    Start();
    // Distribute is the last step of switching off; waiting for it makes the trace complete up to
    // there.
    ASSERT_TRUE(trace.WaitFor("Distribute 2"));
    EXPECT_TRUE(node.Idle);
    // Three further passes must add nothing to the trace.
    WaitPasses(3);
    const Calls whileOff = trace.Calls();
    EXPECT_EQ(whileOff, Join({kStartUp,
                              {kNodeOff, "CloseConnection", "CollectTagsForNodeOff D1",
                               "Distribute 2"}}));

    // The stop is set while the node is still off, so the first exchange after switching on cannot
    // slip past it.
    StopAfterExchanges(1);
    node.Enabled = true;
    WaitForDriverEnd();
    // Coming back uses OpenConnection; the node was already opened at start-up and OpenNode is not
    // repeated.
    EXPECT_EQ(trace.Calls(), Join({whileOff, {kNodeOn, "OpenConnection"}, kReadPass, kEnd}));
    EXPECT_FALSE(node.Idle);
}

TEST_F(NodeCycle, ScriptNodeOffKeepsSendingItsWrites) {
    node.TypePlugin = "SCRIPT";
    node.Enabled = false;
    // The type is read in the driver's constructor, so the driver made by the fixture would not
    // know of it.
    RemakeDriver();
    ASSERT_TRUE(driver->IsScriptNode);
    driver->HasWrites = true;
    Start();
    ASSERT_TRUE(trace.WaitFor("SetDataToController"));
    // Raised a second time, to show that the node goes on sending while off and not just once.
    driver->HasWrites = true;
    ASSERT_TRUE(WaitUntil([&] { return trace.Count("SetDataToController") == 2; }));
    EXPECT_EQ(trace.Count("CollectTagsForNodeOff D1"), 0u);  // not on a script node
    EXPECT_EQ(trace.Count("GetDataFromController"), 0u);
}

TEST_F(NodeCycle, DriverNodeSwitchedOffDropsItsWritesAndSendsNothing) {
    // The debug log is needed to count idle passes, which leave nothing in the call trace.
    context.Shell.DebugLogEnabled = true;
    RemakeDriver();
    TWriteEntry entry;
    entry.Tag = reinterpret_cast<TTeg*>(&node);  // any address: tags are only compared
    entry.Device = &Device(0);
    TWriteEntry foreign = entry;
    foreign.Tag = reinterpret_cast<TTeg*>(&trace);
    foreign.Device = nullptr;
    {
        // The queue and its flag are changed together under the lock that guards the write tags.
        win::CriticalSectionLock lock(context.WriteTagsLock);
        driver->IncomingWrites.AddOrReplace(entry);
        driver->IncomingWrites.AddOrReplace(foreign);
        driver->HasWrites = true;
    }
    // The call returns the new state and drops the queued entry that belongs to one of the node's
    // devices.
    EXPECT_FALSE(node.SetOnOff(false));
    EXPECT_FALSE(node.Enabled);
    EXPECT_EQ(driver->IncomingWrites.Size(), 1u);  // the entry without a device stays
    Start();
    ASSERT_TRUE(trace.WaitFor(kNodeOff));
    WaitPasses(5);
    EXPECT_EQ(trace.Count("SetDataToController"), 0u);
    EXPECT_EQ(trace.Count("PrepareCycle"), 0u);
    // The write left pending does not make the idle passes spin: about one
    // idle pass per scheduler pass.
    const std::string text = ReadWholeFile(folder.Logs() + "/dl_N1.log");
    size_t idlePasses = 0;
    // Each search starts one character after the last hit, so every occurrence is counted once.
    for (size_t at = text.find("SetDataToControllerForProgramTegs end N1"); at != std::string::npos;
         at = text.find("SetDataToControllerForProgramTegs end N1", at + 1))
        ++idlePasses;
    EXPECT_GE(idlePasses, 5u);
    // A thread that spun on the pending write would log many more idle passes than the scheduler
    // made. The 2 leaves room for passes at the edges of the count.
    EXPECT_LE(idlePasses, size_t(context.Scheduler->Passes()) + 2);
}

TEST_F(NodeCycle, ActiveTagControlSwitchesTheNodeOffAndOnAgain) {
    // With this setting a node that has no active tags is switched off by its own thread, without
    // a call to SetOnOff here.
    context.Settings.OPCDANotActiveTags = true;
    // D2 is still enabled, only its plug-in is not running: it is not closed again, but its tags
    // are handed over, hence four records.
    Device(1).pluginRunning = false;
    Start();
    ASSERT_TRUE(trace.WaitFor("Distribute 4"));
    EXPECT_FALSE(node.Enabled);
    EXPECT_TRUE(node.Idle);
    EXPECT_FALSE(Device(0).pluginRunning);
    const Calls switchedOff = trace.Calls();
    // The order counts: plug-ins are closed while the connection is still open, and the node is
    // reported off after that.
    EXPECT_EQ(switchedOff,
              Join({kStartUp,
                    {"CloseDevicePlugin D1", "MarkAllTagsUnread D1", "CloseConnection", kNodeOff,
                     "CollectTagsForNodeOff D1", "CollectTagsForNodeOff D2", "Distribute 4"}}));

    StopAfterExchanges(1);
    // One active tag is enough to bring the node back.
    node.AddActiveTag(nullptr);
    WaitForDriverEnd();
    EXPECT_EQ(trace.Calls(), Join({switchedOff, {kNodeOn, "OpenConnection"}, kReadPass, kEnd}));
    EXPECT_TRUE(node.Enabled);
}

TEST_F(NodeCycle, NodeConfiguredOffIsNotUnderActiveTagControl) {
    context.Settings.OPCDANotActiveTags = true;
    node.ConfiguredEnabled = false;
    node.Enabled = false;
    // The same call that switches the node on in the test above must have no effect here.
    node.AddActiveTag(nullptr);
    Start();
    ASSERT_TRUE(trace.WaitFor("Distribute 4"));
    WaitPasses(3);
    EXPECT_FALSE(node.Enabled);
    EXPECT_EQ(trace.Count("PrepareCycle"), 0u);
    // The message comes once, at the change, and not again with each idle pass.
    EXPECT_EQ(trace.Count(kNodeOff), 1u);
}

TEST_F(NodeCycle, DeviceSwitchedOffElsewhereIsClosedByTheNextPass) {
    Start();
    ASSERT_TRUE(trace.WaitFor("FinishCycle"));
    // Only the flag is changed; the node thread has to notice it by itself.
    Device(1).enabled = false;
    ASSERT_TRUE(trace.WaitFor("MarkAllTagsUnread D2"));
    EXPECT_FALSE(Device(1).pluginRunning);
    EXPECT_TRUE(Device(0).pluginRunning);
    WaitPasses(2);
    // The later passes see that the plug-in is already closed and do not close it again.
    EXPECT_EQ(trace.Count("CloseDevicePlugin D2"), 1u);
    EXPECT_EQ(trace.Count("CloseDevicePlugin D1"), 0u);
}

TEST_F(NodeCycle, RunModeInactiveOnlyWaits) {
    context.Shell.RunModeActive = false;
    Start();
    WaitPasses(3);
    // Start-up is complete, yet no pass has begun: not even PrepareCycle was called.
    EXPECT_EQ(trace.Calls(), kStartUp);
    EXPECT_TRUE(node.Idle);
}

TEST_F(NodeCycle, DebugTraceNamesEachStep) {
    context.Shell.DebugLogEnabled = true;
    // The debug log is opened in the constructor, so the driver is made again after the setting.
    RemakeDriver();
    ASSERT_NE(driver->DebugLog, nullptr);
    driver->HasWrites = true;
    // Together with the write flag this covers both outcomes in one pass: a write with result 0
    // and a read whose exception is logged as -1.
    driver->readThrows = true;
    StopAfterExchanges(1);
    RunToEnd();
    const std::string text = ReadWholeFile(folder.Logs() + "/dl_N1.log");
    // Each text starts at the bracket that closes the time, since the time itself differs from run
    // to run.
    for (const char* line :
         {"] Information : SetDataToController N1\n", "] Information : SetDataToController end N1 result = 0\n",
          "] Information : GetDataFromController N1\n",
          "] Information : GetDataFromController catch N1 result = -1\n",
          "] Information : GetDataFromController N1 result = -1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
}
