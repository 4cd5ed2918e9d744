/*
 * Sets up a window over a saved project whose run mode needs no real device. SetUp writes the
 * project, makes it the start configuration and calls MakeWindow, which puts the thread factory
 * and the stop times into the ports before the controller is made. On a start the controller asks
 * the factory for a thread for each node; the factory notes it in a list that the tests compare.
 * The thread of the node named in stuckNode waits on the factory's event and not for its
 * termination, so the event must be set before such a thread can end.
 */
#pragma once
// A project of five nodes of the kinds "TCPIP", "UDP", "COM", "PROGRAM" and
// "XYZ", saved as the start configuration, and node threads that stand in
// for the drivers: each notes its kind and number, sends a message at once
// and runs until told to end (or, when stuck, until the test releases it).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "core/CommNode.h"
#include "core/Commands.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "runtime/RunMode.h"
#include "win/Sync.h"

namespace qrv::app::testing {

class TStandInThread : public TCommands {
public:
    TStandInThread(TCoreContext& core, int index, TCommNode& node, win::TEvent* stuck)
        : TCommands(core, index, &node), stuck_(stuck) {}

protected:
    void Execute() override {
        if (Context.Router)
            Context.Router->LogNodeMessage("first message of " + Node->NameInTree, "inf", "Node", Node);
        // With an event the thread does not look at Terminated() at all, which is what makes it
        // outlast a stop.
        if (stuck_) {
            stuck_->Wait();
            return;
        }
        while (!Terminated()) SleepUnlessTerminated(20);
    }

private:
    // Not owned. It points into the factory, which must therefore outlive the thread; null gives a
    // thread that ends when told.
    win::TEvent* stuck_;
};

class TStandInDrivers : public INodeThreadFactory {
public:
    std::unique_ptr<TCommands> CreateNodeThread(TCoreContext& core, int index, TCommNode& node) override {
        const std::string& type = node.TypeNode;
        const char* kind = type == "TCPIP" || type == "UDP" ? "TCP61850"
                           : type == "COM"                  ? "MBCOM"
                           : type == "PROGRAM"              ? "PROGRAMDEVICE"
                                                            : nullptr;
        // Returns before the note is made, so a node of an unknown kind such as "XYZ" leaves no
        // entry in the list.
        if (!kind) return nullptr;
        std::lock_guard lock(mutex);
        made.push_back(std::string(kind) + " " + std::to_string(index) + " " + node.NameInTree);
        return std::make_unique<TStandInThread>(core, index, node, node.NameInTree == stuckNode ? &release : nullptr);
    }
    std::mutex mutex;
    std::vector<std::string> made;
    // Compared when a thread is made, so a test has to set it before the start.
    std::string stuckNode;
    win::TEvent release{true};
};

// Each node gets one device D with one tag T, so a tag's full name differs by its node alone, as
// in "N3.D.T".
inline TElement NodeOfKind(const std::string& name, const std::string& kind) {
    const TElement tag{{"Category=Teg", "NameInTree=T", "Level=3", "Enabled=true", "Type=int16",
                        "Access=ReadWrite", "IsHDA=true", "HDACountRecords=100",
                        "HDASaveAutomatic=false"},
                       {}};
    const TElement device{{"Category=Device", "NameInTree=D", "Level=2", "Enabled=true"}, {tag}};
    return {{"Category=Bus", "NameInTree=" + name, "Level=1", "TypeNode=" + kind, "Enabled=true"}, {device}};
}

inline TElement FiveKindsProject() {
    return {{"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true", "MaxSizeRecords=1000", "LogInfo=true",
             "LogError=true", "LogTrace=false", "LogWrite=false", "LogScript=false"},
            {NodeOfKind("N1", "TCPIP"), NodeOfKind("N2", "UDP"), NodeOfKind("N3", "COM"),
             NodeOfKind("N4", "PROGRAM"), NodeOfKind("N5", "XYZ")}};
}

class RunModeWindowTest : public WindowTest {
protected:
    void SetUp() override {
        app.Core.Settings.SystemScanningKwant = 10;
        ASSERT_TRUE(WriteProject(Cfg("run.qxp"), FiveKindsProject()));
        WritePointer("run.qxp");
        MakeWindow();
    }
    // A new window over the start configuration, the previous one gone.
    void MakeWindow() {
        // The window goes before its grid is replaced further down, since it holds a plain pointer
        // to that grid.
        window.reset();
        TMainWindowPorts ports = Ports();
        ports.NodeThreads = &drivers;
        ports.StopBudgetMs = 5000;
        ports.StopMarkerWaitMs = 300;
        window = std::make_unique<TMainWindowController>(app, ports);
        // The grid needs the controller's globals, so it can only be made after the controller,
        // and it must be in the ports before Construct() runs.
        grid = std::make_unique<FakeGrid>(window->GridGlobals, app.Translator);
        window->Ports.Grid = grid.get();
        window->Construct();
        serving.lines = &app.Runtime.Lists.RunTimeTagList;
    }
    void TearDown() override {
        // Comes before the stop, which would otherwise spend its whole budget on a stuck thread.
        // The window may be null here if SetUp gave up early.
        drivers.release.Set();
        if (window && window->RunMode().Running()) Stop();
    }
    void Start() { window->acStartExecute(); }
    // Both stages, the second as its timer gives it.
    void Stop() {
        window->acStopExecute();
        window->StopTimer.Tick();
    }
    std::string ServerLog() const { return ReadWholeFile(data.Path() + "/SERVERLOGS/Server.log"); }
    // Gives the first match in tree order, or null. D and T occur under every node, so only the
    // names of nodes and of the root are unique.
    config::TreeNode* Node(const std::string& name) {
        config::ObjectTree& tree = window->Config.MainTree;
        for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (n->Properties().Value("NameInTree") == name) return n;
        return nullptr;
    }

    TStandInDrivers drivers;
};

}  // namespace qrv::app::testing
