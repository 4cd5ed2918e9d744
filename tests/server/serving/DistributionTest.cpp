/*
 * Sets tag records by hand, runs a distribution pass over named tags and checks what each side
 * then holds: the OPC DA rows read through a client group, the view line, and the OPC UA, IEC 104
 * and MQTT calls that the recording outputs note down. The fixture builds one device and a running
 * server for each test, with one client connected. The usual order is to set a record, call
 * Distribute, then compare, and Outputs.Take() hands over the calls noted since the last take, so
 * a test drops earlier calls by taking them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <regex>

#include "ServingFixture.h"
#include "core/BaseDevice.h"
#include "serving/QualityWords.h"

namespace qrv::serving::testing {
namespace {

using namespace com;

class DistributionTest : public ServingTest {
protected:
    // The tags must exist before BuildRun, and the group can add its items only once the client is
    // connected. Hidden comes first on purpose: it takes no DA row, so T0 to T9 still get rows 0
    // to 9.
    void SetUp() override {
        // Makes OPC DA serve the int64 tag Wide as a 32-bit integer, which the conversion test
        // relies on.
        config::TreeNode* device = Device({"ConversionOPCDAInt64=int32"});
        Tag(device, "Hidden", "int32", {"Invisible=true"});
        for (int i = 0; i < 10; ++i) Tag(device, "T" + std::to_string(i), "int32");
        Tag(device, "Wide", "int64");
        Tag(device, "Text", "string");
        BuildRun();
        SetOutputs(Outputs);
        Core.Shell.RunModeActive = true;
        client = Connect();
        ASSERT_NE(client, nullptr);
        group = client->AddGroup(10);
        sink = &group->Advise();
        // Tests pick handles by position: 0 is T0, 1 is T5, 2 is T7, 3 is T9, 4 is Wide and 5 is
        // Text.
        handles = group->Add({u"N.D.T0", u"N.D.T5", u"N.D.T7", u"N.D.T9", u"N.D.Wide", u"N.D.Text"});
    }
    // Fills the record only; no side sees the value before the next pass. The time stamp is left
    // alone.
    void Set(const std::string& name, int32_t value, int32_t quality = 192) {
        Record(name).ValueInt32 = value;
        Record(name).Quality = quality;
    }
    // IEC 104 (point 3) and MQTT on, T0 connected to both, with the value.
    void ServeT0EverywhereWith(int32_t value) {
        Runtime.Services.IEC104Enabled = true;
        Runtime.Services.MQTTEnabled = true;
        TagOf("T0")->IEC104_Connect = true;
        TagOf("T0")->MQTT_Publish = true;
        Runtime.Lists.Bindings[size_t(TagOf("T0")->ViewIndex)].IECPoint = 3;
        Set("T0", value);
    }
    int Row(const std::string& name) { return Runtime.Lists.Bindings[size_t(TagOf(name)->ViewIndex)].DARow; }

    TRecordingOutputs Outputs;
    datest::TDaClient* client = nullptr;
    std::unique_ptr<datest::TDaGroupClient> group;
    // Borrowed from the group, so it must not be used after the group is gone.
    datest::TDataSink* sink = nullptr;
    std::vector<OPCHANDLE> handles;
};

TEST_F(DistributionTest, APassFillsTheCacheTheViewAndTheOtherInterfaces) {
    Set("T0", 42);
    // Taken before the pass, as the lower bound for the stamp the pass gives.
    const win::FILETIME before = win::GetSystemTimeAsFileTime();
    Distribute({"T0"});
    auto value = group->Read({handles[0]})[0];
    EXPECT_EQ(value.Value.vt, VT_I4);
    EXPECT_EQ(value.Value.lVal, 42);
    EXPECT_EQ(value.Quality, 192);
    EXPECT_GE(win::FileTimeToUInt64(value.Time), win::FileTimeToUInt64(before));
    EXPECT_EQ(win::FileTimeToUInt64(value.Time), win::FileTimeToUInt64(Record("T0").TimeStamp));
    // The change reaches the sink on its own time, so the test waits for it instead of reading at
    // once.
    ASSERT_TRUE(sink->WaitFor([&] { return sink->Latest(1).Value.lVal == 42; }));
    EXPECT_TRUE(std::regex_match(ViewLine("T0"), std::regex(R"(N\.D\.T0=42,GOOD,\d{4}-\d\d-\d\d [ \d]\d:\d\d:\d\d\.\d{3})")))
        << ViewLine("T0");
    // The call carries the handle the tag had before the pass, -1; the tag holds 7 only
    // afterwards.
    EXPECT_EQ(Outputs.Take(), std::vector<std::string>{"UA N.D.T0=42 q192 h-1"});
    EXPECT_EQ(TagOf("T0")->UAHandle, 7);
}

TEST_F(DistributionTest, TheRangeBetweenServedRowsGoesToTheKit) {
    Distribute({"T0", "T5", "T7", "T9"});
    ASSERT_EQ(Row("T5"), 5);
    ASSERT_EQ(Row("T9"), 9);
    // A client write shows in the cache row only; the next update that
    // covers the row brings it to the kit.
    Record("T7").Quality = 192;
    auto errors = group->Write({handles[2]}, {datest::MakeVariant(VT_I4, 77)});
    ASSERT_EQ(errors[0], S_OK);
    // The range here is row 5 alone, so the 77 waiting in row 7 stays out of the kit.
    Distribute({"T5"});
    EXPECT_NE(group->Read({handles[2]})[0].Value.lVal, 77);
    // Rows 5 to 9 cover row 7, though T7 itself is not named. Naming T9 first shows that the range
    // does not depend on the order of the tags.
    Distribute({"T9", "T5"});
    EXPECT_EQ(group->Read({handles[2]})[0].Value.lVal, 77);
}

TEST_F(DistributionTest, NeverReadAndOtherQualities) {
    Set("T0", 3, 0xFFFE);
    // A quality without a word shows its number.
    Set("T5", 4, 5);
    Distribute({"T0", "T5"});
    // rfind with position 0 tests for a prefix, which leaves the time at the end of the line
    // unchecked.
    EXPECT_EQ(ViewLine("T0").rfind("N.D.T0=VT_EMPTY,OUT_OF_SERVICE,", 0), 0u) << ViewLine("T0");
    auto values = group->Read({handles[0], handles[1]});
    EXPECT_EQ(values[0].Value.vt, VT_EMPTY);
    EXPECT_EQ(values[0].Quality, 28);
    EXPECT_EQ(ViewLine("T5").rfind("N.D.T5=4,5,", 0), 0u) << ViewLine("T5");
    EXPECT_EQ(values[1].Value.lVal, 4);
}

// A failed node or device script can no longer renew its tags: a tag it
// read is served as a configuration error, one it never read stays never
// read, on every side.
TEST_F(DistributionTest, TagsOfAFailedScriptAreBadOnceReadAndNeverReadOtherwise) {
    const struct {
        bool nodeFails;
        int32_t read;
        int32_t served;
        const char* value;
        VARTYPE daType;
    } cases[] = {
        {false, 192, kQualityConfigError, "42", VT_I4},
        {true, 192, kQualityConfigError, "42", VT_I4},
        {false, kQualityNeverRead, kQualityNeverRead, "VT_EMPTY", VT_EMPTY},
        {true, kQualityNeverRead, kQualityNeverRead, "VT_EMPTY", VT_EMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nodeFails ? "node" : "device") + " script, quality " + std::to_string(c.read));
        TTeg& tag = *TagOf("T0");
        std::atomic<bool>& failed = c.nodeFails ? tag.Node->ScriptFailed : tag.Device->ScriptFailed;
        failed = true;
        Set("T0", 42, c.read);
        Distribute({"T0"});
        // Cleared right after the pass, so that the next case starts with only its own flag set.
        failed = false;
        const std::string value = c.value;
        EXPECT_EQ(ViewLine("T0").rfind("N.D.T0=" + value + "," + QualityWord(c.served) + ",", 0), 0u) << ViewLine("T0");
        const std::vector<std::string> calls = Outputs.Take();
        ASSERT_EQ(calls.size(), 1u);
        // The prefix stops before the handle, which is -1 in the first case but not in later ones.
        EXPECT_EQ(calls[0].rfind("UA N.D.T0=" + value + " q" + std::to_string(c.served) + " ", 0), 0u) << calls[0];
        EXPECT_EQ(group->Read({handles[0]})[0].Value.vt, c.daType);
    }
}

TEST_F(DistributionTest, WideValuesServeTheirConversion) {
    // 2^32 + 1 is 4294967297, whose low 32 bits are 1: the DA client gets 1 while the view shows
    // the whole number.
    Record("Wide").ValueInt64 = (int64_t(1) << 32) + 1;
    Record("Wide").Quality = 192;
    Record("Text").ValueString = u"Давление";
    Record("Text").Quality = 192;
    Distribute({"Wide", "Text"});
    auto values = group->Read({handles[4], handles[5]});
    EXPECT_EQ(values[0].Value.vt, VT_I4);
    EXPECT_EQ(values[0].Value.lVal, 1);
    EXPECT_EQ(ViewLine("Wide").rfind("N.D.Wide=4294967297,GOOD,", 0), 0u);
    EXPECT_EQ(std::u16string(values[1].Value.bstrVal), u"Давление");
}

TEST_F(DistributionTest, DeviceStampsStayAndInvisibleTagsOnlyReachTheView) {
    Set("T0", 1);
    Record("T0").TimeStamp = win::UInt64ToFileTime(133000000000000000ULL);
    // Marks the stamp as the device's own. The pass keeps such a stamp but clears the mark, so the
    // second pass stamps the tag itself.
    Record("T0").TimeStampSet = true;
    Distribute({"T0"});
    EXPECT_EQ(win::FileTimeToUInt64(Record("T0").TimeStamp), 133000000000000000ULL);
    EXPECT_FALSE(Record("T0").TimeStampSet);
    Distribute({"T0"});
    EXPECT_NE(win::FileTimeToUInt64(Record("T0").TimeStamp), 133000000000000000ULL);
    Outputs.Take();

    const uint64_t last = win::FileTimeToUInt64(Record("T0").TimeStamp);
    // Waits until the second pass has reached the sink; a late change would otherwise be counted
    // against Hidden.
    ASSERT_TRUE(sink->WaitFor([&] { return win::FileTimeToUInt64(sink->Latest(1).Time) == last; }));
    const int changes = sink->Changes();
    Set("Hidden", 9);
    Distribute({"Hidden"});
    // An invisible tag's line ends in four digits after the point, where T0's ends in three.
    EXPECT_TRUE(std::regex_match(ViewLine("Hidden"), std::regex(R"(N\.D\.Hidden=9,GOOD,.*\.\d{4})"))) << ViewLine("Hidden");
    EXPECT_TRUE(Outputs.Take().empty());
    // Leaves time for a wrongly sent change to arrive before the count is compared.
    win::Sleep(40);
    EXPECT_EQ(sink->Changes(), changes);
}

TEST_F(DistributionTest, OutOfServicePassesEmptyTheRowsButNotIEC104) {
    ServeT0EverywhereWith(12);
    Core.Shell.RunModeActive = false;
    Distribute({"T0"});
    EXPECT_TRUE(Outputs.Take().empty());
    // Outside run mode the plain pass sent nothing, but this one does. UA and MQTT get an empty
    // value with the record's quality 192, while IEC 104 still gets 12.
    Serving.DistributeTagValuesOutOfService(nullptr, {&Record("T0")});
    EXPECT_EQ(Outputs.Take(), (std::vector<std::string>{"UA N.D.T0=VT_EMPTY q192 h-1", "IEC 3=12", "MQTT VT_EMPTY 192",
                                                        "IEC flush"}));
    EXPECT_EQ(ViewLine("T0").rfind("N.D.T0=VT_EMPTY,GOOD,", 0), 0u);
    auto value = group->Read({handles[0]})[0];
    EXPECT_EQ(value.Value.vt, VT_EMPTY);
    EXPECT_EQ(value.Quality, 28);
}

TEST_F(DistributionTest, EachSideIsCalledOnlyWhileItIsSet) {
    ServeT0EverywhereWith(12);
    // Gives the tag its handle 7 first, so that the fall back to -1 without the UA side can be
    // seen.
    Distribute({"T0"});
    EXPECT_EQ(TagOf("T0")->UAHandle, 7);
    Outputs.Take();

    Serving.SetOPCUASide(nullptr, nullptr);
    Serving.SetMQTTSide(nullptr);
    Distribute({"T0"});
    Serving.CheckMQTTConnection();
    EXPECT_EQ(Outputs.Take(), (std::vector<std::string>{"IEC 3=12", "IEC flush"}));
    EXPECT_EQ(TagOf("T0")->UAHandle, -1);

    Serving.SetIEC104Side(nullptr, nullptr);
    Serving.SetMQTTSide(&Outputs);
    Distribute({"T0"});
    Serving.CheckMQTTConnection();
    EXPECT_EQ(Outputs.Take(), (std::vector<std::string>{"MQTT 12 192", "MQTT check"}));

    // OPC DA as well: without it the clients keep the rows they had.
    Set("T0", 13);
    Serving.SetDASide(nullptr);
    Distribute({"T0"});
    // The row keeps 12 from the earlier passes, while MQTT already gets 13.
    EXPECT_EQ(group->Read({handles[0]})[0].Value.lVal, 12);
    EXPECT_EQ(Outputs.Take(), (std::vector<std::string>{"MQTT 13 192"}));
    Serving.SetDASide(&DA);
    Distribute({"T0"});
    EXPECT_EQ(group->Read({handles[0]})[0].Value.lVal, 13);
}

TEST_F(DistributionTest, OutOfServiceMarksEveryServedRow) {
    Set("T0", 5);
    Distribute({"T0"});
    // Works without a pass: it changes the record's quality and empties the row the client reads.
    DA.SetAllTagsOutOfService();
    EXPECT_TRUE(DA.DAStopped());
    EXPECT_EQ(Record("T0").Quality, 0xFFFE);
    auto value = group->Read({handles[0]})[0];
    EXPECT_EQ(value.Value.vt, VT_EMPTY);
    EXPECT_EQ(value.Quality, 28);
}

}  // namespace
}  // namespace qrv::serving::testing
