// Changing a property's initial value in a PluginProperties text, and the
// type and access taken from one.
#include "dialogs/core/PluginPropertyEditing.h"

#include <gtest/gtest.h>

#include "config/JsonDocument.h"
#include "server/dialogs/FakeDialogHost.h"

namespace qrv::dialogs::testing {
namespace {

// Builds a tag definition holding two properties, of which the tests edit p. The value key of p is
// spelled IniVal while that of other is inival, so an edit has to find the key whatever its case.
// Both arguments are pasted into the JSON unescaped and must not hold quotes or backslashes.
std::string Tag(const std::string& type, const std::string& inival) {
    return R"({"tag":{"name":"T","properties":{"other":{"type":"string","inival":"o","minval":"0","maxval":"0","comboval":"0","description":"d"},
      "p":{"type":")" + type + R"(","IniVal":")" + inival + R"(","minval":"0","maxval":"0","comboval":"0","description":"d"}}}})";
}

// Reports shown as the window would show them.
config::PluginPropertyErrorReport Shown(TFakeDialogHost& host) {
    return [&host](std::string_view literal) { host.ShowServerMessage(host.TranslateText(literal)); };
}

// Takes the first member of the root whatever its name, then reads the value of p.
// cJSON_GetObjectItem ignores case, so IniVal is found as well. The text must parse, since root is
// used unchecked; a p without the key gives a marker that no case expects.
std::string Inival(const std::string& text) {
    const config::JsonPtr root = config::ParseJson(text);
    const cJSON* p = cJSON_GetObjectItem(cJSON_GetObjectItem(root->child, "properties"), "p");
    const cJSON* inival = cJSON_GetObjectItem(p, "inival");
    return inival ? config::JsonStringValue(inival) : "<no inival>";
}

TEST(PluginPropertyText, ValuesChangeByTheRulesOfTheirType) {
    struct Case {
        std::string type;
        std::string old;
        std::string value;
        bool changed;
        std::string inival;
    };
    // Changed means that the text was rewritten, not that the value differs: int32 from 5 to 5
    // counts as changed. The string and combo types compare without regard to case, so abc to ABC
    // keeps abc. For bool, 1 and true are equal, yes reads as false and is stored as 0, and the
    // old x already counts as false. A password is left alone.
    const std::vector<Case> cases = {
        {"string", "abc", "ABC", false, "abc"},
        {"string", "abc", "abd", true, "abd"},
        {"COMBO", "abc", "abd", true, "abd"},
        {"COMBO", "abc", "ABC", false, "abc"},
        {"combodata", "x", "X", false, "x"},
        {"int32", "5", "5", true, "5"},
        {"double", "1.5", "2", true, "2"},
        {"bool", "1", "true", false, "1"},
        {"bool", "1", "yes", true, "0"},
        {"bool", "0", "true", true, "1"},
        {"bool", "x", "false", false, "x"},
        {"password", "a", "b", false, "a"},
    };
    TFakeDialogHost host;
    for (const Case& c : cases) {
        const std::string text = Tag(c.type, c.old);
        const std::string result = SetPluginPropertyValue(text, "p", c.value, Shown(host));
        EXPECT_EQ(result != text, c.changed) << c.type << " " << c.old << " -> " << c.value;
        EXPECT_EQ(Inival(result), c.inival) << c.type << " " << c.old << " -> " << c.value;
        // A rewritten text must already be in the layout PrintJson gives, so parsing and printing
        // it once more yields the same characters.
        if (c.changed) {
            EXPECT_EQ(result, config::PrintJson(config::ParseJson(result).get()).value());
        }
    }
    EXPECT_TRUE(host.serverMessages.empty());
}

TEST(PluginPropertyText, TextsWithoutTheExactPropertyComeBackUnchanged) {
    TFakeDialogHost host;
    // The first text does hold p, and b differs from its value a, so only the exact match of the
    // name, P against p, keeps it unchanged. The others have no JSON, no properties or no tag.
    for (const std::string& text : {Tag("string", "a"), std::string("no json"), std::string(R"({"tag":{"name":"T"}})"),
                                    std::string("{}")}) {
        EXPECT_EQ(SetPluginPropertyValue(text, "P", "b", Shown(host)), text);
        EXPECT_EQ(SetPluginPropertyValue(text, "missing", "b", Shown(host)), text);
    }
}

TEST(PluginPropertyText, AnUnreadableDefinitionIsReportedAndTheWalkGoesOn) {
    TFakeDialogHost host;
    // The faulty property stands before p, so p can become 7 only if the walk continues past it.
    // One fault gives exactly one message.
    const std::string text =
        R"({"tag":{"properties":{"bad":{"inival":"1"},"p":{"type":"int32","inival":"1","minval":"0","maxval":"9","comboval":"0","description":"d"}}}})";
    const std::string result = SetPluginPropertyValue(text, "p", "7", Shown(host));
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[В свойствах устройства обнаружена ошибка]"});
    const config::JsonPtr root = config::ParseJson(result);
    const cJSON* p = cJSON_GetObjectItem(cJSON_GetObjectItem(root->child, "properties"), "p");
    EXPECT_EQ(config::JsonStringValue(cJSON_GetObjectItem(p, "inival")), "7");
}

TEST(PluginPropertyText, TypeAndAccessComeFromComboMembersNamedByTheirFirstMember) {
    // The keys a and b play no part; the value of the first member names the target, in any case.
    // Members c, d and e must be passed over: c is not a combo, the first member of d is a number,
    // and e is no object.
    config::TPropertyList list(
        {"Type=float", "Access=ReadWrite",
         R"(PluginProperties={"a":{"name":"_TYPE_","type":"combo","inival":"int32"},)"
         R"("b":{"name":"_access_","type":"Combo","inival":"ReadOnly"},"c":{"name":"_type_","type":"string","inival":"x"},)"
         R"("d":{"n":5,"type":"combo","inival":"y"},"e":"plain"})"});
    ApplyPluginTypeAccess(list);
    EXPECT_EQ(list.Value("Type"), "int32");
    EXPECT_EQ(list.Value("Access"), "ReadOnly");
    config::TPropertyList tag({"Type=float", "Access=ReadWrite",
                               R"(PluginProperties={"tag":{"name":"T","properties":{"_type_":{"type":"combo","inival":"int32"}}}})"});
    // Copied before the call so that the whole list can be compared. Here _type_ is a key inside a
    // tag wrapper and not the value of a first member, so nothing is taken from it.
    const config::TPropertyList before = tag;
    ApplyPluginTypeAccess(tag);
    EXPECT_EQ(tag, before);
}

}  // namespace
}  // namespace qrv::dialogs::testing
