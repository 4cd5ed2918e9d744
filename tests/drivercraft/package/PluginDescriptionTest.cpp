// The plug-in description of a saved package ("Properties", read back with
// cJSON): which nodes and keys reach it, with which values.
#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "package/ProtocolPackage.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft::testing {
namespace {

// Saves the document as a real package file, parses the description entry back and checks what
// became of the nodes' lines. Each test adds nodes, then calls Saved directly or through
// FirstDevice or DeviceTags, and walks the result with Member, Members, Text and Keys. Lists are
// objects that repeat one key, such as "tag" inside "tags", so Members gathers every match in
// order. A null object gives an empty list, which lets lookups be chained through absent members.
// The pointers found belong to the fixture's parsed document and last until the next save.
std::vector<const cJSON*> Members(const cJSON* object, const char* key) {
    std::vector<const cJSON*> found;
    for (const cJSON* m = object ? object->child : nullptr; m; m = m->next)
        if (m->string && std::string(m->string) == key) found.push_back(m);
    return found;
}

// Returns the first match, or null when the key or the object itself is absent. Keys are compared
// exactly, unlike cJSON_GetObjectItem, which ignores case.
const cJSON* Member(const cJSON* object, const char* key) {
    const std::vector<const cJSON*> found = Members(object, key);
    return found.empty() ? nullptr : found.front();
}

std::string Text(const cJSON* object, const char* key) { return config::JsonStringValue(Member(object, key)); }

// Keys come in document order with repeats kept, so comparing the list also fixes the order in
// which they were written.
std::vector<std::string> Keys(const cJSON* object) {
    std::vector<std::string> keys;
    for (const cJSON* m = object ? object->child : nullptr; m; m = m->next) keys.push_back(m->string);
    return keys;
}

// Holds the parsed description for the length of a test, so that the raw cJSON pointers handed out
// by the helpers stay valid while they are checked.
class PluginDescription : public PackageTest {
protected:
    // The description entry of the saved package.
    const cJSON* Saved() {
        const std::string path = folder / "qrvplugin-newprotocol.pcf";
        EXPECT_TRUE(SaveProtocolFile(document, path));
        // The description is the second entry and is stored in the ANSI code page, so it is
        // converted before parsing. An unreadable archive yields no entries, and at(1) then throws
        // instead of reading past the end. The assignment frees the document of an earlier call
        // together with all pointers into it.
        parsed = config::ParseJson(config::AnsiToUtf8(ReadEntries(path).at(1).Bytes));
        EXPECT_NE(parsed, nullptr);
        return parsed.get();
    }
    // Each call saves and parses again, which invalidates whatever an earlier call returned.
    const cJSON* FirstDevice() { return Member(Member(Saved(), "devices"), "device"); }
    // The tags of the first device's first "tags" object.
    std::vector<const cJSON*> DeviceTags() { return Members(Member(FirstDevice(), "tags"), "tag"); }
    // Puts the category in front of the given lines. No name is added, so a test decides whether
    // Name, NameInTree or neither is present.
    TreeNode* Tag(TreeNode* parent, std::vector<std::string> lines) {
        lines.insert(lines.begin(), "Category=Tag");
        return Add(parent, std::move(lines));
    }

    config::JsonPtr parsed;
};

TEST_F(PluginDescription, ADefaultTagIsAnInt32ReadOnlyTagWithoutEditRights) {
    AddProtocolTagNode(document.Tree, Statics());
    const cJSON* root = Saved();
    // The version is a JSON number, unlike the rights and ids below, which are read as strings.
    EXPECT_EQ(cJSON_GetNumberValue(Member(root, "PLUGIN_API_VERSION")), 1);
    const cJSON* device = Member(Member(root, "devices"), "device");
    EXPECT_EQ(Text(device, "name"), "NewDevice");
    EXPECT_EQ(Text(device, "deviceid"), "NewDevice");
    EXPECT_EQ(Member(device, "properties"), nullptr);  // its Properties is empty
    const cJSON* tag = Member(Member(device, "tags"), "tag");
    EXPECT_EQ(Text(tag, "name"), "Tag1");
    for (const char* right : {"en_del", "en_copy", "en_ren", "en_move", "en_many"}) EXPECT_EQ(Text(tag, right), "false");
    const cJSON* properties = Member(tag, "properties");
    EXPECT_EQ(Keys(properties), (std::vector<std::string>{"_comment_", "_type_", "_access_"}));
    EXPECT_EQ(Text(Member(properties, "_type_"), "comboval"), "int32");
    EXPECT_EQ(Text(Member(properties, "_access_"), "inival"), "ReadOnly");
    // A tag directly in the static group has only the device above it, so its device id is filled
    // while the ids of subdevice and group are empty.
    EXPECT_EQ(Text(tag, "deviceid"), "NewDevice");
    EXPECT_EQ(Text(tag, "subdeviceid"), "");
    EXPECT_EQ(Text(tag, "groupid"), "");
    EXPECT_EQ(Member(tag, "hdaproperties"), nullptr);
}

TEST_F(PluginDescription, HistoryIsAskedPerTagWithItsDefaults) {
    // Enabling history without any further setting gives the automatic mode, recording by change
    // and a count of 4080.
    Tag(Statics(), {"Name=A", "DataType=2", "Access=2", "EditType=0", "HDAEnable=true"});
    // B does not ask for history and gets none, so the enabling of A does not carry over.
    Tag(Statics(), {"Name=B"});
    Tag(Statics(), {"Name=C", "HDAEnable=true", "HDAMode=true", "HDATypeRecord=false", "HDACountRecord=12"});
    Tag(Statics(), {"Name=D", "HDAEnable=true", "HDACountRecord=many"});
    const std::vector<const cJSON*> tags = DeviceTags();
    ASSERT_EQ(tags.size(), 4u);
    const config::JsonPtr automatic = config::ParseJson(R"({"mode":"automatic","typerecord":"bychanged","countrecords":"4080"})");
    // The last argument makes the key comparison case-sensitive; the order of members does not
    // matter to cJSON_Compare.
    EXPECT_TRUE(cJSON_Compare(Member(tags[0], "hdaproperties"), automatic.get(), true));
    EXPECT_EQ(Member(tags[1], "hdaproperties"), nullptr);
    const cJSON* manual = Member(tags[2], "hdaproperties");
    EXPECT_EQ(Text(manual, "mode"), "manual");
    EXPECT_EQ(Text(manual, "typerecord"), "allcycles");
    EXPECT_EQ(Text(manual, "countrecords"), "12");
    // Mode and record type carry over; a count that is no number gives 4080.
    EXPECT_EQ(Text(Member(tags[3], "hdaproperties"), "mode"), "manual");
    EXPECT_EQ(Text(Member(tags[3], "hdaproperties"), "countrecords"), "4080");
}

TEST_F(PluginDescription, NumbersCarryFromTagToTagButNameAndCommentDoNot) {
    Tag(Statics(), {"Name=A", "Help=Давление", "DataType=8", "Access=1", "EditType=15", "TagID=T1"});
    // B has only a tree name and none of the numbers. Type, access and edit rights therefore come
    // from A, whereas the name, the description and the tag id are empty.
    Tag(Statics(), {"NameInTree=B"});
    // C overrides one number, the access, and so becomes WriteOnly, while the type is still the
    // float that A set two tags earlier.
    Tag(Statics(), {"Name=C", "Help=", "Access=4"});
    const std::vector<const cJSON*> tags = DeviceTags();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(Text(tags[0], "description"), "Давление");
    EXPECT_EQ(Text(Member(Member(tags[0], "properties"), "_comment_"), "inival"), "Давление");
    EXPECT_EQ(Text(tags[0], "tagid"), "T1");
    EXPECT_EQ(Text(tags[1], "name"), "");
    EXPECT_EQ(Text(tags[1], "description"), "");
    EXPECT_EQ(Text(Member(Member(tags[1], "properties"), "_comment_"), "inival"), "");
    EXPECT_EQ(Text(tags[1], "tagid"), "");
    // EditType 15 on A has the low four bits set, and B inherits the right to move from it.
    EXPECT_EQ(Text(tags[1], "en_move"), "true");
    EXPECT_EQ(Text(Member(Member(tags[1], "properties"), "_type_"), "comboval"), "float");
    EXPECT_EQ(Text(Member(Member(tags[1], "properties"), "_access_"), "comboval"), "ReadWrite");
    EXPECT_EQ(Text(Member(Member(tags[2], "properties"), "_access_"), "comboval"), "WriteOnly");
    EXPECT_EQ(Text(Member(Member(tags[2], "properties"), "_type_"), "comboval"), "float");
}

TEST_F(PluginDescription, ADeviceForTheEditorOnlyIsLeftOut) {
    // The first device is excluded, so the single entry left must be the second one, with the name
    // given by the factory and the DeviceID set here.
    Device()->Properties().SetValue("NoEnableInRuntime", "true");
    AddProtocolDeviceNode(document.Tree, Protocol(), document.Services)->Properties().SetValue("DeviceID", "D2");
    const std::vector<const cJSON*> devices = Members(Member(Saved(), "devices"), "device");
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(Text(devices[0], "name"), "Device1");
    EXPECT_EQ(Text(devices[0], "deviceid"), "D2");
}

TEST_F(PluginDescription, ManyInstancesAddTheManyRight) {
    // EditType is read bit by bit: 1 grants deletion and leaves copy, rename and move off. The
    // right to many comes from enMany instead, which is 2 here.
    TreeNode* group = Add(Statics(), {"Category=Group", "Name=G", "EditType=1", "enMany=2", "GroupID=G1"});
    Tag(group, {"Name=T", "TagID=T7"});
    // An EditType that is no number grants no right and does not take over the 1 of group G. The
    // save still succeeds, in contrast to a tag's unreadable DataType, which leaves the whole
    // description empty.
    Add(Statics(), {"Category=Group", "Name=H", "EditType=oops"});
    const std::vector<const cJSON*> groups = Members(Member(FirstDevice(), "groups"), "group");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(Text(groups[0], "en_del"), "true");
    EXPECT_EQ(Text(groups[0], "en_many"), "true");
    for (const char* right : {"en_copy", "en_ren", "en_move"}) EXPECT_EQ(Text(groups[0], right), "false");
    // A group's id is not written on the group itself; it shows up as the groupid of the tags in
    // it.
    EXPECT_EQ(Member(groups[0], "groupid"), nullptr);
    const cJSON* tag = Member(Member(groups[0], "tags"), "tag");
    EXPECT_EQ(Text(tag, "groupid"), "G1");
    EXPECT_EQ(Text(tag, "tagid"), "T7");
    EXPECT_EQ(Text(groups[1], "en_del"), "false");
}

TEST_F(PluginDescription, SubDevicesCarryTheIdsOfWhatHoldsThem) {
    TreeNode* sub = Add(Statics(), {"Category=SubDevice", "Name=S", "SubDeviceID=S1", "EditType=2"});
    // The subdevice starts with another subdevice, followed by a group, and both kinds are
    // written, each under its own member.
    TreeNode* inner = Add(sub, {"Category=SubDevice", "Name=S2", "SubDeviceID=S2"});
    TreeNode* group = Add(sub, {"Category=Group", "Name=G", "GroupID=G1"});
    Tag(group, {"Name=T"});
    Tag(inner, {"Name=U"});
    const cJSON* subdevice = Member(Member(FirstDevice(), "subdevices"), "subdevice");
    EXPECT_EQ(Text(subdevice, "deviceid"), "NewDevice");
    EXPECT_EQ(Text(subdevice, "subdeviceid"), "S1");
    EXPECT_EQ(Text(subdevice, "en_copy"), "true");
    const cJSON* tag = Member(Member(Member(Member(subdevice, "groups"), "group"), "tags"), "tag");
    EXPECT_EQ(Text(tag, "deviceid"), "NewDevice");
    EXPECT_EQ(Text(tag, "subdeviceid"), "S1");
    EXPECT_EQ(Text(tag, "groupid"), "G1");
    const cJSON* nested = Member(Member(subdevice, "subdevices"), "subdevice");
    // For a nested subdevice the holding subdevice takes the place of the device. S2 and its tag U
    // therefore carry S1 as device id, while the group tag T directly in S1 still carries
    // NewDevice.
    EXPECT_EQ(Text(nested, "deviceid"), "S1");
    EXPECT_EQ(Text(Member(Member(nested, "tags"), "tag"), "deviceid"), "S1");
}

TEST_F(PluginDescription, AFirstTagTakesTheRestOfItsSiblingsAsTags) {
    // The kind of the first child decides here. Since it is a tag, the group after it is written
    // as a second entry of "tags" and no "groups" member appears.
    Tag(Statics(), {"Name=T"});
    Add(Statics(), {"Category=Group", "Name=G"});
    const cJSON* device = FirstDevice();
    EXPECT_EQ(Member(device, "groups"), nullptr);
    const std::vector<const cJSON*> tags = Members(Member(device, "tags"), "tag");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(Text(tags[1], "name"), "G");
}

TEST_F(PluginDescription, DynamicTagsAreSingleTagsWithoutIds) {
    // DataType works as a set of bits: 32703 has 14 bits set, and 14 type names come out as one
    // list. TagID is given to show that it is dropped for dynamic tags.
    Add(Dynamics(), {"Category=DynamicTag", "Name=D", "DataType=32703", "Access=7", "EditType=15", "TagID=X"});
    const cJSON* device = FirstDevice();
    const cJSON* tag = Member(Member(device, "singletags"), "tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(Text(tag, "name"), "D");
    EXPECT_EQ(Member(tag, "tagid"), nullptr);
    EXPECT_EQ(Member(tag, "deviceid"), nullptr);
    EXPECT_EQ(Text(Member(Member(tag, "properties"), "_type_"), "comboval"),
              "int32,uint32,float,double,string,bool,int64,uint64,byte,sbyte,int16,uint16,datetime,bytestring");
}

TEST_F(PluginDescription, ADynamicGroupNotStartingWithADynamicTagAddsNothing) {
    // A plain Tag as the first child of the dynamic group is enough to suppress the "singletags"
    // member altogether.
    Tag(Dynamics(), {"Name=T"});
    EXPECT_EQ(Member(FirstDevice(), "singletags"), nullptr);
}

TEST_F(PluginDescription, ExtraPropertiesAreCopiedBehindTheBaseOnes) {
    const std::string speed = R"({"type":"int32","inival":"9600","minval":"0","maxval":"115200",)"
                              R"("comboval":"0","description":"Скорость","visible":"true"})";
    // The wrapping key is written "Properties" here and "properties" on the tag below; both
    // spellings must be understood.
    Device()->Properties().SetValue("Properties", R"({"Properties":{"Address":{"type":"string"}}})");
    Tag(Statics(), {"Name=T", "Properties={\"properties\":{\"Speed\":" + speed + ",\"Parity\":{\"type\":\"combo\"}}}"});
    // Text that does not parse adds nothing, and the tag keeps its three base properties.
    Tag(Statics(), {"Name=U", "Properties=not json"});
    const cJSON* device = FirstDevice();
    // The device has to be checked before DeviceTags is called, because that call saves again and
    // frees the document this pointer belongs to.
    EXPECT_EQ(Keys(Member(device, "properties")), std::vector<std::string>{"Address"});
    const std::vector<const cJSON*> tags = DeviceTags();
    const cJSON* properties = Member(tags[0], "properties");
    EXPECT_EQ(Keys(properties), (std::vector<std::string>{"_comment_", "_type_", "_access_", "Speed", "Parity"}));
    EXPECT_EQ(Text(Member(properties, "Speed"), "description"), "Скорость");
    EXPECT_EQ(Keys(Member(tags[1], "properties")), (std::vector<std::string>{"_comment_", "_type_", "_access_"}));
}

}  // namespace
}  // namespace qrv::drivercraft::testing
