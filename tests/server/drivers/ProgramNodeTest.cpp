// A PROGRAM node thread under the scheduler with a script device (a plug-in
// device of the "SCRIPT" package) and a device of the test plug-in.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "DriversTestSupport.h"
#include "SerialTestSupport.h"
#include "core/NodeScript.h"
#include "core/NodeThreads.h"
#include "core/ObjectScriptEvents.h"
#include "drivers/PROGRAMDEVICE.h"
#include "drivers/PluginHost.h"
#include "drivers/ScriptPackageInstall.h"
#include "support/NodeThreadStop.h"

namespace qrv::drivers::testing {
namespace {

// Counts the device script events per device name.
class TCountingScripts : public IObjectScriptEvents {
public:
    // Stores the event as device name, space and event number, so event 1 of device S1 becomes "S1
    // 1", the form Count is asked for. The empty result hands no error text back.
    std::string RunScriptEvent(TBaseDevice& device, int event) override {
        std::lock_guard hold(mutex_);
        events_.push_back(win::Utf16ToUtf8(device.Name) + " " + std::to_string(event));
        return {};
    }
    std::string RunReadScript(TTeg&, int) override { return {}; }
    std::string RunWriteScript(TTeg&, int) override { return {}; }
    int Count(const std::string& entry) {
        std::lock_guard hold(mutex_);
        return CountOf(events_, entry);
    }

private:
    // Node threads append to events_ while the test thread is counting, so both sides take this
    // lock.
    std::mutex mutex_;
    Lines events_;
};

class ProgramNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both packages go into the folder before the catalogue is loaded, because AddDevice asks
        // the host for library paths that come from that load.
        ASSERT_TRUE(InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, folder.Data()));
        folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus");
        catalogue.LoadPluginCatalogue(folder.Data());
        context.Router = &router;
        context.PluginHost = &host;
        context.Settings.SystemScanningKwant = 10;
        context.Shell.RunModeActive = true;
        context.Shell.DataFolder = folder.Data();
        devices.ScriptEvents = &scripts;
        node.NameInTree = "P1";
        node.TypeNode = "PROGRAM";
    }
    // Runs after a test that an ASSERT ended early as well, so no node thread is left using node,
    // host or scripts when the members are destroyed.
    ~ProgramNodeTest() override { StopNodeThreadsOrExit(context, threads, 5000); }

    TDevice& AddDevice(const std::u16string& name, const std::string& protocol) {
        const std::string path = host.GetPluginDllPath(protocol);
        auto device = std::make_unique<TDevice>(devices, &node, nullptr, path, host.GetPluginProtocolLock(protocol));
        // The reference is taken before the pointer is moved into the node; the device itself
        // stays where it is on the heap, so the reference remains valid for the caller.
        TDevice& made = *device;
        made.Name = name;
        made.FullName = u"P1." + name;
        made.ProtocolName = protocol;
        made.ReadingInterval = 20;
        node.Devices.push_back(std::move(device));
        made.SetupPlugin(path, host.GetPluginProtocolLock(protocol));
        return made;
    }

    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TPluginHost host{catalogue};
    TSerialRouter router;
    TCountingScripts scripts;
    TCoreContext context;
    TDeviceContext devices{context};
    TCommNode node{context};
    TNodeThreadList threads;
};

TEST_F(ProgramNodeTest, RunsAScriptDeviceAndAPluginDevice) {
    TDevice& script = AddDevice(u"S1", "SCRIPT");
    script.IsScriptDevice = true;
    script.EnableScript = true;
    AddDevice(u"M1", "MODBUS");
    threads.push_back(std::make_unique<PROGRAMDEVICE>(context, 0, &node));
    // Good only until the stop further down, which frees the threads; SendAndReceive is therefore
    // tried before it.
    TCommands& thread = *threads.back();
    StartNodeThreads(context, threads);
    TestPluginState* state = LoadedPluginState(host.GetPluginDllPath("MODBUS"));
    ASSERT_NE(state, nullptr);
    // Polls for at most 300 times 10 ms, about 3 seconds, and leaves as soon as both devices have
    // reached three passes. If time runs out, the expectations below report which device fell
    // short.
    for (int i = 0; i < 300 && (state->reads < 3 || scripts.Count("S1 1") < 3); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(state->reads, 3);
    EXPECT_GE(scripts.Count("S1 1"), 3);
    // Three or more reads with a single init show that the plug-in is not initialised again on
    // each pass.
    EXPECT_EQ(state->inits, 1);
    // A plug-in that asks a PROGRAM node to send and receive gets -1.
    EXPECT_EQ(thread.SendAndReceive(nullptr, 0, nullptr, 0, {}, nullptr), -1);
    // The close is counted only once the stop has ended the node thread; before that the number
    // could still change.
    StopNodeThreadsOrExit(context, threads, 5000);
    EXPECT_EQ(scripts.Count("S1 0"), 1);
    EXPECT_EQ(state->closes, 1);
    EXPECT_FALSE(node.FirstStart);
}

TEST_F(ProgramNodeTest, DisabledNodeLoadsItsPluginsButRunsNothing) {
    TDevice& device = AddDevice(u"M1", "MODBUS");
    // With scripts enabled on the device, only the disabled node can account for the missing
    // script events below.
    device.EnableScript = true;
    node.Enabled = false;
    node.ConfiguredEnabled = false;
    threads.push_back(std::make_unique<PROGRAMDEVICE>(context, 0, &node));
    StartNodeThreads(context, threads);
    // There is no event to wait for when nothing may happen, so a fixed time gives the thread the
    // chance to make a wrong call.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    StopNodeThreadsOrExit(context, threads, 5000);
    TestPluginState* state = LoadedPluginState(host.GetPluginDllPath("MODBUS"));
    ASSERT_NE(state, nullptr);
    EXPECT_NE(device.PluginModule, nullptr);
    EXPECT_EQ(state->inits, 0);
    EXPECT_EQ(state->reads, 0);
    EXPECT_EQ(scripts.Count("M1 0"), 0);
    EXPECT_EQ(scripts.Count("M1 1"), 0);
    // The node's end leaves a disabled node alone; the module goes here.
    TDevicePluginCalls::UnloadPluginDll(device.PluginModule);
}

}  // namespace
}  // namespace qrv::drivers::testing
