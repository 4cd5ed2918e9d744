// The plug-in host behind the core's interface, on the run-time devices of
// real communication nodes driven by real node threads under the
// scheduler. The test node thread does what a node driver does with the
// host: init at node open, re-init and read per pass, close and unload at
// node close.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "DriversTestSupport.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "core/NodeThreads.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "drivers/PluginHost.h"
#include "drivers/ScriptPackageInstall.h"
#include "support/NodeThreadStop.h"
#include "win/TextCodec.h"

namespace qrv::drivers::testing {
namespace {

// Keeps device messages only, each as source, level and text, for example "N1.Dev err: QRV read
// function == NULL". Tag, node and server messages are dropped, so tests can compare the whole
// list of device lines.
class TRecordingRouter : public IMessageRouter {
public:
    void LogTagMessage(const std::string&, const std::string&, const std::string&, TTeg*) override {}
    void LogDeviceMessage(const std::string& text, const std::string& level,
                          const std::string& source, INodeDevice*) override {
        std::lock_guard<std::mutex> hold(mutex_);
        lines_.push_back(source + " " + level + ": " + text);
    }
    void LogNodeMessage(const std::string&, const std::string&, const std::string&,
                        TCommNode*) override {}
    void LogServerMessage(const std::string&, const std::string&, const std::string&) override {}
    // Returns a copy made under the lock, so the caller can search it while node threads go on
    // logging.
    Log Lines() {
        std::lock_guard<std::mutex> hold(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    Log lines_;
};

// What a test node thread saw; kept by the test, since the run's stop
// frees the threads.
struct TNodeRun {
    // One result per read of an enabled device, in reading order across the passes.
    std::vector<int> reads;
    // Called on the node thread straight after the result was added, so reads.size() already
    // counts the read it follows. May be left empty.
    std::function<void(TDevice&)> afterRead;
};

// Reads the node's devices for `passes` passes, then ends.
class TTestNodeThread : public TCommands {
public:
    // Holds the run by reference, so the TNodeRun must outlive the thread; the fixture keeps it in
    // its own list for that.
    TTestNodeThread(TCoreContext& context, int index, TCommNode* node, int passes, TNodeRun& run)
        : TCommands(context, index, node), run_(run), passes_(passes) {}
    // The wait belongs in this class's destructor: once it returns, run_ and the overrides below
    // are gone, and a thread still in a pass would be using them.
    ~TTestNodeThread() override { WaitForEnd(5000); }

    void OpenNode() override {
        // The returned module is kept even when it is null; a device whose init failed stays in
        // the node and is tried again in the first pass.
        for (TDevice* device : Devices()) device->PluginModule = Host().InitDevicePlugin(*device);
    }
    int GetDataFromController() override {
        for (TDevice* device : Devices()) {
            if (!device->Enabled) continue;
            // The read follows whether or not the re-init worked. A device without a plug-in thus
            // logs an init error and then a read error as well.
            if (!device->PluginRunning) Host().ReinitDevicePlugin(*device);
            run_.reads.push_back(Host().ReadDevicePlugin(*device));
            if (run_.afterRead) run_.afterRead(*device);
        }
        // Counts whole passes, not devices: with passes_ at 2 the first pass leaves done_ at 1 and
        // the second reaches 2 and asks the thread to end.
        if (++done_ >= passes_) Terminate();
        return 0;
    }
    void CloseNode() override {
        for (TDevice* device : Devices()) {
            if (device->PluginRunning) {
                // Cleared before the close, so a repeated CloseNode would not close the plug-in a
                // second time.
                device->PluginRunning = false;
                Host().CloseDevicePlugin(*device);
            }
            // Comes after the close, whose code lives in the library. It is also reached for
            // devices that never ran, since a module can be loaded without the plug-in running.
            TDevicePluginCalls::UnloadPluginDll(device->PluginModule);
            device->PluginModule = nullptr;
        }
    }

private:
    IPluginHost& Host() { return *Context.PluginHost; }
    std::vector<TDevice*> Devices() {
        std::vector<TDevice*> devices;
        // The cast is valid because the fixture's AddDevice puts nothing but TDevice objects into
        // these nodes.
        for (auto& device : Node->Devices) devices.push_back(static_cast<TDevice*>(device.get()));
        return devices;
    }

    TNodeRun& run_;
    const int passes_;
    int done_ = 0;
};

class RunTimeHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.Router = &router;
        context.Settings.SystemScanningKwant = 10;
        context.Shell.RunModeActive = true;
        context.Shell.DataFolder = folder.Data();
        context.PluginHost = &host;
    }
    ~RunTimeHostTest() override { StopNodeThreadsOrExit(context, threads, 5000); }

    TCommNode& AddNode(const std::string& name) {
        // Nodes are held by pointer, so references handed out earlier survive the growth of the
        // list when a second node is added.
        nodes.push_back(std::make_unique<TCommNode>(context));
        TCommNode& node = *nodes.back();
        node.NameInTree = name;
        node.TypeNode = "PROGRAM";
        return node;
    }
    // A plug-in device of the protocol as the run-time builder makes it.
    TDevice& AddDevice(TCommNode& node, const std::string& protocol) {
        auto device = std::make_unique<TDevice>(devices, &node, nullptr, host.GetPluginDllPath(protocol),
                                                host.GetPluginProtocolLock(protocol));
        TDevice& made = *device;
        made.Name = u"Dev";
        made.FullName = win::Utf8ToUtf16(node.NameInTree) + u".Dev";
        made.ProtocolName = protocol;
        node.Devices.push_back(std::move(device));
        made.SetupPlugin(host.GetPluginDllPath(protocol), host.GetPluginProtocolLock(protocol));
        // CloseRun later passes this name to the global close, in the letter case the test used.
        node.ProtocolName = protocol;
        return made;
    }
    TTeg& AddTag(TDevice& device, const std::u16string& name) {
        device.Tags.push_back(std::make_unique<TTeg>(device.Node, &device));
        TTeg& tag = *device.Tags.back();
        tag.Name = name;
        tag.FullName = device.FullName + u"." + name;
        tag.Type = OPCQX_TYPE_INT32;
        tag.CreateRequestRecord();
        return tag;
    }
    // The index is the thread's place in the list, 0 for the first and 1 for the second. The
    // returned run stays readable after the stop has freed the thread.
    TNodeRun& AddThread(TCommNode& node, int passes) {
        runs.push_back(std::make_unique<TNodeRun>());
        threads.push_back(std::make_unique<TTestNodeThread>(context, int(threads.size()), &node,
                                                            passes, *runs.back()));
        return *runs.back();
    }
    void RunToEnd() {
        StartNodeThreads(context, threads);
        // A failed ASSERT leaves only this function, before the stop below; the fixture's
        // destructor then stops the threads.
        for (auto& thread : threads) ASSERT_TRUE(WaitUntilFinished(*thread));
        StopNodeThreadsOrExit(context, threads, 5000);
    }
    static bool WaitUntilFinished(TCommands& thread) {
        // Waits up to 500 times 10 ms, about 5 seconds, and asks once more after the loop so that
        // a finish during the last sleep still counts.
        for (int i = 0; i < 500 && !thread.Finished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return thread.Finished();
    }
    // The run stop: one global close per node thread with its node's protocol.
    int CloseRun() {
        int closed = 0;
        // Adds up the results of the calls. Two nodes of one protocol give 1, not 2, when only one
        // of the calls really closes it.
        for (auto& node : nodes) closed += host.Calls().CallPluginGlobalClose(node->ProtocolName);
        return closed;
    }

    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TPluginHost host{catalogue};
    TRecordingRouter router;
    TCoreContext context;
    TDeviceContext devices{context};
    // Declared before threads and so destroyed after them; the node threads hold plain pointers
    // into nodes and references into runs.
    std::vector<std::unique_ptr<TCommNode>> nodes;
    std::vector<std::unique_ptr<TNodeRun>> runs;
    TNodeThreadList threads;
};

TEST_F(RunTimeHostTest, GlobalInitAndCloseOncePerRunAcrossTwoNodeThreads) {
    folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus");
    catalogue.LoadPluginCatalogue(folder.Data());
    TestPluginState* state = LoadedPluginState(catalogue.GetPluginDllPath("MODBUS"));
    ASSERT_NE(state, nullptr);
    // Stretches the global init to 50 ms so that the two node threads are likely to meet in it; a
    // second init would then show in globalInits.
    state->globalInitDelayMs = 50;
    TCommNode& first = AddNode("N1");
    TCommNode& second = AddNode("N2");
    AddDevice(first, "MODBUS");
    // The other letter case must lead to the same library and the same global init as "MODBUS".
    AddDevice(second, "modbus");

    // The plug-in's counters carry on from run to run, so after run 2 both global counters must
    // stand at 2: one init and one close for each run.
    for (int run = 1; run <= 2; ++run) {
        AddThread(first, 2);
        AddThread(second, 2);
        RunToEnd();
        EXPECT_EQ(state->globalInits, run);
        EXPECT_EQ(CloseRun(), 1);
        EXPECT_EQ(state->globalCloses, run);
        EXPECT_EQ(state->globalCloseValue, 42);
    }
    // Totals of both runs: 2 nodes times 2 runs give 4 inits and 4 closes, and 2 passes in each of
    // those give 8 reads.
    EXPECT_EQ(state->inits, 4);
    EXPECT_EQ(state->reads, 8);
    EXPECT_EQ(state->closes, 4);
}

TEST_F(RunTimeHostTest, MissingReadAndMissingProtocolOnARunTimeDevice) {
    folder.AddPackage(QRV_PLUGIN_MINIMAL, "qrvplugin-minimal");
    catalogue.LoadPluginCatalogue(folder.Data());
    TCommNode& node = AddNode("N1");
    AddDevice(node, "MINIMAL");
    TNodeRun& thread = AddThread(node, 1);
    TCommNode& other = AddNode("N2");
    // No package offers this protocol, yet the node thread still starts, makes its pass and ends
    // normally.
    AddDevice(other, "ABSENT");
    AddThread(other, 1);
    RunToEnd();
    // A plug-in without a read function yields -3 for the single pass; the braces make a list of
    // one element, not a size.
    EXPECT_EQ(thread.reads, std::vector<int>{-3});
    // The two node threads log in no fixed order, so each line is searched for instead of
    // comparing the whole list.
    const Log lines = router.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "N1.Dev err: QRV read function == NULL"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "N2.Dev err: QRV init = plugin not found (pcf or spl) "),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "N2.Dev err: QRV read function == NULL"),
              lines.end());
}

TEST_F(RunTimeHostTest, SlaveRequestGoesThroughTheNodesCommandBuffer) {
    folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus");
    catalogue.LoadPluginCatalogue(folder.Data());
    TCommNode& node = AddNode("N1");
    TDevice& device = AddDevice(node, "MODBUS");
    // No node thread runs in this test; the init, the request and the close are all called from
    // the test's own thread.
    device.PluginModule = host.InitDevicePlugin(device);
    ASSERT_NE(device.PluginModule, nullptr);
    const uint8_t bytes[] = {0x01, 0x03, 0x10};
    MyMBBuf request(8);
    request.Append(bytes, 3);
    MyMBBuf response(8);
    // Leaves two bytes in the node's buffer beforehand. The answer must still be just the three
    // request bytes in reverse, with nothing of these mixed in.
    node.SendToBuffer(bytes, 2);
    EXPECT_TRUE(TDevicePluginCalls::ProcessPluginSlaveRequest(device.PluginRecord, request, response));
    EXPECT_EQ(std::vector<uint8_t>(response.data, response.data + response.length),
              (std::vector<uint8_t>{0x10, 0x03, 0x01}));
    // Zero bytes show that neither the old bytes nor the request stay behind in the buffer.
    EXPECT_EQ(node.GetFromBuffer(nullptr, 0), 0);
    host.CloseDevicePlugin(device);
    TDevicePluginCalls::UnloadPluginDll(device.PluginModule);
    device.PluginModule = nullptr;
}

TEST_F(RunTimeHostTest, ScriptDeviceOnAProgramNodeThroughTheScriptPackage) {
    ASSERT_TRUE(InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, folder.Data()));
    catalogue.LoadPluginCatalogue(folder.Data());
    TCommNode& node = AddNode("N1");
    TDevice& device = AddDevice(node, "SCRIPT");
    device.IsScriptDevice = true;
    TTeg& tag = AddTag(device, u"T1");
    TNodeRun& thread = AddThread(node, 3);
    bool confirmed = false;
    int writeResult = -1;
    // A write handed to the plug-in as the write path hands it.
    thread.afterRead = [&](TDevice& d) {
        // Three passes call this three times, but only the call after the second read goes on, so
        // there is one write. Without a plug-in record writeResult stays -1 and the test fails.
        if (thread.reads.size() != 2 || !tag.PluginRecord) return;
        // The write list is reset before the tag is added, and the tag is marked for writing
        // before the host is called.
        qrv_initPluginWriteTags(d.PluginRecord);
        qrv_addPluginWriteTag(d.PluginRecord, tag.PluginRecord);
        qrv_setTagIBW(tag.PluginRecord);
        writeResult = host.WriteDevicePlugin(d);
        confirmed = qrv_isTagHBW(tag.PluginRecord) && qrv_getTagQwality(tag.PluginRecord) == 192;
    };
    RunToEnd();
    // Read by the test only after RunToEnd, when the node thread that filled these values has
    // ended.
    EXPECT_EQ(thread.reads, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(writeResult, 0);
    EXPECT_TRUE(confirmed);
    // The whole log is compared: one init and one write, with no line from the three reads or from
    // the close.
    EXPECT_EQ(router.Lines(), (Log{"N1.Dev inf: QRV plugin init", "N1.Dev inf: QRV plugin init OK",
                                   "N1.Dev inf: QRV plugin write", "N1.Dev inf: QRV plugin write OK"}));
}

}  // namespace
}  // namespace qrv::drivers::testing
