// The device plug-in calls: loading per device, the global init once per
// run, the entry-point wrappers with their log lines and codes, slave
// processing and the global close.
#include "drivers/DevicePluginCalls.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

#include "DriversTestSupport.h"

namespace qrv::drivers::testing {
namespace {



// Each test starts with two packages in a loaded catalogue, one with the full set of entry points
// and one without read and write. The state pointer is obtained through the path of the loaded
// library and gives the test its counters and switches; it is used only while the catalogue keeps
// that library open.
class DevicePluginCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus");
        folder.AddPackage(QRV_PLUGIN_MINIMAL, "qrvplugin-minimal");
        catalogue.LoadPluginCatalogue(folder.Data());
        ASSERT_EQ(catalogue.Lines().size(), 2u);
        state = LoadedPluginState(catalogue.GetPluginDllPath("modbus"));
        ASSERT_NE(state, nullptr);
    }
    TFakePluginDevice Device(const std::string& protocol) {
        return TFakePluginDevice(protocol, catalogue.GetPluginDllPath(protocol));
    }

    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TDevicePluginCalls calls{catalogue};
    TestPluginState* state = nullptr;
};

TEST_F(DevicePluginCallsTest, InitLoadsTheLibraryFillsTheRecordAndRunsInit) {
    TFakePluginDevice device = Device("Modbus");
    // The module is kept twice: in the device for the calls that follow, and in a local for the
    // unloading at the end.
    void* module = device.module = calls.InitDevicePlugin(device);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(device.log, (Log{"inf: QRV plugin init", "inf: QRV plugin init OK"}));
    EXPECT_TRUE(device.pluginRunning);
    EXPECT_EQ(state->inits, 1);
    OpcQX_plugin_t* record = device.PluginRecord();
    EXPECT_EQ(qrv_getPluginDevicePlugin(record), record);
    EXPECT_STREQ(qrv_getPluginID(record), "D1");
    EXPECT_NE(qrv_getPluginMethodRead(record), nullptr);
    EXPECT_NE(qrv_getPluginMethodSlaveProcessing(record), nullptr);
    // The repeat counts reach the device during the init, one for reads and one for writes.
    EXPECT_EQ(device.repeatCount, 5);
    EXPECT_EQ(device.repeatCountForWrite, 7);

    device.log.clear();
    EXPECT_EQ(calls.ReadDevicePlugin(device), 12);
    // A successful read leaves no log line, while write and close each leave one before and one
    // after the call.
    EXPECT_TRUE(device.log.empty());
    EXPECT_EQ(calls.WriteDevicePlugin(device), 13);
    EXPECT_EQ(calls.CloseDevicePlugin(device), 14);
    EXPECT_EQ(device.log, (Log{"inf: QRV plugin write", "inf: QRV plugin write OK",
                               "inf: QRV plugin close", "inf: QRV plugin close OK"}));
    EXPECT_EQ(TDevicePluginCalls::UnloadPluginDll(module), 0);
    // Unloading gives up the device's hold on the library only; the catalogue has its own, so the
    // library stays in the process.
    EXPECT_TRUE(IsLoaded(catalogue.GetPluginDllPath("modbus")));
}

TEST_F(DevicePluginCallsTest, LibraryWithoutReadOrWriteAnswersMinusThree) {
    TFakePluginDevice device = Device("minimal");
    void* module = device.module = calls.InitDevicePlugin(device);
    ASSERT_NE(module, nullptr);
    device.log.clear();
    // A missing read or write entry point gives -3, but only the read logs it. A missing close
    // counts as nothing to do and gives 0.
    EXPECT_EQ(calls.ReadDevicePlugin(device), -3);
    EXPECT_EQ(device.log, Log{"err: QRV read function == NULL"});
    device.log.clear();
    EXPECT_EQ(calls.WriteDevicePlugin(device), -3);
    EXPECT_EQ(calls.CloseDevicePlugin(device), 0);
    EXPECT_TRUE(device.log.empty());
    // This library takes no part in a global close, so the answer is false even though the
    // protocol is in the catalogue.
    EXPECT_FALSE(calls.CallPluginGlobalClose("minimal"));
    TDevicePluginCalls::UnloadPluginDll(module);
}

TEST_F(DevicePluginCallsTest, MissingProtocolKeepsNoEntryPoints) {
    // The protocol is not in the catalogue, so the init gives up with its own message and no
    // module.
    TFakePluginDevice device("Absent", folder.Inpout() + "qrvplugin-absent.spl");
    EXPECT_EQ(calls.InitDevicePlugin(device), nullptr);
    EXPECT_EQ(device.log, Log{"err: QRV init = plugin not found (pcf or spl) "});
    device.log.clear();
    EXPECT_EQ(calls.ReadDevicePlugin(device), -3);
    EXPECT_EQ(calls.WriteDevicePlugin(device), -3);
    EXPECT_EQ(calls.CloseDevicePlugin(device), 0);
    EXPECT_EQ(calls.ReinitDevicePlugin(device), -1);
    // Of the four calls only the read wrote a line; write, close and reinit failed or passed
    // silently.
    EXPECT_EQ(device.log, Log{"err: QRV read function == NULL"});
}

TEST_F(DevicePluginCallsTest, LibraryThatWillNotLoadIsLogged) {
    // The catalogue knows this protocol, but the device's path names a file that is not there. The
    // message therefore differs from the one for an unknown protocol.
    TFakePluginDevice device("modbus", folder.Inpout() + "gone.spl");
    EXPECT_EQ(calls.InitDevicePlugin(device), nullptr);
    EXPECT_EQ(device.log, Log{"err: QRV init plugin (handle = NULL)"});
}

TEST_F(DevicePluginCallsTest, DisabledNodeGetsEntryPointsButInitWaitsForReinit) {
    TFakePluginDevice device = Device("modbus");
    // Must be set before the init, which loads the library either way but leaves the plug-in's own
    // init out for a disabled node.
    device.nodeEnabled = false;
    void* module = device.module = calls.InitDevicePlugin(device);
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(device.log.empty());
    EXPECT_EQ(state->inits, 0);
    EXPECT_FALSE(device.pluginRunning);

    // The postponed init runs here. It has its own log lines, marked "work init", and hands back
    // the plug-in's code 11.
    EXPECT_EQ(calls.ReinitDevicePlugin(device), 11);
    EXPECT_EQ(device.log, (Log{"inf: QRV plugin work init", "inf: QRV plugin work init OK"}));
    EXPECT_TRUE(device.pluginRunning);
    EXPECT_EQ(state->inits, 1);
    TDevicePluginCalls::UnloadPluginDll(module);
}

TEST_F(DevicePluginCallsTest, EntryPointsThatRaiseGiveTheBadLinesAndCodes) {
    TFakePluginDevice device = Device("modbus");
    // Set before the init, so that this call already raises.
    state->raise = true;
    void* module = device.module = calls.InitDevicePlugin(device);
    // A raising init does not undo the loading: the module is returned and the device counts as
    // running, so the later calls still reach the plug-in.
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(device.log, (Log{"inf: QRV plugin init", "err: QRV plugin init BAD"}));
    EXPECT_TRUE(device.pluginRunning);

    device.log.clear();
    EXPECT_EQ(calls.ReinitDevicePlugin(device), -1);
    // Read and write turn an exception into -2, reinit and close into -1. This sets it apart from
    // the -3 of a missing read or write.
    EXPECT_EQ(calls.ReadDevicePlugin(device), -2);
    EXPECT_EQ(calls.WriteDevicePlugin(device), -2);
    EXPECT_EQ(calls.CloseDevicePlugin(device), -1);
    EXPECT_EQ(device.log,
              (Log{"inf: QRV plugin work init", "err: QRV plugin work init BAD",
                   "err: QRV plugin read BAD", "inf: QRV plugin write", "err: QRV plugin write BAD",
                   "inf: QRV plugin close", "err: QRV plugin close BAD"}));
    state->raise = false;
    TDevicePluginCalls::UnloadPluginDll(module);
}

TEST_F(DevicePluginCallsTest, GlobalInitOncePerRunAcrossTwoNodeThreads) {
    // Stretches the global init so that the second thread very likely arrives while the first is
    // still inside it.
    state->globalInitDelayMs = 50;
    TFakePluginDevice first = Device("modbus");
    // The different spelling must lead to the same library and the same run.
    TFakePluginDevice second = Device("MODBUS");
    void* modules[2] = {};
    std::latch start(2);
    auto open = [&](TFakePluginDevice& device, void*& module) {
        // Holds both threads until the two are ready, so that their inits overlap.
        start.arrive_and_wait();
        module = device.module = calls.InitDevicePlugin(device);
    };
    std::thread a(open, std::ref(first), std::ref(modules[0]));
    std::thread b(open, std::ref(second), std::ref(modules[1]));
    a.join();
    b.join();
    // One global init for the run, but one init for each device. The counters are read after both
    // joins, when no thread changes them any more.
    EXPECT_EQ(state->globalInits, 1);
    EXPECT_EQ(state->inits, 2);

    EXPECT_TRUE(calls.CallPluginGlobalClose("modbus"));
    // The first call ended the run, so there is nothing left to close, and the plug-in's counter
    // stays at 1.
    EXPECT_FALSE(calls.CallPluginGlobalClose("modbus"));
    EXPECT_EQ(state->globalCloses, 1);
    EXPECT_EQ(state->globalCloseValue, 42);
    EXPECT_FALSE(calls.CallPluginGlobalClose("absent"));

    for (void* module : modules) TDevicePluginCalls::UnloadPluginDll(module);
    // The first init after a global close opens a new run, which needs its own global init and can
    // be closed again.
    void* again = first.module = calls.InitDevicePlugin(first);
    EXPECT_EQ(state->globalInits, 2);
    EXPECT_TRUE(calls.CallPluginGlobalClose("MODBUS"));
    TDevicePluginCalls::UnloadPluginDll(again);
}

// A node's command buffer as the device's callbacks offer it.
std::string commandBuffer;

// Length 0 empties the buffer, a positive length appends and a negative one changes nothing. The
// result is the number of bytes now held.
OpcQX_Int32 SendToBuffer(OpcQX_plugin_t*, const void* bytes, OpcQX_Int32 length) {
    if (length == 0) commandBuffer.clear();
    if (length > 0) commandBuffer.append(static_cast<const char*>(bytes), size_t(length));
    return OpcQX_Int32(commandBuffer.size());
}

// Size 0 only asks how many bytes wait. Otherwise up to that many are taken from the front and
// removed: with "abc" and size 2 the result is 2 and "c" remains.
OpcQX_Int32 GetFromBuffer(OpcQX_plugin_t*, void* buffer, OpcQX_Int32 size) {
    if (size == 0) return OpcQX_Int32(commandBuffer.size());
    const size_t taken = std::min(commandBuffer.size(), size_t(size));
    commandBuffer.copy(static_cast<char*>(buffer), taken);
    commandBuffer.erase(0, taken);
    return OpcQX_Int32(taken);
}

TEST_F(DevicePluginCallsTest, SlaveProcessingPutsTheRequestInTheBufferAndTakesTheAnswer) {
    TFakePluginDevice device = Device("modbus");
    void* module = device.module = calls.InitDevicePlugin(device);
    OpcQX_plugin_t* record = device.PluginRecord();
    MyMBBuf request(16);
    MyMBBuf response(16);
    const uint8_t bytes[] = {1, 2, 3};
    request.Append(bytes, 3);

    // The record has no buffer callbacks yet, so the request cannot be passed on and is refused.
    EXPECT_FALSE(TDevicePluginCalls::ProcessPluginSlaveRequest(record, request, response));
    qrv_setPluginMethodSendToBuffer(record, SendToBuffer);
    qrv_setPluginMethodGetFromBuffer(record, GetFromBuffer);
    // Leftovers from earlier use: unless the buffer is emptied before the request goes in, they
    // would mix with the three bytes and spoil the answer.
    commandBuffer = "stale";
    EXPECT_TRUE(TDevicePluginCalls::ProcessPluginSlaveRequest(record, request, response));
    ASSERT_EQ(response.length, 3);
    // The test plug-in answers with the request reversed, which shows that the bytes went through
    // it and were not merely handed back.
    EXPECT_EQ(std::vector<uint8_t>(response.data, response.data + 3), (std::vector<uint8_t>{3, 2, 1}));

    state->refuseSlave = true;
    EXPECT_FALSE(TDevicePluginCalls::ProcessPluginSlaveRequest(record, request, response));
    state->refuseSlave = false;
    state->raise = true;
    EXPECT_FALSE(TDevicePluginCalls::ProcessPluginSlaveRequest(record, request, response));
    state->raise = false;
    // The refused and the raising request both left the earlier answer in place, so a caller has
    // to go by the result and not by the length.
    EXPECT_EQ(response.length, 3);
    TDevicePluginCalls::UnloadPluginDll(module);
}

}  // namespace
}  // namespace qrv::drivers::testing
