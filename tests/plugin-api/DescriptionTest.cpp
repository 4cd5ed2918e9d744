// Plug-in description builders, compared with golden texts.
#include <gtest/gtest.h>

#include <cstring>

#include "NumberTextCases.h"

using namespace qrvtest;

namespace {

// The "properties" setting of a tag node, as text.
std::string Setting(qrv_Object* tag, const char* key) {
    // Looks up "properties" and then the key, and prints that one setting, so a test can compare
    // it without spelling out the whole tag.
    return Print(qrv_getObjectItem(qrv_getObjectItem(tag, "properties"), key));
}

// Builds the expected text of a "combo" setting, in which only the initial value and the choices
// vary. Both are pasted in unescaped, so they must not contain quotes or backslashes.
std::string Choice(const char* initial, const char* choices) {
    return std::string(R"({"type":"combo","inival":")") + initial + R"(","minval":"0","maxval":"0","comboval":")" +
           choices + R"(","description":"","visible":"true","visibleintable":"false"})";
}

}  // namespace

// The version is the first member of a new root, and devices are added after it, as the longer
// text in the next test shows.
TEST(Description, RootHoldsTheApiVersion) {
    Json root(qrv_createDeviceProperties());
    EXPECT_EQ(Print(root.get()), R"({"PLUGIN_API_VERSION":1})");
}

TEST(Description, DevicesSubdevicesAndGroups) {
    Json root(qrv_createDeviceProperties());
    qrv_Object* device = qrv_addDevice(qrv_addDevices(root.get()), "Meter", "Energy meter");
    // The second argument is a set of flags, one bit per edit right: 1 en_del, 2 en_copy, 4
    // en_ren, 8 en_move, 16 en_many. Here 1 | 4 turns on deleting and renaming only, and the 31
    // used for the group below turns on all five.
    qrv_addSubDevice(qrv_addSubDevices(device), 1 | 4, "Channel", "Input channel");
    qrv_Object* groups = qrv_addGroups(device);
    // Unlike "subdevices", the "groups" member is reused: a second call returns the same object,
    // so the printed text holds it once.
    EXPECT_EQ(qrv_addGroups(device), groups);
    // A null description is stored as an empty string, so the member is still present in the text.
    qrv_addGroup(groups, 31, "Inputs", nullptr);
    qrv_addSingleTags(device);
    qrv_addTags(device);
    EXPECT_EQ(Print(root.get()),
              R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"Meter","description":"Energy meter",)"
              R"("subdevices":{"subdevice":{"name":"Channel","description":"Input channel","en_del":"true",)"
              R"("en_copy":"false","en_ren":"true","en_move":"false","en_many":"false"}},)"
              R"("groups":{"group":{"name":"Inputs","description":"","en_del":"true","en_copy":"true",)"
              R"("en_ren":"true","en_move":"true","en_many":"true"}},"singletags":{},"tags":{}}}})");
    // A second call adds a second "subdevices" member.
    qrv_addSubDevices(device);
    // The seven members are name, description, two of "subdevices", groups, singletags and tags. A
    // plain JSON map would have merged the two of the same name.
    EXPECT_EQ(qrv_getArraySize(device), 7);
}

TEST(Description, AnyTagWithChosenTypesAndAccess) {
    Json tags(qrv_CreateObject());
    // Three masks follow one another: edit rights 2 | 8 (copy and move), types 2 | 1 (int32 and
    // bool) and access 1 (ReadWrite). The first choice in each resulting list also becomes the
    // initial value.
    qrv_Object* tag = qrv_addAnyTag(tags.get(), "Value", 2 | 8, 2 | 1, 1, "Measured value");
    qrv_addTagHDA(tag, false, true, 100);
    // The first flag selects manual over automatic and the second bychanged over allcycles. This
    // second call writes into the object made by the first without replacing anything, so the
    // three names appear twice in the text.
    qrv_Object* hda = qrv_addTagHDA(tag, true, false, -1);
    EXPECT_EQ(Print(tags.get()),
              R"({"tag":{"name":"Value","description":"Measured value","en_del":"false","en_copy":"true",)"
              R"("en_ren":"false","en_move":"true","en_many":"false","properties":{)"
              R"("_comment_":{"type":"string","inival":"Measured value","minval":"0","maxval":"0","comboval":"0",)"
              R"("description":"","visible":"true","visibleintable":"false"},)"
              R"("_type_":{"type":"combo","inival":"int32","minval":"0","maxval":"0","comboval":"int32,bool",)"
              R"("description":"","visible":"true","visibleintable":"false"},)"
              R"("_access_":{"type":"combo","inival":"ReadWrite","minval":"0","maxval":"0","comboval":"ReadWrite",)"
              R"("description":"","visible":"true","visibleintable":"false"}},)"
              R"("hdaproperties":{"mode":"automatic","typerecord":"bychanged","countrecords":"100",)"
              R"("mode":"manual","typerecord":"allcycles","countrecords":"-1"}}})");
    // Readers find the first set of the reused "hdaproperties".
    EXPECT_STREQ(qrv_getValueItem(qrv_getObjectItem(hda, "mode")), "automatic");
}

// Shows how the type and access masks turn into lists of choices. The order of names is fixed and
// does not follow the size of the bits: bool is bit 1 and int32 is bit 2, yet int32 stands first.
TEST(Description, ChoiceListsFollowTheBitOrder) {
    Json tags(qrv_CreateObject());
    // Zero masks mean no restriction, so every type and access is offered.
    qrv_Object* all = qrv_addAnyTag(tags.get(), "A", 0, 0, 0, "");
    EXPECT_EQ(Setting(all, "_type_"),
              Choice("int32", "int32,uint32,float,double,string,bool,int64,uint64,byte,sbyte,int16,uint16,"
                              "datetime,bytestring"));
    EXPECT_EQ(Setting(all, "_access_"), Choice("ReadWrite", "ReadWrite,ReadOnly,WriteOnly"));
    // With all bits given, the types match the zero mask, but the access list starts with ReadOnly
    // instead of ReadWrite, which changes the initial value as well. Fifteen type bits give
    // fourteen names, so one bit has no name and is skipped.
    qrv_Object* every = qrv_addAnyTag(tags.get(), "B", 0, 0x7FFF, 7, "");
    EXPECT_EQ(Setting(every, "_type_"),
              Choice("int32", "int32,uint32,float,double,string,bool,int64,uint64,byte,sbyte,int16,uint16,"
                              "datetime,bytestring"));
    EXPECT_EQ(Setting(every, "_access_"), Choice("ReadOnly", "ReadOnly,ReadWrite,WriteOnly"));
    // Three type bits produce two names, since one of 4096 and 64 stands for no type. With bool as
    // the lowest name left, it becomes the initial value.
    qrv_Object* some = qrv_addAnyTag(tags.get(), "C", 0, 4096 | 64 | 1, 4, "");
    EXPECT_EQ(Setting(some, "_type_"), Choice("bool", "bool,bytestring"));
    EXPECT_EQ(Setting(some, "_access_"), Choice("WriteOnly", "WriteOnly"));
}

TEST(Description, TypedTagsFixTheirType) {
    using Builder = qrv_Object* (*)(qrv_Object*, const char*, OpcQX_Int32, OpcQX_Int32, const char*);
    // The builders share one signature, so a table can drive them all; the text beside each is the
    // type it must fix, and the loop uses it as the tag's name too.
    const std::pair<Builder, const char*> builders[] = {
        {qrv_addBooleanTag, "bool"},   {qrv_addSByteTag, "sbyte"},   {qrv_addByteTag, "byte"},
        {qrv_addIntegerTag, "int32"},  {qrv_addUIntegerTag, "uint32"}, {qrv_addInt64Tag, "int64"},
        {qrv_addUInt64Tag, "uint64"},  {qrv_addFloatTag, "float"},   {qrv_addDoubleTag, "double"},
        {qrv_addStringTag, "string"},  {qrv_addDateTimeTag, "datetime"},
    };
    Json tags(qrv_CreateObject());
    for (const auto& [build, type] : builders) {
        // Flag 16 sets en_many, and access 2 | 4 offers ReadOnly and WriteOnly with ReadOnly as
        // the initial value.
        qrv_Object* tag = build(tags.get(), type, 16, 2 | 4, "typed");
        ASSERT_NE(tag, nullptr) << type;
        EXPECT_STREQ(qrv_getValueItem(qrv_getObjectItem(tag, "name")), type);
        EXPECT_STREQ(qrv_getValueItem(qrv_getObjectItem(tag, "en_many")), "true");
        // The list holds a single entry, so whoever edits the tag has no other type to choose.
        EXPECT_EQ(Setting(tag, "_type_"), Choice(type, type));
        EXPECT_EQ(Setting(tag, "_access_"), Choice("ReadOnly", "ReadOnly,WriteOnly"));
        EXPECT_EQ(build(nullptr, type, 0, 0, ""), nullptr);
    }
    // The tags all carry the member name "tag" and still add up to 11, so none replaces another.
    // The calls with a null parent added nothing.
    EXPECT_EQ(qrv_getArraySize(tags.get()), 11);
}

TEST(Description, PlainTagHasNoEditFlags) {
    Json tags(qrv_CreateObject());
    // Takes type and access as ready text instead of masks, and writes no en_ members at all.
    qrv_addTag(tags.get(), "T", "float", "ReadOnly", "D");
    EXPECT_EQ(Print(tags.get()),
              R"({"tag":{"name":"T","description":"D","properties":{)"
              R"("_comment_":{"type":"string","inival":"D","minval":"0","maxval":"0","comboval":"0",)"
              R"("description":"","visible":"true","visibleintable":"false"},)"
              R"("_type_":{"type":"combo","inival":"float","minval":"0","maxval":"0","comboval":"float",)"
              R"("description":"","visible":"true","visibleintable":"false"},)"
              R"("_access_":{"type":"combo","inival":"ReadOnly","minval":"0","maxval":"0","comboval":"ReadOnly",)"
              R"("description":"","visible":"true","visibleintable":"false"}}}})");
}

TEST(Description, SettingsOfEveryPropertyBuilder) { EXPECT_EQ(TypedPropertiesText(), kTypedPropertiesGolden); }

TEST(Description, PropertiesMemberIsReused) {
    Json device(qrv_CreateObject());
    qrv_Object* properties = qrv_addProperties(device.get());
    // Compares the pointers: the second call must hand back the same object, or properties added
    // through the two results would end up in different places.
    EXPECT_EQ(qrv_addProperties(device.get()), properties);
    qrv_addIntegerProperty(properties, 1, "A", "", 1, 0, 2);
    EXPECT_EQ(qrv_getArraySize(device.get()), 1);
    // A search backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The details of the setting are left out of the check.
    EXPECT_EQ(Print(device.get()).rfind(R"({"properties":{"A":)", 0), 0u);
    // A null parent gives a null result instead of a crash, so calls can be chained without a test
    // after each step.
    EXPECT_EQ(qrv_addProperties(nullptr), nullptr);
    EXPECT_EQ(qrv_addTagHDA(nullptr, true, true, 1), nullptr);
    EXPECT_EQ(qrv_addDevices(nullptr), nullptr);
}

// These two functions may be called but report null and leave the node untouched, which the empty
// object at the end confirms.
TEST(Description, UnsupportedBuildersDoNothing) {
    Json node(qrv_CreateObject());
    EXPECT_EQ(qrv_addBase64Property(node.get(), 1, "key", "description", "aGVsbG8="), nullptr);
    EXPECT_EQ(qrv_addTagWithCase(node.get(), "name", 3), nullptr);
    EXPECT_EQ(Print(node.get()), "{}");
}
