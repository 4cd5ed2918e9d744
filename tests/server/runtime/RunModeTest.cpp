/*
 * Takes run mode through its whole life: building the model from the tree, opening the log and
 * lists, starting node threads and services, and taking it all down again. The fixture supplies a
 * tree with one served and one unserved node, and small fakes stand in for the thread factory,
 * plug-in host, shell and services so that calls can be counted and ordered. StartRunMode does
 * everything at once, while other tests call its steps one by one in the order build, open, lists,
 * threads. Stopping likewise has two stages: RequestStop asks the threads to end, and StopRunMode
 * waits, runs the hooks and frees.
 */
#include "runtime/RunMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "BuilderFixture.h"
#include "core/ComPortTable.h"
#include "core/CommNode.h"
#include "core/Commands.h"
#include "core/PluginHost.h"
#include "core/ShellServices.h"
#include "core/Teg.h"
#include "runtime/WriteDispatch.h"

namespace qrv {
namespace {

// Plain node threads for nodes of the kind "PROGRAM"; other kinds are not
// served.
class ProgramThreads : public INodeThreadFactory {
public:
    std::unique_ptr<TCommands> CreateNodeThread(TCoreContext& core, int index,
                                                TCommNode& node) override {
        // Null means the node is not served: it stays in the model with its tags but gets no
        // thread.
        if (node.TypeNode != "PROGRAM") return nullptr;
        return std::make_unique<TCommands>(core, index, &node);
    }
};

// No protocol library anywhere; the global closes are recorded.
class ClosingHost : public IPluginHost {
public:
    TPluginModule InitDevicePlugin(TBaseDevice&) override { return nullptr; }
    int ReinitDevicePlugin(TBaseDevice&) override { return -1; }
    int ReadDevicePlugin(TBaseDevice&) override { return -3; }
    int WriteDevicePlugin(TBaseDevice&) override { return -3; }
    int CloseDevicePlugin(TBaseDevice&) override { return 0; }
    std::string GetPluginDllPath(const std::string&) override { return {}; }
    win::TCriticalSection* GetPluginProtocolLock(const std::string&) override { return nullptr; }
    bool CallPluginGlobalClose(const std::string& protocol) override {
        // Keeps the order of the calls and any repeats, so a test can check both which protocols
        // were closed and how often.
        Closed.push_back(protocol);
        return true;
    }
    std::vector<std::string> Closed;
};

class CountingShell : public IShellServices {
public:
    TWindowHandle GetMainFormHandle() override { return {}; }
    void ProcessAppMessages() override { ++Pumps; }
    bool TerminateWindowProcess(TWindowHandle) override { return false; }
    // Atomic because the pump raises it from another thread while the test sleeps and reads.
    std::atomic<int> Pumps{0};
};

// Notes each call with what run mode has at that moment.
class RecordingService : public IRunModeService {
public:
    // The state callback is evaluated on every call, so an entry shows the run as it was at that
    // moment. The calls vector is held by reference and must outlive the service.
    RecordingService(std::string name, std::vector<std::string>& calls, std::function<std::string()> state)
        : name_(std::move(name)), calls_(calls), state_(std::move(state)) {}
    void StartWithRunMode() override { calls_.push_back(name_ + " start " + state_()); }
    void StopBeforeNodeThreads() override { calls_.push_back(name_ + " before " + state_()); }
    void StopAfterNodeThreads() override { calls_.push_back(name_ + " after " + state_()); }

private:
    std::string name_;
    std::vector<std::string>& calls_;
    std::function<std::string()> state_;
};

class RunModeTest : public testing::BuilderTest {
protected:
    // Two nodes, P of kind PROGRAM and C of kind COM, each with a device D and a tag T. The tags
    // become P.D.T and C.D.T, and only P gets a thread from the factory.
    RunModeTest() {
        Core.Settings.SystemScanningKwant = 10;
        config::TreeNode* main = Main({"CreateLogFile=true", "LogInfo=true"});
        config::TreeNode* program =
            Add(main, {"Category=Bus", "NameInTree=P", "TypeNode=PROGRAM", "Enabled=true"});
        config::TreeNode* device =
            Add(program, {"Category=Device", "NameInTree=D", "Enabled=true"});
        Add(device, {"Category=Teg", "NameInTree=T", "Level=3", "Enabled=true"});
        config::TreeNode* serial =
            Add(main, {"Category=Bus", "NameInTree=C", "TypeNode=COM", "Enabled=true"});
        config::TreeNode* other = Add(serial, {"Category=Device", "NameInTree=D", "Enabled=true"});
        Add(other, {"Category=Teg", "NameInTree=T", "Level=3", "Enabled=true"});
    }

    ProgramThreads factory;
    // Declared after factory, which it refers to, and therefore destroyed before it.
    TRunMode run{Runtime, factory};
};

TEST_F(RunModeTest, StartServesTheNodesAndStopFreesEverything) {
    ASSERT_EQ(run.StartRunMode(Tree), "");
    ASSERT_TRUE(run.Running());
    EXPECT_EQ(run.Threads().size(), 1u);
    EXPECT_TRUE(Runtime.Router.HasMessageLists());
    EXPECT_TRUE(Runtime.Router.IsServerLogOpen());
    EXPECT_TRUE(Core.Shell.RunModeActive);
    TTeg* served = Core.Registries.FindTagByName("P.D.T");
    TTeg* unserved = Core.Registries.FindTagByName("C.D.T");
    ASSERT_NE(served, nullptr);
    ASSERT_NE(unserved, nullptr);
    EXPECT_NE(served->Node->Thread.load(), nullptr);
    // A tag under an unserved node is still registered and can be found; only the thread pointer
    // of its node is null.
    EXPECT_EQ(unserved->Node->Thread.load(), nullptr);
    Runtime.Router.LogServerMessage("started", "inf", "Server");

    EXPECT_EQ(run.StopRunMode(5000), 0);
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(Runtime.Model, nullptr);
    EXPECT_FALSE(Runtime.Router.HasMessageLists());
    EXPECT_FALSE(Runtime.Router.IsServerLogOpen());
    EXPECT_FALSE(Core.Shell.RunModeActive);
    EXPECT_EQ(Core.Registries.FindTagByName("P.D.T"), nullptr);
    // Read after the stop, when the log has been closed and its text must be in the file.
    const std::string log = ReadWholeFile(Data.Path() + "/SERVERLOGS/Server.log");
    EXPECT_NE(log.find("<<Server>> : started"), std::string::npos);
}

TEST_F(RunModeTest, AFailedBuildLeavesNothingRunning) {
    // A tag straight under the node stands where no tag may.
    Add(Tree.GetFirst()->Child(0), {"Category=Teg", "NameInTree=Bad", "Level=3"});
    // The error text names the offending element. After a failed build neither lists nor tags may
    // remain, not even the valid P.D.T.
    EXPECT_NE(run.StartRunMode(Tree).find("Bad"), std::string::npos);
    EXPECT_FALSE(run.Running());
    EXPECT_TRUE(run.Threads().empty());
    EXPECT_FALSE(Runtime.Router.HasMessageLists());
    EXPECT_EQ(Core.Registries.FindTagByName("P.D.T"), nullptr);
    // Stopping when nothing runs is allowed and returns 0.
    EXPECT_EQ(run.StopRunMode(), 0);
}

TEST_F(RunModeTest, TheStartActionIsDisabledWhileTheRunBuilds) {
    // With OPC UA switched on, the start calls OnWriteOPCUAConfig, which gives the test a moment
    // inside the start to sample the flag. It is false again once StartRunMode has returned.
    Tree.GetFirst()->Properties().SetValue("OPCUAEnable", "true");
    bool disabled = false;
    Serving.OnWriteOPCUAConfig = [&] { disabled = Core.Shell.StartActionDisabled; };
    ASSERT_EQ(run.StartRunMode(Tree), "");
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(Core.Shell.StartActionDisabled);
    EXPECT_EQ(run.StopRunMode(5000), 0);
}

TEST_F(RunModeTest, StartsAgainAfterAStop) {
    ASSERT_EQ(run.StartRunMode(Tree), "");
    EXPECT_EQ(run.StopRunMode(5000), 0);
    ASSERT_EQ(run.StartRunMode(Tree), "");
    // Still two nodes and two served items, not four: the second start adds nothing to leftovers
    // of the first.
    EXPECT_EQ(Runtime.Model->Nodes.size(), 2u);
    EXPECT_EQ(Serving.Items.size(), 2u);
    EXPECT_EQ(run.StopRunMode(5000), 0);
}

TEST_F(RunModeTest, TheRunOwnsThePortTableAndTheMessagePump) {
    CountingShell shell;
    // Core keeps a plain pointer to this local object, so it has to be reset before the test ends.
    Core.ShellServices = &shell;
    ASSERT_EQ(run.StartRunMode(Tree), "");
    EXPECT_TRUE(ProcessComPorts().InRun());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(shell.Pumps.load(), 2);

    EXPECT_EQ(run.StopRunMode(5000), 0);
    EXPECT_FALSE(ProcessComPorts().InRun());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the old pump ends by itself
    // The count is taken only after the pump has had time to finish. If it is unchanged 150 ms
    // later, no pump is left running.
    const int stopped = shell.Pumps.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(shell.Pumps.load(), stopped);
    Core.ShellServices = nullptr;
}

TEST_F(RunModeTest, StopClosesTheProtocolOfEachNodeThread) {
    ClosingHost host;
    Core.PluginHost = &host;
    config::TreeNode* second =
        Add(Tree.GetFirst(), {"Category=Bus", "NameInTree=Q", "TypeNode=PROGRAM", "Enabled=true"});
    Add(second, {"Category=Device", "NameInTree=E", "Enabled=true", "TypeDevice=PLUGIN",
                 "SubTypeDevice=POLL"});
    ASSERT_EQ(run.StartRunMode(Tree), "");
    ASSERT_EQ(run.Threads().size(), 2u);
    EXPECT_TRUE(host.Closed.empty());
    EXPECT_EQ(run.StopRunMode(5000), 0);
    // One close for each node thread, in node order: P's device has no SubTypeDevice, Q's has
    // POLL. Node C has no thread and adds no entry.
    EXPECT_EQ(host.Closed, (std::vector<std::string>{"", "POLL"}));
    Core.PluginHost = nullptr;
}

TEST_F(RunModeTest, ServicesStartAfterTheNodeThreadsAndStopAroundTheirEnd) {
    ClosingHost host;
    Core.PluginHost = &host;
    std::vector<std::string> calls;
    // Describes the run in one line: threads not yet finished, then a word for each of lists, run
    // flag and model that is present, then the number of protocol closes so far.
    const auto state = [&] {
        int live = 0;
        for (const auto& thread : run.Threads()) live += !thread->Finished();
        return "threads=" + std::to_string(live) + (Runtime.Router.HasMessageLists() ? " lists" : "") +
               (Core.Shell.RunModeActive ? " run" : "") + (Runtime.Model ? " model" : "") +
               " closes=" + std::to_string(host.Closed.size());
    };
    RecordingService first("UA", calls, state), second("MQTT", calls, state);
    Runtime.RunModeServices = {&first, &second};
    ASSERT_EQ(run.StartRunMode(Tree), "");
    EXPECT_EQ(run.StopRunMode(5000), 0);
    // Services start when the thread is already live. The "before" calls come while it still runs
    // and the run flag is set; the "after" calls come once it has ended and its protocol is
    // closed, but with lists and model still usable. Both directions keep the order of
    // registration.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "UA start threads=1 lists run model closes=0", "MQTT start threads=1 lists run model closes=0",
                         "UA before threads=1 lists run model closes=0", "MQTT before threads=1 lists run model closes=0",
                         "UA after threads=0 lists model closes=1", "MQTT after threads=0 lists model closes=1"}));
    // The list holds plain pointers to the two local services, so it is emptied before they go out
    // of scope.
    Runtime.RunModeServices.clear();
    Core.PluginHost = nullptr;
}


TEST_F(RunModeTest, NodeThreadsAreNumberedOnAcrossStartsAndFindTheMessageListsReady) {
    Add(Tree.GetFirst(), {"Category=Bus", "NameInTree=Q", "TypeNode=PROGRAM", "Enabled=true"});
    std::vector<std::string> created;
    // Called for each node that gets a thread. The missing " run" in the expected entries shows
    // that the run flag is set only after the threads have been created.
    const auto note = [&](TCommNode& node) {
        created.push_back(node.NameInTree + (Runtime.Router.HasMessageLists() ? " lists" : "") +
                          (Core.Shell.RunModeActive ? " run" : ""));
    };
    std::vector<int> indexes;
    for (int start = 0; start < 2; ++start) {
        // The steps of a start, taken singly: the lists must exist before the threads are started,
        // as their first messages go there.
        ASSERT_EQ(run.BuildRunMode(Tree), "");
        run.OpenRunMode();
        run.CreateRunMessageLists();
        run.StartRunModeThreads(note);
        for (const auto& thread : run.Threads()) indexes.push_back(thread->Index);
        EXPECT_TRUE(Core.Shell.RunModeActive);
        EXPECT_EQ(run.StopRunMode(5000), 0);
    }
    // The first start uses 0 and 1, the second goes on with 2 and 3, so an index is not reused
    // within one TRunMode. The counter then stands at 4, the next index.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(run.NodeThreadCounter(), 4);
    EXPECT_EQ(created, (std::vector<std::string>{"P lists", "Q lists", "P lists", "Q lists"}));
}

// The end is logged after the services' last stop, so their last lines
// come before it.
TEST_F(RunModeTest, TheFirstStageAsksTheThreadsToEndAndTheSecondFreesAfterItsHooks) {
    std::vector<std::string> steps;
    const auto state = [&] {
        return std::string(Runtime.Router.HasMessageLists() ? "lists" : "") + (Runtime.Model ? " model" : "") +
               (Runtime.Router.IsServerLogOpen() ? " log" : "");
    };
    RecordingService service("UA", steps, state);
    Runtime.RunModeServices = {&service};
    ASSERT_EQ(run.StartRunMode(Tree), "");
    // The first stage clears the run flag and marks the threads as terminated but frees nothing,
    // so Running stays true and the thread objects can still be inspected.
    run.RequestStop();
    EXPECT_FALSE(Core.Shell.RunModeActive);
    EXPECT_TRUE(run.StopRequested());
    EXPECT_TRUE(run.Running());
    ASSERT_EQ(run.Threads().size(), 1u);
    EXPECT_TRUE(run.Threads()[0]->Terminated());
    // Drops the entries of the start and of the first stage. As no "UA before" turns up later,
    // that call belongs to RequestStop and is not repeated by StopRunMode.
    steps.clear();
    TRunStopHooks hooks;
    // The hook gets the node being waited for and the time left. More than 4000 of the 5000 means
    // the wait has only just begun.
    hooks.Waiting = [&](TCommNode* node, uint32_t left) {
        steps.push_back("wait " + node->NameInTree + (left > 4000 ? " full" : " short"));
    };
    hooks.BeforeFree = [&] {
        steps.push_back(std::string("free") + (run.Threads().empty() ? " nothreads" : "") +
                        (Runtime.Router.HasMessageLists() ? " lists" : "") + (Runtime.Model ? " model" : "") +
                        (Runtime.Router.IsServerLogOpen() ? " log" : ""));
    };
    hooks.Ending = [&] { steps.push_back("end " + state()); };
    EXPECT_EQ(run.StopRunMode(5000, hooks), 0);
    // The threads are gone before BeforeFree runs, while model, lists and log are all still there,
    // even at Ending. Hooks and services may therefore use them up to that last call.
    EXPECT_EQ(steps, (std::vector<std::string>{"wait P full", "free nothreads lists model log",
                                               "UA after lists model log", "end lists model log"}));
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(Runtime.Model, nullptr);
    Runtime.RunModeServices.clear();
}

TEST_F(RunModeTest, AStopAfterAStartThatEndedAfterTheBuildTakesDownWhatThereIs) {
    // Only the first two steps are taken, so there are neither message lists nor threads. The run
    // already counts as running, and the stop has to cope with the parts that were not set up.
    ASSERT_EQ(run.BuildRunMode(Tree), "");
    run.OpenRunMode();
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(run.StopRunMode(5000), 0);
    EXPECT_EQ(Runtime.Model, nullptr);
    EXPECT_FALSE(Runtime.Router.IsServerLogOpen());
    // Opening had put the port table into run state; the stop must release it even though no
    // thread was started.
    EXPECT_FALSE(ProcessComPorts().InRun());
    EXPECT_EQ(Core.Registries.FindTagByName("P.D.T"), nullptr);
}

}  // namespace
}  // namespace qrv
