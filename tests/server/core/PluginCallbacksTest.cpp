/*
 * Calls the host functions that a plug-in gets through its record, partly from a real plug-in
 * library and partly directly. The fixture registers two tags, links the device to a recording
 * driver and hands the plug-in a results struct, which the plug-in fills while its read entry
 * runs. The tests then compare those results with the driver's call trace and with the tags'
 * request records. Further tests cover null arguments, sleeps that are cut short from another
 * thread, and which names the program exports.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "DeviceFixture.h"
#include "core/PluginCallbacks.h"
#include "win/Time.h"
#include "plugin/CallbackPluginResults.h"

namespace qrv::test {
namespace {

// The test plug-in, loaded as the plug-in host would load it.
class TLoadedPlugin {
public:
    // RTLD_NOW makes an unresolved symbol fail here instead of at the first call, and RTLD_LOCAL
    // keeps the plug-in's names out of the global lookup. A failed load leaves the handle null,
    // and Read() then returns null as well.
    TLoadedPlugin() : module_(dlopen(QRV_CALLBACK_PLUGIN, RTLD_NOW | RTLD_LOCAL)) {
        EXPECT_NE(module_, nullptr) << dlerror();
    }
    ~TLoadedPlugin() {
        if (module_) dlclose(module_);
    }
    OpcQX_EntryPoint Read() const {
        return module_ ? reinterpret_cast<OpcQX_EntryPoint>(dlsym(module_, "OPCQX_PLUGIN_READ"))
                       : nullptr;
    }

private:
    void* module_;
};

class PluginCallbacksTest : public ::testing::Test {
protected:
    // The tags are added before RegisterTags, and the thread is linked before any callback runs.
    // The record carries a pointer to `results`, so the plug-in writes straight into this fixture.
    PluginCallbacksTest() {
        tag = &fixture.AddTag(device, "T1", 6, true);
        second = &fixture.AddTag(device, "T2", 6);
        device.RegisterTags();
        device.SetThread(&driver);
        device.PluginRunning = true;
        qrv_setPluginData(device.PluginRecord, &results);
    }

    // Declared first because the device and the driver below are built from it; members are
    // initialised in declaration order.
    TDeviceFixture fixture;
    TDevice& device = fixture.AddDevice("D1");
    TRecordingDriver driver{fixture.core, &fixture.node, fixture.trace};
    TTeg* tag = nullptr;
    TTeg* second = nullptr;
    CallbackResults results{};
};

TEST_F(PluginCallbacksTest, PluginReachesTheHostThroughEveryCallback) {
    TLoadedPlugin plugin;
    OpcQX_EntryPoint read = plugin.Read();
    ASSERT_NE(read, nullptr);
    // Cleared so that a true value after the read can only come from the callbacks the plug-in
    // made.
    device.StartNow = false;
    ASSERT_EQ(read(device.PluginRecord), 0);

    EXPECT_EQ(results.sleep, 0);
    EXPECT_EQ(results.sendAndReceive, 4);
    // Exactly the 4 bytes reported as received are compared, so no terminator is expected in the
    // buffer.
    EXPECT_EQ(std::string(results.answer, 4), "pong");
    EXPECT_TRUE(device.StartNow);
    EXPECT_EQ(results.dataReady, 0);
    EXPECT_EQ(results.isTerminated, 0);
    EXPECT_EQ(results.syncWithTags, 1);
    EXPECT_EQ(results.syncWithoutTags, 0);
    EXPECT_EQ(results.writeToHda, 1);
    EXPECT_EQ(results.sendToBuffer, 4);
    EXPECT_EQ(results.getFromBuffer, 4);
    EXPECT_EQ(std::string(results.fromBuffer, 4), "abcd");
    // Asking for more than is waiting copies all and keeps it.
    EXPECT_EQ(results.waiting, 4);
    EXPECT_EQ(results.getFromBufferAgain, 4);
    EXPECT_EQ(std::string(results.fromBufferAgain, 4), "abcd");
    // The trace below shows 9600 being set while 19200 is read back: the options come from the
    // driver's answer and are not an echo of what was set.
    EXPECT_EQ(results.ports[0], 19200);
    EXPECT_EQ(results.ports[3], 1);
    EXPECT_EQ(results.exportsFound, 1);
    EXPECT_EQ(results.terminatedExport, 0);
    EXPECT_EQ(results.writedExport, 1);

    const auto calls = fixture.trace.Calls();
    const std::vector<std::string> expected = {
        "SendAndReceive ping capacity 16 marker '' connection 0",
        "device script N1.D1: hello from the plug-in",
        "HandleReadFromDevice D1 2",
        "SetComPortOptions 9600 2 8 1",
        "GetComPortOptions",
    };
    // The whole trace is compared, so an extra, missing or reordered host call fails too.
    EXPECT_EQ(calls, expected);

    // The history write took the tag record's value, quality and time.
    _ZaprosFT& record = *tag->RequestRecord;
    ASSERT_EQ(record.History->Records.size(), 1u);
    EXPECT_EQ(record.History->Records[0].Value.Int32, 42);
    EXPECT_EQ(record.History->Records[0].Quality, 64);
    EXPECT_EQ(record.ValueInt32, 42);
    EXPECT_EQ(record.Quality, 64);
    OpcQX_FILETIME stamp{};
    ASSERT_TRUE(qrv_getTagTimeStamp(tag->PluginRecord, &stamp));
    EXPECT_NE(stamp.dwHighDateTime, 0u);
    EXPECT_EQ(record.TimeStamp.dwHighDateTime, stamp.dwHighDateTime);
    EXPECT_EQ(record.TimeStamp.dwLowDateTime, stamp.dwLowDateTime);
    // History keeps whole milliseconds.
    const uint64_t ticks = (uint64_t(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime;
    // A FILETIME tick is 100 ns, so a millisecond has 10,000 of them: a stamp ending in 25,678
    // ticks is kept as 20,000. The request record above keeps the full stamp.
    EXPECT_EQ(win::FileTimeToUInt64(record.History->Records[0].TimeStamp), ticks - ticks % win::kFileTimeTicksPerMs);
}

TEST_F(PluginCallbacksTest, NetworkNodesUseTheNetworkOptions) {
    // The node type alone decides which pair of option calls the driver gets; the callbacks and
    // their arguments stay the same.
    fixture.node.TypeNode = "UDP";
    DeviceSetPortOptions(device.PluginRecord, 5, 6, 7, 8);
    int32_t a = 0, b = 0, c = 0, d = 0;
    DeviceGetPortOptions(device.PluginRecord, &a, &b, &c, &d);
    EXPECT_EQ(fixture.trace.Calls(),
              (std::vector<std::string>{"SetNetPortOptions 5 6 7 8", "GetNetPortOptions"}));
    EXPECT_EQ(d, 4);
}

TEST_F(PluginCallbacksTest, SubdeviceRecordsReachTheirSubdevice) {
    TSubDevice& sub = fixture.AddSubDevice(device, "S1");
    TTeg& subTag = fixture.AddTag(sub, "ST", 6);
    sub.RegisterTags();
    sub.NeedUpdate = true;
    // Both flags start cleared, because data ready on a subdevice must wake its device as well as
    // itself.
    device.StartNow = false;
    sub.StartNow = false;
    EXPECT_EQ(DeviceDataReady(sub.PluginRecord, 1), 0);
    EXPECT_TRUE(device.StartNow);
    EXPECT_TRUE(sub.StartNow);
    EXPECT_TRUE(sub.DataReadyFlag);
    EXPECT_FALSE(sub.NeedUpdate);
    OpcQX_tag_t* tags[] = {subTag.PluginRecord};
    EXPECT_TRUE(DeviceSyncDriverData(sub.PluginRecord, tags, 1));
    EXPECT_EQ(fixture.trace.Calls(), (std::vector<std::string>{"HandleReadFromDevice S1 1"}));
    // The subdevice's tag sits in its device's all-tags list too.
    EXPECT_EQ(qrv_getPluginAllTagsNumber(device.PluginRecord), 3);
}

TEST_F(PluginCallbacksTest, WriteToHdaOfATagWithoutHistoryChangesNothing) {
    qrv_setTagAsInt(second->PluginRecord, 5, 192, nullptr);
    // The refusal comes before any copying: the plug-in record holds 5 with quality 192, yet the
    // request record keeps 0 and never read.
    EXPECT_FALSE(DeviceWriteToHda(device.PluginRecord, second->PluginRecord));
    EXPECT_EQ(second->RequestRecord->ValueInt32, 0);
    EXPECT_EQ(second->RequestRecord->Quality, kQualityNeverRead);
}

TEST_F(PluginCallbacksTest, UnknownInternalNumbersAreSkipped) {
    // The internal number is how the host finds the tag again. One that is too large and a
    // negative one must both end in false, with no history record added.
    qrv_setTagInternalNumber(tag->PluginRecord, 123456);
    EXPECT_FALSE(DeviceWriteToHda(device.PluginRecord, tag->PluginRecord));
    qrv_setTagInternalNumber(tag->PluginRecord, -7);
    EXPECT_FALSE(DeviceWriteToHda(device.PluginRecord, tag->PluginRecord));
    EXPECT_TRUE(tag->RequestRecord->History->Records.empty());
}

// Each callback has its own failure value: false for the yes/no calls, -1 for send and receive, 0
// for the byte counts.
TEST_F(PluginCallbacksTest, MissingPiecesGiveTheFailureResults) {
    EXPECT_FALSE(DeviceSleep(nullptr, 1));
    EXPECT_EQ(DeviceSendAndReceive(nullptr, "x", 1, nullptr, 0), -1);
    EXPECT_EQ(DeviceDataReady(nullptr, 1), 0);
    EXPECT_FALSE(DeviceMessage(nullptr, "x"));
    EXPECT_FALSE(DeviceSyncDriverData(device.PluginRecord, nullptr, 1));
    EXPECT_FALSE(DeviceWriteToHda(nullptr, tag->PluginRecord));
    EXPECT_EQ(DeviceSendToBuffer(nullptr, "x", 1), 0);
    EXPECT_EQ(DeviceGetFromBuffer(nullptr, nullptr, 0), 0);
    EXPECT_FALSE(plugin_terminated(nullptr));

    // The record is still valid here but has no thread behind it. That gives the same failure
    // results, and it does not count as terminated.
    device.Thread = nullptr;
    EXPECT_FALSE(DeviceSleep(device.PluginRecord, 1));
    EXPECT_FALSE(plugin_terminated(device.PluginRecord));
    EXPECT_EQ(DeviceSendAndReceive(device.PluginRecord, "x", 1, nullptr, 0), -1);
    fixture.devices.ReadPath = nullptr;
    OpcQX_tag_t* tags[] = {tag->PluginRecord};
    EXPECT_FALSE(DeviceSyncDriverData(device.PluginRecord, tags, 1));
}

TEST_F(PluginCallbacksTest, SleepAndTerminatedFollowTheDeviceAndItsThread) {
    EXPECT_FALSE(plugin_terminated(device.PluginRecord));
    device.PluginRunning = false;
    // True means the sleep was cut short. With the plug-in not running it returns at once instead
    // of after a minute.
    EXPECT_TRUE(DeviceSleep(device.PluginRecord, 60000));
    EXPECT_TRUE(plugin_terminated(device.PluginRecord));
    device.PluginRunning = true;

    // A long sleep ends at once when the thread is told to stop.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        driver.Terminate();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(DeviceSleep(device.PluginRecord, 60000));
    // Joined before the thread object goes out of scope; destroying a joinable std::thread ends
    // the program.
    stopper.join();
    // 10 seconds is far below the 60 asked for and far above the 50 ms until the stop, so a slow
    // machine does not fail the test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(plugin_terminated(device.PluginRecord));
}

TEST_F(PluginCallbacksTest, SleepEndsWhenTheDeviceIsSwitchedOff) {
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Switching off happens on another thread while the sleep is running, so the sleep has to
        // notice the change without its thread being terminated.
        device.SetOnOff(false);
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(DeviceSleep(device.PluginRecord, 60000));
    other.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(PluginCallbacksTest, ShortSleepSleepsItsTime) {
    const auto started = std::chrono::steady_clock::now();
    // False means the full time went by without a stop.
    EXPECT_FALSE(DeviceSleep(device.PluginRecord, 120));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(120));
}

TEST(ServerExports, FoundInTheProgram) {
    using Export = bool (*)(OpcQX_plugin_t*);
    // RTLD_DEFAULT searches the program's dynamic symbols, so this works only while the program
    // exports both names with C linkage.
    auto terminated = reinterpret_cast<Export>(dlsym(RTLD_DEFAULT, "plugin_terminated"));
    auto writed = reinterpret_cast<Export>(dlsym(RTLD_DEFAULT, "plugin_writed"));
    ASSERT_NE(terminated, nullptr);
    ASSERT_NE(writed, nullptr);
    EXPECT_FALSE(terminated(nullptr));
    // The two exports answer a null record differently: not terminated, but writed.
    EXPECT_TRUE(writed(nullptr));
    // The callbacks themselves are not exported.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "DeviceSleep"), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "DeviceMessage"), nullptr);
}

}  // namespace
}  // namespace qrv::test
