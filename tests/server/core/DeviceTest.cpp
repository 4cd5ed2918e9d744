/*
 * Checks how devices, sub-devices and their tags fill the records that plug-ins see, and how
 * switching, marking as unread, extended properties and the device log behave. Tests build a model
 * through the fixture, act on a device and then compare its fields, its plug-in record and the
 * shared call trace. The trace holds the calls that reach the fakes, so an empty trace proves that
 * neither the plug-in host nor the distribution was called. Tests of switching also need a
 * recording driver, set with SetThread, because the outcome depends on which thread asks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "DeviceFixture.h"
#include "core/CoreContext.h"
#include "core/PluginCallbacks.h"

namespace qrv::test {
namespace {

class DeviceTest : public ::testing::Test {
protected:
    TDeviceFixture fixture;
};

// The device is built by hand and not with AddDevice, so that its intervals and repeat counts are
// already set when SetupPlugin fills the record. Each setting has a value of its own, so a field
// copied to the wrong place is noticed.
TEST_F(DeviceTest, SetupPluginFillsTheRecord) {
    fixture.node.TypeNode = "TCPIP";
    fixture.clock.Set(0);
    auto owned = std::make_unique<TDevice>(fixture.devices, &fixture.node, nullptr, "", nullptr);
    TDevice& device = *owned;
    fixture.node.Devices.push_back(std::move(owned));
    device.ReadingInterval = 2500;
    device.AnswerTimeOut = 700;
    device.RepeatCount = 4;
    device.RepeatCountForWrite = 5;
    device.RepeatConnection = 11;
    device.ReinitNode = true;
    device.SetupPlugin("/lib/qrvplugin-x.spl", nullptr);
    OpcQX_plugin_t* record = device.PluginRecord;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(qrv_getPluginDevice(record), static_cast<TBaseDevice*>(&device));
    // For a top-level device the sub-device pointer is null; the record of a sub-device carries
    // both pointers, as the test of linked records below shows.
    EXPECT_EQ(qrv_getPluginSubDevice(record), nullptr);
    EXPECT_STREQ(qrv_getPluginDllName(record), "/lib/qrvplugin-x.spl");
    EXPECT_EQ(device.DllPath, "/lib/qrvplugin-x.spl");
    EXPECT_EQ(qrv_getPluginSamplingInterval(record), 2500);
    EXPECT_EQ(qrv_getPluginAnswerTimeOut(record), 700);
    EXPECT_EQ(qrv_getPluginRepeatCount(record), 4);
    EXPECT_EQ(qrv_getPluginRepeatCountForWrite(record), 5);
    EXPECT_EQ(qrv_getPluginRepeatConnection(record), 11);
    EXPECT_TRUE(qrv_getPluginReinitNode(record));
    EXPECT_EQ(qrv_getPluginNodeType(record), 3);
    EXPECT_EQ(qrv_getPluginMethodRead(record), nullptr);
    EXPECT_EQ(qrv_getPluginMethodIsTerminated(record), &plugin_terminated);
    EXPECT_EQ(qrv_getPluginMethodSleep(record), &DeviceSleep);
    EXPECT_EQ(qrv_getSendAndReceive(record), &DeviceSendAndReceive);
    EXPECT_EQ(qrv_getPluginMethodDataReady(record), &DeviceDataReady);
    EXPECT_EQ(qrv_getPluginMethodSyncDriverData(record), &DeviceSyncDriverData);
    EXPECT_EQ(qrv_getPluginMethodWriteToHda(record), &DeviceWriteToHda);
    EXPECT_EQ(qrv_getPluginMethodSendToBuffer(record), &DeviceSendToBuffer);
    EXPECT_EQ(qrv_getPluginMethodGetFromBuffer(record), &DeviceGetFromBuffer);
}

TEST_F(DeviceTest, NodeTypesOfTheRecord) {
    // PROGRAM, COM and TCPIP have codes of their own, and the other three kinds listed here give
    // 0. TypeNode is changed before AddDevice, so it is in place when the record of the new device
    // is made.
    const std::pair<const char*, int> kinds[] = {{"PROGRAM", 1}, {"COM", 2}, {"TCPIP", 3},
                                                 {"UDP", 0}, {"TCPIPSLAVE", 0}, {"COMSLAVE", 0}};
    for (const auto& [kind, code] : kinds) {
        fixture.node.TypeNode = kind;
        EXPECT_EQ(qrv_getPluginNodeType(fixture.AddDevice(kind).PluginRecord), code) << kind;
    }
}

TEST_F(DeviceTest, SubdeviceRecordsAreLinkedAndReplacedCleanly) {
    TDevice& device = fixture.AddDevice("D1");
    TSubDevice& sub = fixture.AddSubDevice(device, "S1");
    // The constructor gets the top-level device as parent even though this one hangs below S1; the
    // link to S1 is made by ParentSubDevice. SetupPlugin runs last, when both links exist, so the
    // record can be attached to that of S1.
    auto nestedOwned = std::make_unique<TSubDevice>(fixture.devices, &fixture.node, &device, "", nullptr);
    TSubDevice& nested = *nestedOwned;
    nested.ParentSubDevice = &sub;
    sub.SubDevices.push_back(std::move(nestedOwned));
    nested.SetupPlugin("", nullptr);

    EXPECT_EQ(qrv_getPluginDevice(sub.PluginRecord), static_cast<TBaseDevice*>(&device));
    EXPECT_EQ(qrv_getPluginSubDevice(sub.PluginRecord), static_cast<TBaseDevice*>(&sub));
    EXPECT_EQ(qrv_getPluginSubDevicesNumber(device.PluginRecord), 1);
    EXPECT_EQ(qrv_getPluginSubDeviceByNumber(sub.PluginRecord, 0), nested.PluginRecord);
    // A nested sub-device still reports the top-level device, not the sub-device directly above
    // it.
    EXPECT_EQ(qrv_getPluginDevice(nested.PluginRecord), static_cast<TBaseDevice*>(&device));

    // A second SetupPlugin gives S1 a new record. The parent must then list that one in place of
    // the former: the count stays 1 and entry 0 is the current record. A count of 2 would mean
    // that the replaced record was still linked.
    sub.SetupPlugin("", nullptr);
    EXPECT_EQ(qrv_getPluginSubDevicesNumber(device.PluginRecord), 1);
    EXPECT_EQ(qrv_getPluginSubDeviceByNumber(device.PluginRecord, 0), sub.PluginRecord);
}

TEST_F(DeviceTest, RegisterTagsGivesEnabledTagsTheirRecords) {
    TDevice& device = fixture.AddDevice("D1");
    // Set before RegisterTags, since the tag record takes its maximum of write repeats from here:
    // 4 below, while its current count starts at 0.
    device.RepeatCountForWrite = 4;
    TTeg& t1 = fixture.AddTag(device, "T1", 6, true);
    t1.Access = TagAccess::WriteOnly;
    TTeg& off = fixture.AddTag(device, "Off", 6);
    off.Enabled = false;
    TSubDevice& sub = fixture.AddSubDevice(device, "S1");
    TTeg& s1 = fixture.AddTag(sub, "ST1", 10);

    device.RegisterTags();
    device.RegisterChildDeviceTags();

    ASSERT_NE(t1.PluginRecord, nullptr);
    EXPECT_EQ(off.PluginRecord, nullptr);
    // Off is disabled and gets no record, so the device has 1 tag of its own. The count over all
    // tags is 2, T1 and then ST1 of the sub-device, which is why index 1 of the full list is ST1.
    EXPECT_EQ(qrv_getPluginNumberTags(device.PluginRecord), 1);
    EXPECT_EQ(qrv_getPluginAllTagsNumber(device.PluginRecord), 2);
    EXPECT_EQ(qrv_getPluginNumberTags(sub.PluginRecord), 1);
    EXPECT_EQ(qrv_getPluginAllTagByNumber(device.PluginRecord, 1), s1.PluginRecord);
    EXPECT_EQ(qrv_getNumberTagsProperties(device.PluginRecord), 1);

    OpcQX_tag_t* record = t1.PluginRecord;
    EXPECT_EQ(qrv_getTagAccessType(record), 2);
    EXPECT_EQ(qrv_getTagDataType(record), 6);
    EXPECT_EQ(qrv_getTagQwality(record), 0xFFFE);
    // The internal number in the record leads back to the tag through the tag table of the device
    // context.
    EXPECT_EQ(fixture.devices.Tags.Find(qrv_getTagInternalNumber(record)), &t1);
    EXPECT_STREQ(qrv_getTagFullName(record), "N1.D1.T1");
    EXPECT_STREQ(qrv_getTagID(record), "T1");
    EXPECT_EQ(qrv_getTagRepeatCountForWrite(record), 0);
    EXPECT_EQ(qrv_getTagMaxRepeatCountForWrite(record), 4);
    bool automatic = false;
    bool ifChange = true;
    int32_t count = 0;
    EXPECT_TRUE(qrv_getTagHDA(record, &automatic, &ifChange, &count));
    EXPECT_TRUE(automatic);
    EXPECT_EQ(count, 4080);

    // Enabling a tag during the run does not add it.
    off.Enabled = true;
    EXPECT_EQ(off.PluginRecord, nullptr);
}

// Without the plug-in form RegisterTags leaves the tag without a record, although the tag is
// enabled.
TEST_F(DeviceTest, OnlyPluginDevicesRegisterTags) {
    TDevice& device = fixture.AddDevice("D1", false);
    TTeg& tag = fixture.AddTag(device, "T1", 6);
    device.RegisterTags();
    EXPECT_EQ(tag.PluginRecord, nullptr);
}

// The test thread counts as the owner here, so SetOnOff does the whole work before it returns.
// Switching off closes the plug-in first and then distributes the one tag of the device.
TEST_F(DeviceTest, SwitchingOnTheOwnerThreadActsAtOnce) {
    TDevice& device = fixture.AddDevice("D1");
    fixture.AddTag(device, "T1", 6);
    TRecordingDriver driver(fixture.core, &fixture.node, fixture.trace);
    device.SetThread(&driver);
    device.PluginRunning = true;

    device.SetOnOff(false);
    EXPECT_FALSE(device.Enabled);
    EXPECT_TRUE(device.OffByCommand);
    EXPECT_FALSE(device.PluginRunning);
    EXPECT_EQ(fixture.trace.Calls(),
              (std::vector<std::string>{"CloseDevicePlugin D1", "Distribute 1"}));

    fixture.trace.Clear();
    device.SetOnOff(true);
    EXPECT_TRUE(device.Enabled);
    EXPECT_FALSE(device.OffByCommand);
    EXPECT_TRUE(device.PluginRunning);
    // Switching on starts the plug-in before the scripts are initialised and distributes nothing.
    // PluginRunning is true again because the fake host sets it in ReinitDevicePlugin.
    EXPECT_EQ(fixture.trace.Calls(),
              (std::vector<std::string>{"ReinitDevicePlugin D1", "InitDeviceScripts D1"}));
}

// A foreign thread may only change the flags and drop queued writes; closing the plug-in is left
// to the owner thread. Otherwise the plug-in could be closed while the owner is inside one of its
// calls.
TEST_F(DeviceTest, SwitchingFromAnotherThreadIsCompletedByTheOwnerAtItsNextPass) {
    TDevice& device = fixture.AddDevice("D1");
    TTeg& tag = fixture.AddTag(device, "T1", 6);
    TTeg& other = fixture.AddTag(fixture.AddDevice("D2"), "T2", 6);
    TRecordingDriver driver(fixture.core, &fixture.node, fixture.trace);
    device.SetThread(&driver);
    device.PluginRunning = true;
    // One write for the device being switched, one for a tag of D2 and one without a tag. Only the
    // first may disappear, the other two keep their order, and the entry with a null tag must not
    // upset the search.
    driver.IncomingWrites.AddOrReplace(TWriteEntry{&tag, &device, "1"});
    driver.IncomingWrites.AddOrReplace(TWriteEntry{&other, nullptr, "2"});
    driver.IncomingWrites.Append(TWriteEntry{nullptr, nullptr, "3"});

    // The join makes the order fixed: the new thread is there to be a different caller, not to run
    // in parallel with the checks.
    std::thread([&] { device.SetOnOff(false); }).join();
    EXPECT_FALSE(device.Enabled);
    EXPECT_TRUE(device.OffByCommand);
    EXPECT_TRUE(device.PluginRunning);
    EXPECT_TRUE(fixture.trace.Calls().empty());
    ASSERT_EQ(driver.IncomingWrites.Size(), 2u);
    EXPECT_EQ(driver.IncomingWrites[0].Tag, &other);
    EXPECT_EQ(driver.IncomingWrites[1].Tag, nullptr);
    // While the plug-in is still marked as running, both callbacks already return true for the
    // switched-off device, so a plug-in in the middle of a call can notice that it has to stop.
    EXPECT_TRUE(DeviceSleep(device.PluginRecord, 10000));
    EXPECT_TRUE(plugin_terminated(device.PluginRecord));

    // Called directly in place of the next pass of the node thread. Only now is the plug-in
    // closed, the flag cleared and the tag distributed as never read.
    CompletePendingSwitchOffs(fixture.node);
    EXPECT_FALSE(device.PluginRunning);
    EXPECT_EQ(fixture.trace.Calls(),
              (std::vector<std::string>{"CloseDevicePlugin D1", "Distribute 1"}));
    EXPECT_EQ(tag.RequestRecord->Quality, kQualityNeverRead);

    fixture.trace.Clear();
    // Switching on from a foreign thread also changes just the flags. The plug-in stays stopped
    // and the trace empty when the call returns.
    std::thread([&] { device.SetOnOff(true); }).join();
    EXPECT_TRUE(device.Enabled);
    EXPECT_FALSE(device.OffByCommand);
    EXPECT_FALSE(device.PluginRunning);
    EXPECT_TRUE(fixture.trace.Calls().empty());
}

// Even with a driver set and PluginRunning true, switching a sub-device off neither closes a
// plug-in nor distributes a tag.
TEST_F(DeviceTest, SubdevicesOnlySwitchTheirFlags) {
    TDevice& device = fixture.AddDevice("D1");
    TSubDevice& sub = fixture.AddSubDevice(device, "S1");
    TRecordingDriver driver(fixture.core, &fixture.node, fixture.trace);
    sub.SetThread(&driver);
    sub.PluginRunning = true;
    sub.SetOnOff(false);
    EXPECT_FALSE(sub.Enabled);
    EXPECT_TRUE(sub.OffByCommand);
    EXPECT_TRUE(fixture.trace.Calls().empty());
}

TEST_F(DeviceTest, MarkAllTagsUnreadRefreshesTheSpecialPluginTags) {
    TDevice& device = fixture.AddDevice("D1");
    TTeg& plain = fixture.AddTag(device, "Value", 6);
    TTeg& request = fixture.AddTag(device, "UnscheduledRequest", 6);
    TTeg& failure = fixture.AddTag(device, "Failure", 1);
    TSubDevice& sub = fixture.AddSubDevice(device, "S1");
    TTeg& subTag = fixture.AddTag(sub, "ST", 6);
    device.RegisterTags();
    sub.RegisterTags();
    // The value 17 is put in through the plug-in record. The checks below expect it in the request
    // record, so MarkAllTagsUnread must have carried it over.
    qrv_setTagAsInt(request.PluginRecord, 17, 192, nullptr);
    plain.RequestRecord->Quality = 192;

    // Ordinary tags become never read, those of the sub-device included. The two special names are
    // treated differently: UnscheduledRequest keeps its plug-in value and quality, and Failure
    // becomes true with quality 192 in both of its records.
    device.MarkAllTagsUnread();

    EXPECT_EQ(plain.RequestRecord->Quality, kQualityNeverRead);
    EXPECT_EQ(subTag.RequestRecord->Quality, kQualityNeverRead);
    EXPECT_EQ(request.RequestRecord->ValueInt32, 17);
    EXPECT_EQ(request.RequestRecord->Quality, 192);
    EXPECT_EQ(failure.RequestRecord->ValueBool, 1);
    EXPECT_TRUE(qrv_getTagAsBoolean(failure.PluginRecord));
    EXPECT_EQ(qrv_getTagQwality(failure.PluginRecord), 192);
    // Two distributions, matching the three tags of D1 and the single tag of S1.
    EXPECT_EQ(fixture.trace.Calls(), (std::vector<std::string>{"Distribute 3", "Distribute 1"}));
}

TEST_F(DeviceTest, CollectTagsForNodeOffTakesEnabledSubdevicesOneLevel) {
    TDevice& device = fixture.AddDevice("D1");
    fixture.AddTag(device, "T1", 6);
    TSubDevice& on = fixture.AddSubDevice(device, "S1");
    fixture.AddTag(on, "T2", 6);
    TSubDevice& off = fixture.AddSubDevice(device, "S2");
    off.Enabled = false;
    fixture.AddTag(off, "T3", 6);
    std::vector<_ZaprosFT*> records;
    // T1 of the device and T2 of the enabled S1 are collected; T3 is left out because S2 is off.
    // Collecting also sets the quality, as the second record shows.
    device.CollectTagsForNodeOff(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->Quality, kQualityNeverRead);
}

TEST_F(DeviceTest, ExtendedProperties) {
    TDevice& device = fixture.AddDevice("D1");
    // Every property gets all four values filled, so the outputs reveal which one its type
    // selects.
    auto add = [&](const char16_t* name, int type) {
        auto property = std::make_unique<TDEVICEPROPERTY>();
        property->Name = name;
        property->Type = type;
        property->Bool = true;
        property->Integer = 42;
        property->Double = 2.5;
        property->Text = "text";
        device.ExtProperties.push_back(std::move(property));
    };
    add(u"Скорость", 2);
    add(u"Count", 1);
    add(u"Bad", 9);
    int type = -1;
    bool b = false;
    int32_t i = 0;
    double d = 0;
    std::string s = "keep";
    // Type 2 writes the double and leaves the other outputs at their starting values; type 1
    // further down writes the integer.
    EXPECT_EQ(device.GetExtProperty("Скорость", type, b, i, d, s), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(b);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(device.GetExtProperty("Count", type, b, i, d, s), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(device.GetExtProperty("Bad", type, b, i, d, s), 1);
    EXPECT_EQ(device.GetExtProperty("Missing", type, b, i, d, s), 1);
    // The unsupported type 9 and the missing name both return 1 and leave the type output alone,
    // so it still holds the 1 from Count.
    EXPECT_EQ(type, 1);
}

// The server-wide log settings are on for both calls, so only the CreateLogFile value of the
// device decides between false and true.
TEST_F(DeviceTest, DeviceLogIsWrittenOnlyWithItsBit) {
    TDevice& device = fixture.AddDevice("D1");
    fixture.core.Settings.CreateLogFile = true;
    fixture.core.Settings.LogError = true;
    EXPECT_FALSE(device.WriteLog(3, "quiet"));
    device.CreateLogFile = 1;
    EXPECT_TRUE(device.WriteLog(3, "loud"));
    // Releases the log before the file is read back, so that the text written is on disk by then.
    device.Log.reset();
    EXPECT_NE(ReadWholeFile(fixture.folder.Logs() + "/N1.D1.log").find("Error : loud"),
              std::string::npos);
}

}  // namespace
}  // namespace qrv::test
