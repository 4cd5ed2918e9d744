// Plug-in tags from description entries: their lines, the HDA rule, free
// names, the level limit and the single tags of a device type.
#include "dialogs/core/PluginElementAdd.h"

#include "DialogsFixture.h"
#include "config/ScriptTextCodec.h"

namespace qrv::dialogs::testing {
namespace {

// The two default scripts are compared character by character after encoding. They differ not only
// in OnRead and OnWrite: the deinitialize and handling comments have a space before the line end
// only in the write script.
const char* const kReadScript =
    "-- initialize \r\n function OnInit()\r\n end\r\n-- deinitialize\r\n function OnClose()\r\n end\r\n"
    "-- handling\r\n function OnRead()\r\n end\r\n";
const char* const kWriteScript =
    "-- initialize \r\n function OnInit()\r\n end\r\n-- deinitialize \r\n function OnClose()\r\n end\r\n"
    "-- handling \r\n function OnWrite()\r\n end\r\n";

// The key tag repeats on purpose. The single tags are addressed by position, 0 to 2, and not by
// key.
const char* const kDescription = R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"METER","singletags":{
  "tag":{"name":"First"},"tag":{"name":"Second"},"tag":{"name":"Third","description":"third one"}}}}})";

class PluginTagAddTest : public DialogsFixture {
protected:
    // Runs before each test, so the tests start with the protocol loaded and a fresh tree, and
    // need only add what they check.
    void SetUp() override {
        AddProtocol("modbus", kDescription);
        Load();
        BuildTree();
    }
    config::JsonPtr Parse(const std::string& json) {
        config::JsonPtr parsed = config::ParseJson(json);
        EXPECT_TRUE(parsed) << json;
        return parsed;
    }
    // The list PrepareNewPluginTag makes below the device.
    config::TPropertyList Prepared(const std::string& entryJson, const std::string& comment = "") {
        const config::JsonPtr entry = Parse(entryJson);
        config::TPropertyList list;
        // Preparing only fills the list and leaves the tree alone. The entry is released on
        // return, so the list is all a caller has to go on.
        EXPECT_TRUE(PrepareNewPluginTag(context, "METER", device, entry.get(), comment, list));
        return list;
    }
    // Goes the two steps of a real add: the list is prepared with its free name, then inserted
    // below the device.
    config::TreeNode* AddTag(const std::string& entryJson) {
        const config::TPropertyList list = Prepared(entryJson);
        return InsertPluginTag(context, host.tree, device, list);
    }
};

TEST_F(PluginTagAddTest, AnEntryWithOnlyANameGetsTheThirtyLinesAndTurnOffEnable) {
    const config::TPropertyList list = Prepared(R"({"name":"Flow"})");
    // The whole list is compared, so order matters as much as the values. Comment is present
    // though empty, unlike in a subdevice list. The entry is stored wrapped in a tag object, and
    // Level is still 0 because the tag has no place in the tree yet.
    const std::vector<std::string> expected = {
        "Category=Teg", "NameInTree=Flow", "Comment=", "Enabled=true", "Invisible=false", "Owner=PLUGIN",
        "NameDevice=METER", "PluginProperties={\n\t\"tag\":\t{\n\t\t\"name\":\t\"Flow\"\n\t}\n}",
        "Region=Protocol", "AddressInRegion=Device", "Type=float", "Access=ReadWrite",
        "EnableProgramAfterTagRead=false", "SourceCodeRead=" + config::EncodeScriptText(kReadScript),
        "EnableProgramBeforeTagWrite=false", "SourceCodeWrite=" + config::EncodeScriptText(kWriteScript),
        "Level=0", "IsHDA=false", "HDACountRecords=1000", "HDASaveToFile=false", "HDASaveAutomatic=false",
        "HDASaveIfChange=false", "en_del=false", "en_copy=false", "en_ren=false", "en_move=false",
        "IEC104_Connect=false", "IEC104_Address=1", "IEC104_Reason=true", "IEC104_Write=false",
        "TurnOffEnable=false"};
    EXPECT_EQ(list.Lines(), expected);
    // Preparing has a side effect besides the list: it leaves the chosen name in the context.
    EXPECT_EQ(context.NewPluginTagName, "Flow");
}

TEST_F(PluginTagAddTest, IdentifiersTypeAccessAndRightsComeFromTheEntry) {
    // Tag rights ignore case, so TRUE is granted, but yes is not. Type and Access are found by the
    // keys _type_ and _access_, and the members need no type of their own here.
    const config::TPropertyList list = Prepared(
        R"({"name":"T","deviceid":"7","tagid":"9","turnoffenable":"true","en_del":"TRUE","en_copy":"yes",
            "properties":{"_type_":{"inival":"int32"},"_access_":{"inival":"ReadOnly"}}})",
        "note");
    EXPECT_EQ(list.Value("DeviceID"), "7");
    EXPECT_EQ(list.Value("TagID"), "9");
    // Identifiers that the entry does not give must not appear in the list, not even empty.
    EXPECT_EQ(list.IndexOfName("SubDeviceID"), -1);
    EXPECT_EQ(list.IndexOfName("GroupID"), -1);
    EXPECT_EQ(list.Value("TurnOffEnable"), "true");
    EXPECT_EQ(list.Value("en_del"), "true");
    EXPECT_EQ(list.Value("en_copy"), "false");
    EXPECT_EQ(list.Value("Type"), "int32");
    EXPECT_EQ(list.Value("Access"), "ReadOnly");
    EXPECT_EQ(list.Value("Comment"), "note");
}

TEST_F(PluginTagAddTest, TheHdaRuleReadsCountModeAndRecordKind) {
    struct Case {
        std::string hda;
        std::string count;
        std::string automatic;
        std::string ifChange;
    };
    // The count is cut to a whole number and capped: 12.9 gives 12 and 5000 gives 4080. Zero, a
    // negative number, a word or no count gives 1000. Mode and record kind must match exactly:
    // Automatic is not taken but bychanged is, and in the last case it is the other way round.
    const std::vector<Case> cases = {
        {R"({"countrecords":"5000"})", "4080", "false", "false"},
        {R"({"countrecords":"4080"})", "4080", "false", "false"},
        {R"({"countrecords":"1"})", "1", "false", "false"},
        {R"({"countrecords":"0"})", "1000", "false", "false"},
        {R"({"countrecords":"-3"})", "1000", "false", "false"},
        {R"({"countrecords":"abc"})", "1000", "false", "false"},
        {R"({"countrecords":"12.9"})", "12", "false", "false"},
        {R"({})", "1000", "false", "false"},
        {R"({"mode":"Automatic","typerecord":"bychanged"})", "1000", "false", "true"},
        {R"({"mode":"automatic","typerecord":"ByChanged"})", "1000", "true", "false"},
    };
    for (const Case& c : cases) {
        const config::TPropertyList list = Prepared(R"({"name":"H","hdaproperties":)" + c.hda + "}");
        // The presence of hdaproperties alone switches IsHDA on, even when the object is empty.
        EXPECT_EQ(list.Value("IsHDA"), "true") << c.hda;
        EXPECT_EQ(list.Value("HDACountRecords"), c.count) << c.hda;
        EXPECT_EQ(list.Value("HDASaveAutomatic"), c.automatic) << c.hda;
        EXPECT_EQ(list.Value("HDASaveIfChange"), c.ifChange) << c.hda;
    }
}

TEST_F(PluginTagAddTest, NamesAreTrimmedThenMadeFreeAmongTheSiblings) {
    AddNamed(host.tree, device, "Teg", "Tag");
    AddNamed(host.tree, device, "Teg", "Tag1");
    AddNamed(host.tree, device, "Teg", "Valve3");
    AddNamed(host.tree, device, "Teg", "Pump");
    // An entry without a name starts from Tag; Tag and Tag1 are taken, so it becomes Tag2.
    EXPECT_EQ(config::GetNodeName(AddTag(R"({"description":"no name"})")), "Tag2");
    // The number at the end is raised, giving Valve4 and not Valve31.
    EXPECT_EQ(config::GetNodeName(AddTag(R"({"name":"Valve3"})")), "Valve4");
    // With its space the name would be free. Trimming comes first, so it meets the existing Pump
    // and becomes Pump1.
    EXPECT_EQ(config::GetNodeName(AddTag(R"({"name":"Pump "})")), "Pump1");
    config::TreeNode* last = AddTag(R"({"name":"Level"})");
    // The level is set on insertion: the prepared list holds 0, and below the device it becomes 3.
    EXPECT_EQ(config::GetNodeValue(last, "Level"), "3");
    EXPECT_EQ(last->Data().IconIndex, 4);
}

TEST_F(PluginTagAddTest, ALevelHolding10000ChildrenRefusesWithItsMessage) {
    // With 9999 children the level has room for exactly one more, so Last goes in and the limit is
    // met by the entry after it.
    AddChildren(host.tree, device, 9999, "Teg");
    AddTag(R"({"name":"Last"})");
    EXPECT_TRUE(host.serverMessages.empty());
    const config::JsonPtr entry = Parse(R"({"name":"More"})");
    config::TPropertyList list;
    // The refusal comes already while preparing, so a caller that gets false has nothing to
    // insert.
    EXPECT_FALSE(PrepareNewPluginTag(context, "METER", device, entry.get(), "", list));
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Допустимо не более 10000 объектов на этом уровне]"});
    EXPECT_EQ(device->ChildCount(), 10000u);
}

TEST_F(PluginTagAddTest, ASingleTagIsAddedSelectedAndRecordedAsAnInsert) {
    // Position 2 is the third entry. Its own description is third one, but the comment passed by
    // the caller is what the tag gets.
    ASSERT_TRUE(AddPluginSingleTag(context, "METER", "c", "modbus", 2, host.tree, device));
    config::TreeNode* added = device->LastChild();
    EXPECT_EQ(config::GetNodeName(added), "Third");
    EXPECT_EQ(config::GetNodeValue(added, "Comment"), "c");
    EXPECT_EQ(host.selected, added);
    EXPECT_EQ(host.undoSteps, std::vector<std::string>{"insert"});
    EXPECT_TRUE(host.timerEnabled);
}

TEST_F(PluginTagAddTest, UnknownProtocolsDeviceTypesAndEntriesAddNothingSilently) {
    // The timer is off for the first calls and on for the last one. A failing add has to leave it
    // as it was, and switching it on without condition would show up here.
    host.timerEnabled = false;
    EXPECT_FALSE(AddPluginSingleTag(context, "METER", "", "Other", 0, host.tree, device));
    EXPECT_FALSE(AddPluginSingleTag(context, "NONE", "", "modbus", 0, host.tree, device));
    // Three single tags are declared, so 3 is the first position past the end.
    EXPECT_FALSE(AddPluginSingleTag(context, "METER", "", "modbus", 3, host.tree, device));
    EXPECT_FALSE(AddPluginSingleTag(context, "METER", "", "modbus", 0, host.tree, nullptr));
    EXPECT_EQ(device->ChildCount(), 0u);
    EXPECT_TRUE(host.serverMessages.empty());
    EXPECT_TRUE(host.undoSteps.empty());
    EXPECT_FALSE(host.timerEnabled);
    host.timerEnabled = true;
    EXPECT_FALSE(AddPluginSingleTag(context, "METER", "", "modbus", 7, host.tree, device));
    EXPECT_TRUE(host.timerEnabled);
}

TEST_F(PluginTagAddTest, AddPluginTagsStopsAtAFullLevelAndKeepsWhatItAdded) {
    // The level has room for two: A and B bring it to 10000 and C is refused. The false result
    // does not mean that nothing was added, as the tags already inserted stay.
    AddChildren(host.tree, device, 9998, "Teg");
    const config::JsonPtr tags = Parse(R"({"tag":{"name":"A"},"tag":{"name":"B"},"tag":{"name":"C"}})");
    EXPECT_FALSE(AddPluginTags(context, "modbus", "METER", tags.get(), host.tree, device));
    EXPECT_EQ(device->ChildCount(), 10000u);
    EXPECT_EQ(config::GetNodeName(device->LastChild()), "B");
    EXPECT_FALSE(AddPluginTags(context, "nothere", "METER", tags.get(), host.tree, device));
}

}  // namespace
}  // namespace qrv::dialogs::testing
