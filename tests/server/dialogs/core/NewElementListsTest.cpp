#include "dialogs/core/NewElementLists.h"

#include <gtest/gtest.h>

#include "config/JsonDocument.h"
#include "config/ScriptTextCodec.h"
#include "dialogs/core/PluginPropertyEditing.h"

namespace {

using namespace qrv::dialogs;
using qrv::config::TPropertyList;

TEST(NewElementLists, GroupsTakeTheDeviceKeysOfADeviceOrGroup) {
    const TPropertyList device({"Category=Device", "TypeDevice=PLUGIN", "SubTypeDevice=P", "NameDevice=D"});
    TPropertyList list;
    FillNewGroupProperties(list, "G", &device);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"Category=Group", "NameInTree=G", "Comment=G", "Level=0",
                                                       "Enabled=true", "Invisible=false", "Owner=PLUGIN",
                                                       "TypeDevice=PLUGIN", "SubTypeDevice=P", "NameDevice=D",
                                                       "en_del=true", "en_copy=true", "en_ren=true", "en_move=true"}));
    const TPropertyList bus({"Category=Bus", "TypeDevice=PLUGIN"});
    for (const TPropertyList* other : {&bus, static_cast<const TPropertyList*>(nullptr)}) {
        TPropertyList plain;
        FillNewGroupProperties(plain, "G", other);
        EXPECT_EQ(plain.Value("Owner"), "PROGRAM");
        EXPECT_EQ(plain.Value("NameDevice"), "PROGRAM");
    }
}

TEST(NewElementLists, SubDevices) {
    TPropertyList list;
    FillNewSubDeviceProperties(list, "S");
    ASSERT_EQ(list.Count(), 14u);
    EXPECT_EQ(list.Line(0), "Category=SubDevice");
    EXPECT_EQ(list.Value("TReadingInterval"), "мс");
    EXPECT_EQ(qrv::config::DecodeScriptText(list.Value("SourceCodeScript")).substr(0, 31),
              "-- initialize\r\n function OnInit");
    EXPECT_EQ(list.Line(13), "RZ01=false");
}

TEST(NewElementLists, PluginTagsAndTheirHistory) {
    struct Case {
        std::string hda;
        std::vector<std::string> expected;  // IsHDA, HDACountRecords, HDASaveAutomatic, HDASaveIfChange
    } cases[] = {
        {"", {"false", "1000", "false", "false"}},
        {R"(,"hdaproperties":{"mode":"automatic","typerecord":"bychanged","countrecords":"5000"})",
         {"true", "4080", "true", "true"}},
        {R"(,"hdaproperties":{"mode":"Automatic","countrecords":"12.9"})", {"true", "12", "false", "false"}},
        {R"(,"hdaproperties":{"countrecords":"0"})", {"true", "1000", "false", "false"}},
        {R"(,"hdaproperties":{"countrecords":"x"})", {"true", "1000", "false", "false"}},
    };
    for (const auto& c : cases) {
        auto entry = qrv::config::ParseJson(R"({"name":"T1","properties":{"_type_":{"inival":"int32"}})" + c.hda + "}");
        ASSERT_TRUE(entry);
        TPropertyList list;
        FillNewPluginTagProperties(list, "Dev", entry.get(), "note", true, false, true, false);
        ASSERT_EQ(list.Count(), 30u) << c.hda;
        EXPECT_EQ(list.Value("NameInTree"), "T1");
        EXPECT_EQ(list.Value("Type"), "int32");
        EXPECT_EQ(list.Value("Access"), "ReadWrite");
        EXPECT_EQ(list.Value("Comment"), "note");
        EXPECT_EQ((std::vector<std::string>{list.Value("IsHDA"), list.Value("HDACountRecords"),
                                            list.Value("HDASaveAutomatic"), list.Value("HDASaveIfChange")}),
                  c.expected)
            << c.hda;
        EXPECT_EQ(list.Value("en_copy"), "false");
        EXPECT_EQ(list.Line(29), "IEC104_Write=false");
        auto plugin = qrv::config::ParseJson(list.Value("PluginProperties"));
        ASSERT_TRUE(plugin);
        EXPECT_TRUE(cJSON_GetObjectItem(cJSON_GetObjectItem(plugin.get(), "tag"), "properties"));
    }
}

std::string Def(const std::string& type, const std::string& inival) {
    return R"({"type":")" + type + R"(","inival":")" + inival +
           R"(","minval":"0","maxval":"0","comboval":"0","description":"d","visible":"true","visibleintable":"true"})";
}

TEST(PluginPropertyEditing, ValuesByType) {
    struct Case {
        std::string type, old, value;
        bool changed;
        std::string inival;
    } cases[] = {
        {"string", "abc", "ABC", false, "abc"}, {"string", "abc", "abd", true, "abd"},
        {"int32", "5", "5", true, "5"},         {"bool", "1", "true", false, "1"},
        {"bool", "1", "yes", true, "0"},        {"bool", "0", "true", true, "1"},
        {"combo", "a", "b", true, "b"},         {"unknown", "a", "b", false, "a"},
    };
    for (const auto& c : cases) {
        const std::string text = R"({"tag":{"properties":{"P":)" + Def(c.type, c.old) + "}}}";
        const std::string result = SetPluginPropertyValue(text, "P", c.value);
        EXPECT_EQ(result != text, c.changed) << c.type << " " << c.value;
        auto json = qrv::config::ParseJson(result);
        ASSERT_TRUE(json);
        const cJSON* p = cJSON_GetObjectItem(cJSON_GetObjectItem(json->child, "properties"), "P");
        EXPECT_EQ(qrv::config::JsonStringValue(cJSON_GetObjectItem(p, "inival")), c.inival) << c.type;
    }
    const std::string text = R"({"tag":{"properties":{"P":)" + Def("string", "a") + "}}}";
    EXPECT_EQ(SetPluginPropertyValue(text, "p", "b"), text);
    EXPECT_EQ(SetPluginPropertyValue("not json", "P", "b"), "not json");
}

TEST(PluginPropertyEditing, TypeAndAccessOfMemberObjects) {
    TPropertyList list({"Type=float", "PluginProperties={\"a\":{\"name\":\"_type_\",\"type\":\"COMBO\",\"inival\":"
                                      "\"int16\"},\"b\":{\"name\":\"_access_\",\"type\":\"combo\",\"inival\":\"ReadOnly\"}}"});
    ApplyPluginTypeAccess(list);
    EXPECT_EQ(list.Value("Type"), "int16");
    EXPECT_EQ(list.Value("Access"), "ReadOnly");
    TPropertyList wrapped({"Type=float", "PluginProperties={\"tag\":{\"name\":\"T\",\"properties\":{}}}"});
    ApplyPluginTypeAccess(wrapped);
    EXPECT_EQ(wrapped.Value("Type"), "float");
}

}  // namespace
