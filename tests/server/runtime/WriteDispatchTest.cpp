/*
 * Checks the path of a written value from each side (OPC DA, IEC 104, MQTT, OPC UA and the
 * server's own input) to the write queue of a node's thread. Each side finds the tag in its own
 * way, then the write is either refused with a reason or queued as a TWriteEntry in
 * IncomingWrites. The fixture supplies one node, one device, one thread and the registries, and
 * MakeTag enters a tag under the names that the sides use. The tests then read both the returned
 * TWriteRefusal and the queue, since a refused write must leave no entry behind. In these tests
 * OPC DA writes are made with Core.WriteTagsLock held by the caller.
 */
#include "runtime/WriteDispatch.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/CommNode.h"
#include "core/Commands.h"
#include "core/Device.h"
#include "core/ScriptWriteQueueing.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "RuntimeFixture.h"

namespace qrv {
namespace {

class WriteDispatchTest : public testing::RuntimeTest {
protected:
    // The registries have to exist before MakeTag adds to them. No test has to link the thread to
    // the node before its first write: creating TCommands with the node's address does that, and
    // destroying it clears node.Thread again.
    WriteDispatchTest() {
        node.NameInTree = "N";
        device = std::make_unique<TDevice>(Devices, &node, nullptr);
        thread = std::make_unique<TCommands>(Core, 0, &node);
        Core.Registries.CreateTagRegistry(16);
        Core.Registries.CreateUANodeRegistry(16);
        Core.Registries.CreateMQTTTopicRegistry(16);
    }

    // Makes a tag that every side can reach: IEC 104 by its full name, OPC UA by its node id, MQTT
    // by its topic, and OPC DA and input by pointer. Without an owner the tag goes to the
    // fixture's device. The name is widened character by character, which is right for ASCII names
    // only.
    TTeg& MakeTag(const std::string& name, TDevice* owner = nullptr) {
        tags.push_back(std::make_unique<TTeg>(&node, owner ? owner : device.get()));
        TTeg& tag = *tags.back();
        tag.FullName = u"N.D." + std::u16string(name.begin(), name.end());
        // Must come before the topic is added, because the MQTT registry is given the pointer to
        // this record and not to the tag.
        tag.CreateRequestRecord();
        Core.Registries.AddTagToRegistry("N.D." + name, &tag);
        Core.Registries.AddUANode("ns=1;s=" + name, &tag);
        Core.Registries.AddMQTTTopic("topic/" + name, tag.RequestRecord.get());
        return tag;
    }

    // Shows the queue in order as short texts. The first tag made is printed as A and any other
    // one as B, whatever their names, so a test should make its A first and use no more than two
    // tags.
    std::vector<std::string> Queued() const {
        std::vector<std::string> texts;
        for (const TWriteEntry& entry : thread->IncomingWrites)
            texts.push_back(std::string(entry.Tag == tags[0].get() ? "A=" : "B=") +
                            entry.ValueText);
        return texts;
    }

    // Members are destroyed in reverse order, so the node, declared first, outlives the device,
    // the thread and the tags that were given its address.
    TCommNode node{Core};
    std::unique_ptr<TDevice> device;
    std::unique_ptr<TCommands> thread;
    std::vector<std::unique_ptr<TTeg>> tags;
};

using Texts = std::vector<std::string>;

TEST_F(WriteDispatchTest, OneEntryPerTagWithTheLastTextInItsPlace) {
    TTeg& a = MakeTag("A");
    TTeg& b = MakeTag("B");
    SetWriteTagsFromInput(&a, "1");
    SetWriteTagsFromInput(&b, "2");
    EXPECT_TRUE(thread->HasWrites);
    SetWriteTagsFromInput(&a, "3");
    // The second write of A replaces the text inside the existing entry. Had it been removed and
    // added again, the result would be B=2, A=3, and the order in which the tags were first
    // written would be lost.
    EXPECT_EQ(Queued(), (Texts{"A=3", "B=2"}));
    EXPECT_FALSE(thread->IncomingWrites[0].Stamped);
}

// The script-device exception serves the server's own writes; no outside
// peer writes a read-only tag.
TEST_F(WriteDispatchTest, ReadOnlyTagsTakeOnlyTheServersWritesAndOnlyOnScriptDevices) {
    struct Case {
        const char* path;
        bool scriptDevice;
        bool queued;
    };
    // The ten rows pair each of the five paths with a plain and a script device. Only input on a
    // script device is queued; the other nine are refused for Rights, even where an outside peer
    // writes to a script device.
    const Case cases[] = {{"input", false, false}, {"input", true, true},
                          {"iec104", false, false}, {"iec104", true, false},
                          {"mqtt", false, false},   {"mqtt", true, false},
                          {"ua", false, false},     {"ua", true, false},
                          {"da", false, false},     {"da", true, false}};
    for (const auto& c : cases) {
        // Each round makes a new tag under the same name, so the lookups by name, node id and
        // topic have to lead to the new tag and not to the one destroyed here.
        tags.clear();
        thread->IncomingWrites.Clear();
        TTeg& tag = MakeTag("A");
        tag.Access = TagAccess::ReadOnly;
        tag.OnScriptDevice = c.scriptDevice;
        const std::string path = c.path;
        const TWriteRefusal expected = c.queued ? TWriteRefusal::None : TWriteRefusal::Rights;
        if (path == "input") { EXPECT_EQ(SetWriteTagsFromInput(&tag, "7"), expected); }
        if (path == "iec104") { EXPECT_EQ(SetWriteTagsFromIEC104(Core, "N.D.A", "7"), expected); }
        if (path == "mqtt") { EXPECT_EQ(SetWriteTagsFromMQTT(Core, "topic/A", "7"), expected); }
        if (path == "ua") { EXPECT_EQ(SetWriteTagsFromUA(Core, "ns=1;s=A", "7"), expected); }
        if (path == "da") {
            // The DA call is made under this lock, while the other paths are called without it.
            // The braces end the lock before the queue is checked.
            win::CriticalSectionLock lock(Core.WriteTagsLock);
            TDAWriteValue value;
            value.Int32 = 7;
            EXPECT_EQ(SetWriteTagsFromDA(&tag, DAWriteCode::Signed, value), expected);
        }
        EXPECT_EQ(thread->IncomingWrites.Size(), c.queued ? 1u : 0u)
            << c.path << " script device " << c.scriptDevice;
    }
}

// Every side asks one rule and gets its answer: the tag, its device and the
// device above it, its node and the node's thread.
TEST_F(WriteDispatchTest, EverySideGetsTheRulesRefusal) {
    // The set function puts one single thing out of order, so the refusal can be traced to it. It
    // is a plain function pointer, so the lambdas in the table cannot capture anything and get all
    // they change as arguments.
    struct Case {
        const char* what;
        void (*set)(TTeg& tag, TDevice& top, TCommNode& node);
        TWriteRefusal refusal;
    };
    // Only the read-only tag gives Rights. Anything switched off on the way from the tag to the
    // node, or a node without a thread, gives Off.
    const Case cases[] = {
        {"writable", [](TTeg&, TDevice&, TCommNode&) {}, TWriteRefusal::None},
        {"read-only", [](TTeg& tag, TDevice&, TCommNode&) { tag.Access = TagAccess::ReadOnly; }, TWriteRefusal::Rights},
        {"tag off", [](TTeg& tag, TDevice&, TCommNode&) { tag.Enabled = false; }, TWriteRefusal::Off},
        {"device above off", [](TTeg&, TDevice& top, TCommNode&) { top.Enabled = false; }, TWriteRefusal::Off},
        {"node off", [](TTeg&, TDevice&, TCommNode& node) { node.Enabled = false; }, TWriteRefusal::Off},
        {"no node thread", [](TTeg&, TDevice&, TCommNode& node) { node.Thread = nullptr; }, TWriteRefusal::Off},
    };
    // The tag sits on this sub-device, whose parent is the fixture's device. Switching that device
    // off therefore tests the walk up to the parent, as the tag's own device stays enabled.
    TSubDevice sub(Devices, &node, device.get());
    for (const Case& c : cases) {
        for (const std::string path : {"da", "iec104", "mqtt", "ua", "input"}) {
            SCOPED_TRACE(std::string(c.what) + " from " + path);
            tags.clear();
            thread->IncomingWrites.Clear();
            // Node, device and thread link are shared by all rounds, so what the round before
            // switched off is put back first. The tag needs no such step because it is made anew.
            node.Enabled = true;
            device->Enabled = true;
            node.Thread = thread.get();
            TTeg& tag = MakeTag("A", &sub);
            c.set(tag, *device, node);
            if (path == "da") {
                win::CriticalSectionLock lock(Core.WriteTagsLock);
                EXPECT_EQ(SetWriteTagsFromDA(&tag, DAWriteCode::Signed, TDAWriteValue{}), c.refusal);
            }
            if (path == "iec104") {
                EXPECT_EQ(SetWriteTagsFromIEC104(Core, "N.D.A", "7"), c.refusal);
            }
            if (path == "mqtt") {
                EXPECT_EQ(SetWriteTagsFromMQTT(Core, "topic/A", "7"), c.refusal);
            }
            if (path == "ua") {
                EXPECT_EQ(SetWriteTagsFromUA(Core, "ns=1;s=A", "7"), c.refusal);
            }
            if (path == "input") {
                EXPECT_EQ(SetWriteTagsFromInput(&tag, "7"), c.refusal);
            }
            EXPECT_EQ(thread->IncomingWrites.Size(), c.refusal == TWriteRefusal::None ? 1u : 0u);
        }
    }
    // The last case leaves the node without its thread. The link is restored before the fixture is
    // torn down.
    node.Thread = thread.get();
}

// A script's write of a tag (a script device's poll report) never displaces
// the pending write of any side; the side's write replaces a script's.
TEST_F(WriteDispatchTest, EverySidesPendingWriteOutlastsAScriptsWriteOfTheSameTag) {
    TTeg& tag = MakeTag("A");
    // Stands for a script's report: the FromScript flag is what gives it the lower rank. Its text
    // 4321 differs from the 77 of the sides, so the queue shows which of the two won.
    TWriteEntry report;
    report.ValueText = "4321";
    report.FromScript = true;
    const auto write = [&](const std::string& path) {
        if (path == "da") {
            win::CriticalSectionLock lock(Core.WriteTagsLock);
            TDAWriteValue value;
            value.Int32 = 77;
            SetWriteTagsFromDA(&tag, DAWriteCode::Signed, value);
        }
        if (path == "iec104") SetWriteTagsFromIEC104(Core, "N.D.A", "77");
        if (path == "mqtt") SetWriteTagsFromMQTT(Core, "topic/A", "77");
        if (path == "ua") SetWriteTagsFromUA(Core, "ns=1;s=A", "77");
        if (path == "input") SetWriteTagsFromInput(&tag, "77");
    };
    for (const std::string path : {"da", "iec104", "mqtt", "ua", "input"})
        for (const bool sideFirst : {true, false}) {
            // Both orders must end the same way. If the side writes first, the script's 4321 is
            // dropped; if the script writes first, 77 takes over its entry. In neither case are
            // there two entries for the tag.
            SCOPED_TRACE(path + (sideFirst ? ", then the script" : ", after the script"));
            thread->IncomingWrites.Clear();
            if (!sideFirst) SetWriteTags(tag, report);
            write(path);
            if (sideFirst) SetWriteTags(tag, report);
            EXPECT_EQ(Queued(), (Texts{"A=77"}));
            // The flag must change together with the text. An entry with 77 that still counted as
            // a script's could be displaced by the next report.
            EXPECT_FALSE(thread->IncomingWrites[0].FromScript);
        }
}

TEST_F(WriteDispatchTest, UnknownTargetsAreOff) {
    MakeTag("A");
    // A name that leads to no tag is answered with Off, the same as a tag that is switched off,
    // and so is a null tag from OPC DA.
    EXPECT_EQ(SetWriteTagsFromIEC104(Core, "N.D.X", "1"), TWriteRefusal::Off);
    EXPECT_EQ(SetWriteTagsFromMQTT(Core, "topic/X", "1"), TWriteRefusal::Off);
    win::CriticalSectionLock lock(Core.WriteTagsLock);
    EXPECT_EQ(SetWriteTagsFromDA(nullptr, DAWriteCode::Signed, TDAWriteValue{}), TWriteRefusal::Off);
}

TEST_F(WriteDispatchTest, ScriptWrittenTagPassesADisabledDeviceAndNode) {
    TTeg& scripted = MakeTag("A");
    // With both flags set the tag is queued although its device and its node are off. The plain
    // tag, with neither flag, is refused under the same conditions, which shows that the flags
    // make the difference.
    scripted.OnScriptDevice = true;
    scripted.EnableProgramBeforeTagWrite = true;
    TTeg& plain = MakeTag("B");
    device->Enabled = false;
    node.Enabled = false;
    SetWriteTagsFromInput(&scripted, "1");
    SetWriteTagsFromInput(&plain, "2");
    EXPECT_EQ(Queued(), (Texts{"A=1"}));
}

TEST_F(WriteDispatchTest, RefusedWithoutRecordEnabledOrThread) {
    TTeg& tag = MakeTag("A");
    tag.Enabled = false;
    EXPECT_NE(TWriteRefusal::None, SetWriteTagsFromInput(&tag, "1"));
    tag.Enabled = true;
    // The tag is enabled again and still has its name, but it has no request record. A write by
    // name and a write by pointer must both stop at that, and a null pointer is refused as well.
    tag.RequestRecord.reset();
    SetWriteTagsFromIEC104(Core, "N.D.A", "1");
    EXPECT_NE(TWriteRefusal::None, SetWriteTagsFromInput(&tag, "1"));
    EXPECT_NE(TWriteRefusal::None, SetWriteTagsFromInput(nullptr, "1"));
    EXPECT_TRUE(thread->IncomingWrites.Empty());
    TTeg& other = MakeTag("B");
    // Destroying the thread clears node.Thread, as the last line checks. The write in between has
    // to notice the missing thread and not reach for a queue that is gone.
    thread.reset();
    SetWriteTagsFromInput(&other, "1");
    EXPECT_EQ(node.Thread.load(), nullptr);
}

TEST_F(WriteDispatchTest, AnOPCUAWriteSaysWhetherItWasQueued) {
    TTeg& tag = MakeTag("A");
    EXPECT_EQ(SetWriteTagsFromUA(Core, "ns=1;s=A", "5"), TWriteRefusal::None);
    EXPECT_EQ(Queued(), (Texts{"A=5"}));
    // Each obstacle is removed before the next one is set, so every refusal has a single cause.
    // The thread goes last, since without it there is no queue to use any more.
    device->Enabled = false;
    EXPECT_NE(TWriteRefusal::None, SetWriteTagsFromUA(Core, "ns=1;s=A", "6"));
    device->Enabled = true;
    tag.Enabled = false;
    EXPECT_NE(TWriteRefusal::None, SetWriteTagsFromUA(Core, "ns=1;s=A", "6"));
    tag.Enabled = true;
    thread.reset();
    EXPECT_NE(TWriteRefusal::None, SetWriteTagsFromUA(Core, "ns=1;s=A", "6"));
}

TEST_F(WriteDispatchTest, UnknownNamesQueueNothing) {
    MakeTag("A");
    SetWriteTagsFromIEC104(Core, "N.D.X", "1");
    EXPECT_NE(TWriteRefusal::None, SetWriteTagsFromUA(Core, "ns=1;s=X", "1"));
    SetWriteTagsFromMQTT(Core, "topic/X", "1");
    EXPECT_TRUE(thread->IncomingWrites.Empty());
    // Checked besides the empty queue: the flag must not announce writes when none were added.
    EXPECT_FALSE(thread->HasWrites);
}

TEST_F(WriteDispatchTest, DAWriteTexts) {
    struct Case {
        int code;
        TDAWriteValue value;
        std::optional<std::string> text;
    };
    // Builds a value with a single field filled in. If DAWriteText read the wrong field for a
    // code, it would find the default there and the text would differ.
    auto with = [](auto set) {
        TDAWriteValue v;
        set(v);
        return v;
    };
    // The code selects the field to read and the format of the text. Codes 3 and 4 follow the
    // number of decimals passed in, here 6, so 1.5 becomes 1.500000, while code 6 gives eight
    // decimals regardless. Code 5 passes the text through unchanged. The extreme 64-bit values
    // would lose digits if they went through a double. Codes 7, 8 and -1 give no text at all,
    // which is not the same as an empty one.
    const Case cases[] = {
        {0, with([](auto& v) { v.Bool = true; }), "1"},
        {0, with([](auto& v) { v.Bool = false; }), "0"},
        {1, with([](auto& v) { v.Int32 = -5; }), "-5"},
        {2, with([](auto& v) { v.UInt32 = 4294967295u; }), "4294967295"},
        {3, with([](auto& v) { v.Float = 1.5f; }), "1.500000"},
        {4, with([](auto& v) { v.Double = -2.25; }), "-2.250000"},
        {5, with([](auto& v) { v.Text = "abc{:}192"; }), "abc{:}192"},
        {6, with([](auto& v) { v.Double = 45000.5; }), "45000.50000000"},
        {10, with([](auto& v) { v.Int64 = std::numeric_limits<int64_t>::min(); }),
         "-9223372036854775808"},
        {11, with([](auto& v) { v.UInt64 = std::numeric_limits<uint64_t>::max(); }),
         "18446744073709551615"},
        {7, TDAWriteValue{}, std::nullopt},
        {8, TDAWriteValue{}, std::nullopt},
        {-1, TDAWriteValue{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DAWriteText(c.code, c.value, 6), c.text) << c.code;
    // With no decimals 2.5 lies exactly between two results and goes to the even one, 2.
    EXPECT_EQ(DAWriteText(4, with([](auto& v) { v.Double = 2.5; }), 0), "2");
    // 15 decimals are taken; more, or fewer than none, fall back to 6.
    EXPECT_EQ(DAWriteText(4, with([](auto& v) { v.Double = 0.5; }), 15), "0.500000000000000");
    EXPECT_EQ(DAWriteText(4, with([](auto& v) { v.Double = 0.5; }), 16), "0.500000");
    EXPECT_EQ(DAWriteText(4, with([](auto& v) { v.Double = 0.5; }), -1), "0.500000");
}

TEST_F(WriteDispatchTest, DAWriteOfAnUnknownCodeQueuesNothing) {
    TTeg& tag = MakeTag("A");
    TDAWriteValue value;
    value.Int32 = 9;
    win::CriticalSectionLock lock(Core.WriteTagsLock);
    EXPECT_EQ(SetWriteTagsFromDA(&tag, 8, value), TWriteRefusal::Off);
    EXPECT_TRUE(thread->IncomingWrites.Empty());
    // The same tag and value are accepted once the code is a known one, so the refusal before it
    // was due to the code 8 alone.
    EXPECT_EQ(SetWriteTagsFromDA(&tag, DAWriteCode::Signed, value), TWriteRefusal::None);
    EXPECT_EQ(Queued(), (Texts{"A=9"}));
}

TEST_F(WriteDispatchTest, WrittenTextNeverSetsQualityOrTime) {
    TTeg& tag = MakeTag("A");
    // A string tag takes any text, so the value check cannot refuse the write before the point of
    // the test is reached.
    tag.Type = OPCQX_TYPE_STRING;
    SetWriteTagsFromMQTT(Core, "topic/A", "5{:}0{:}1,2{:}1");
    ASSERT_EQ(thread->IncomingWrites.Size(), 1u);
    const TWriteEntry& entry = thread->IncomingWrites[0];
    // The text stays whole as the value, separators included. Nothing is split off from it to fill
    // the entry's other fields, so Stamped and FromScript stay false.
    EXPECT_EQ(entry.ValueText, "5{:}0{:}1,2{:}1");
    EXPECT_FALSE(entry.Stamped);
    EXPECT_FALSE(entry.FromScript);
    EXPECT_EQ(entry.Tag, &tag);
}

// The value is checked before any side answers: what the tag's type or
// bounds cannot hold is refused, both sides of each limit.
TEST_F(WriteDispatchTest, AValueTheTagCannotHoldIsRefusedByEverySide) {
    struct Case {
        int type;
        const char* text;
        bool fits;
    };
    // For the narrower integers a fraction is dropped before the limit is tested: 255.9 counts as
    // 255 and fits a byte, 256 does not, and -2147483648.9 still fits an int32. The 64-bit limits
    // must be compared as integers, because 9223372036854775807 and 9223372036854775808 become the
    // same double, yet the first fits and the second does not. Text with a tail, such as 12abc, is
    // refused whole and not cut to 12.
    const Case cases[] = {
        {OPCQX_TYPE_UINT16, "65535", true},    {OPCQX_TYPE_UINT16, "65536", false},
        {OPCQX_TYPE_UINT16, "70000", false},   {OPCQX_TYPE_UINT16, "-1", false},
        {OPCQX_TYPE_UINT16, "0", true},        {OPCQX_TYPE_INT32, "2147483647", true},
        {OPCQX_TYPE_INT32, "2147483648", false}, {OPCQX_TYPE_INT32, "1e10", false},
        {OPCQX_TYPE_INT32, "-2147483648.9", true}, {OPCQX_TYPE_INT32, "-2147483649", false},
        {OPCQX_TYPE_INT32, "nan", false},      {OPCQX_TYPE_INT32, "inf", false},
        {OPCQX_TYPE_INT32, "12abc", false},    {OPCQX_TYPE_SBYTE, "127", true},
        {OPCQX_TYPE_SBYTE, "128", false},      {OPCQX_TYPE_BYTE, "255.9", true},
        {OPCQX_TYPE_BYTE, "256", false},       {OPCQX_TYPE_UINT64, "-1", false},
        {OPCQX_TYPE_INT64, "-9223372036854775808", true}, {OPCQX_TYPE_INT64, "1e19", false},
        {OPCQX_TYPE_INT64, "9223372036854775807", true}, {OPCQX_TYPE_INT64, "9223372036854775808", false},
        {OPCQX_TYPE_UINT64, "18446744073709551615", true}, {OPCQX_TYPE_UINT64, "18446744073709551616", false},
        {OPCQX_TYPE_DOUBLE, "1e308", true},    {OPCQX_TYPE_DOUBLE, "1e309", false},
        {OPCQX_TYPE_DOUBLE, "nan", true},      {OPCQX_TYPE_DOUBLE, "-inf", true},
        {OPCQX_TYPE_DOUBLE, "maybe", false},   {OPCQX_TYPE_FLOAT, "3e38", true},
        {OPCQX_TYPE_FLOAT, "4e38", false},     {OPCQX_TYPE_FLOAT, "inf", true},
        {OPCQX_TYPE_BOOL, "maybe", false},     {OPCQX_TYPE_BOOL, "true", true},
        {OPCQX_TYPE_BOOL, "False", true},      {OPCQX_TYPE_BOOL, "TRUE", false},
        {OPCQX_TYPE_BOOL, "2", true},          {OPCQX_TYPE_BOOL, "nan", false},
        {OPCQX_TYPE_BOOL, "1.5", false},       {OPCQX_TYPE_STRING, "maybe", true},
        {OPCQX_TYPE_DATETIME, "45000.5", true}, {OPCQX_TYPE_DATETIME, "soon", false},
    };
    // Floating types accept nan and inf when spelled out, but refuse a finite number that is too
    // large, such as 1e309 for a double or 4e38 for a float. A bool accepts true, False and the
    // whole number 2, but not TRUE, 1.5 or nan.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        tags.clear();
        thread->IncomingWrites.Clear();
        TTeg& tag = MakeTag("A");
        tag.Type = c.type;
        EXPECT_EQ(SetWriteTagsFromMQTT(Core, "topic/A", c.text), c.fits ? TWriteRefusal::None : TWriteRefusal::Range);
        EXPECT_EQ(thread->IncomingWrites.Size(), c.fits ? 1u : 0u);
    }
    tags.clear();
    thread->IncomingWrites.Clear();
    TTeg& bounded = MakeTag("A");
    bounded.IsBoundMax = true;
    bounded.BoundMax = 100;
    // The bound itself is allowed. The next line shows that the fraction counts here: 100.5 is
    // over 100 and is refused, not cut down to the bound.
    EXPECT_EQ(SetWriteTagsFromIEC104(Core, "N.D.A", "100"), TWriteRefusal::None);
    EXPECT_EQ(SetWriteTagsFromIEC104(Core, "N.D.A", "100.5"), TWriteRefusal::Range);
    EXPECT_EQ(SetWriteTagsFromUA(Core, "ns=1;s=A", "101"), TWriteRefusal::Range);
    EXPECT_EQ(SetWriteTagsFromInput(&bounded, "101"), TWriteRefusal::Range);
    win::CriticalSectionLock lock(Core.WriteTagsLock);
    TDAWriteValue value;
    value.Double = 1e10;
    EXPECT_EQ(SetWriteTagsFromDA(&bounded, DAWriteCode::Double, value), TWriteRefusal::Range);
    // The value accepted first is still pending: the refused writes after it neither replaced nor
    // removed it.
    EXPECT_EQ(Queued(), (Texts{"A=100"}));
}

// Every side tests the raw value that the device would get against the
// type: an int16 scaled by 0.1 takes 3000 (30000 raw) and refuses 4000
// (40000); scaled by 100 it takes 40000 (400).
TEST_F(WriteDispatchTest, EverySideTestsTheRawValueAgainstTheType) {
    struct Case {
        double koffA;
        int value;
        TWriteRefusal refusal;
    };
    // The raw value is the written one divided by KoffA, and an int16 ends at 32767. The third row
    // is refused although 400 itself would fit, since 400 / 0.01 is 40000. The last row is the
    // reverse: 40000 does not fit, but 40000 / 100 is 400 and does.
    const Case cases[] = {{0.1, 3000, TWriteRefusal::None},
                          {0.1, 4000, TWriteRefusal::Range},
                          {0.01, 400, TWriteRefusal::Range},
                          {100, 40000, TWriteRefusal::None}};
    for (const Case& c : cases) {
        for (const std::string path : {"da", "iec104", "mqtt", "ua", "input"}) {
            SCOPED_TRACE(std::to_string(c.koffA) + " " + std::to_string(c.value) + " from " + path);
            tags.clear();
            thread->IncomingWrites.Clear();
            TTeg& tag = MakeTag("A");
            tag.Type = OPCQX_TYPE_INT16;
            tag.TegCalculation = true;
            tag.KoffA = c.koffA;
            const std::string text = std::to_string(c.value);
            // Starts with a result that no case expects, so a path name that matches no branch
            // below fails the test.
            TWriteRefusal refusal = TWriteRefusal::Off;
            if (path == "da") {
                win::CriticalSectionLock lock(Core.WriteTagsLock);
                TDAWriteValue value;
                value.Int32 = c.value;
                refusal = SetWriteTagsFromDA(&tag, DAWriteCode::Signed, value);
            }
            if (path == "iec104") refusal = SetWriteTagsFromIEC104(Core, "N.D.A", text);
            if (path == "mqtt") refusal = SetWriteTagsFromMQTT(Core, "topic/A", text);
            if (path == "ua") refusal = SetWriteTagsFromUA(Core, "ns=1;s=A", text);
            if (path == "input") refusal = SetWriteTagsFromInput(&tag, text);
            EXPECT_EQ(refusal, c.refusal);
            // The queue keeps the text as it was written, 3000 and not the raw 30000. The scaling
            // is used here only for the range test.
            EXPECT_EQ(Queued(), c.refusal == TWriteRefusal::None ? Texts{"A=" + text} : Texts{});
        }
    }
}

}  // namespace
}  // namespace qrv
