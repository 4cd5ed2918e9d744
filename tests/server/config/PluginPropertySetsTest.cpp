/*
 * Looks up and replaces property values in the JSON text of a plugin's set, which comes in two
 * shapes: wrapped in one outer member, or bare with "properties" at the top. Lookups compare names
 * without their {#...#} prefix and work on the wrapped shape, while replacement wants the full
 * stored name. Tests of replacement print the changed set and compare it with an expected one, so
 * order and neighbouring members are checked as well.
 */
#include "config/PluginPropertySets.h"

#include <gtest/gtest.h>

#include "config/JsonDocument.h"

namespace qrv::config {
namespace {

std::string Property(const std::string& name, const std::string& type, const std::string& inival) {
    // The bounds 0 and 9 do not limit what a lookup answers: Speed comes back as "9600".
    return "\"" + name + R"(":{"type":")" + type + R"(","inival":")" + inival +
           R"(","minval":"0","maxval":"9","comboval":"","description":"d"})";
}

// A device set: its description wrapped in one member named after it.
const std::string kWrapped =
    R"({"Dev":{"name":"Dev","description":"x","properties":{)" +
    Property("{#sff:exportutil:getlist#}Port", "string", "COM1") + "," +
    Property("Speed", "int32", "9600") + "," + Property("Rate", "double", "2,5") + "," +
    Property("Empty", "string", "") + "," + Property("Speed", "int32", "1") + "," +
    Property("Odd", "int32", "abc") + "}}}";

// A subdevice set: the description itself.
const std::string kBare = R"({"name":"Sub","properties":{)" + Property("Port", "string", "COM1") +
                          "}}";

class PluginPropertySetsTest : public ::testing::Test {
protected:
    PluginPropertyErrorReport Report() {
        return [this](std::string_view literal) { reported.emplace_back(literal); };
    }
    std::vector<std::string> reported;
};

TEST_F(PluginPropertySetsTest, BareNames) {
    // The name is cut behind "#}" if it holds both marks, in whichever order: "a#}b{#c" becomes
    // "b{#c". With one of the marks missing it stays whole, and "{#x#}" leaves an empty name.
    const std::pair<std::string, std::string> cases[] = {
        {"{#sff:exportutil:getlist#}Port", "Port"},
        {"Port", "Port"},
        {"{#x#}", ""},
        {"a#}b{#c", "b{#c"},
        {"{#open", "{#open"},
        {"a#}b", "a#}b"},
    };
    for (const auto& [name, bare] : cases) EXPECT_EQ(BarePluginPropertyName(name), bare) << name;
}

TEST_F(PluginPropertySetsTest, LookupsByBareName) {
    struct Case {
        std::string set, name;
        std::optional<std::string> value;
    };
    // The first of the two Speed properties wins, and case matters. Values pass through the
    // definition reader, which turns "2,5" into "2.5" and "abc" into "0" for numeric types. Text
    // that is no JSON, or a set without wrapped properties, finds nothing and reports nothing.
    const Case cases[] = {
        {kWrapped, "Port", "COM1"},
        {kWrapped, "{#sff:exportutil:getlist#}Port", std::nullopt},
        {kWrapped, "Speed", "9600"},
        {kWrapped, "speed", std::nullopt},
        {kWrapped, "Rate", "2.5"},
        {kWrapped, "Odd", "0"},
        {kWrapped, "Empty", ""},
        {kWrapped, "Missing", std::nullopt},
        {kBare, "Port", std::nullopt},
        {"no json", "Port", std::nullopt},
        {"", "Port", std::nullopt},
        {"{}", "Port", std::nullopt},
        {R"({"Dev":"text"})", "Port", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.set.substr(0, 20));
        EXPECT_EQ(FindPluginPropertyValue(c.set, c.name, Report()), c.value);
        // Find tells an empty value from a missing property; Get answers an empty string for both.
        EXPECT_EQ(GetPluginPropertyValue(c.set, c.name, Report()), c.value.value_or(""));
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(PluginPropertySetsTest, ABadDefinitionOnTheWayIsReportedByBothReaders) {
    const std::string set =
        R"({"Dev":{"properties":{"Bad":{"type":"int32"},)" + Property("Port", "string", "A") + "}}}";
    EXPECT_EQ(GetPluginPropertyValue(set, "Port", Report()), "A");
    // Bad is read once with each of the two definition readers, which makes two messages, and the
    // search then goes on to Port.
    EXPECT_EQ(reported.size(), 2u);
    reported.clear();
    EXPECT_EQ(FindPluginPropertyValue(set, "Bad", Report()), "0");
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(PluginPropertySetsTest, BothShapesHaveTheirProperties) {
    const JsonPtr wrapped = ParseJson(kWrapped);
    const JsonPtr bare = ParseJson(kBare);
    ASSERT_NE(FindPluginProperties(wrapped.get()), nullptr);
    // Both functions answer the same node of the parsed set, not a copy.
    EXPECT_EQ(FindPluginProperties(wrapped.get()), WrappedPluginProperties(wrapped.get()));
    ASSERT_NE(FindPluginProperties(bare.get()), nullptr);
    EXPECT_STREQ(FindPluginProperties(bare.get())->child->string, "Port");
    EXPECT_EQ(WrappedPluginProperties(bare.get()), nullptr);
    EXPECT_EQ(FindPluginProperties(nullptr), nullptr);
}

std::string Print(const JsonPtr& set) { return PrintJson(set.get()).value_or("<none>"); }

TEST_F(PluginPropertySetsTest, ReplacementByFullNameOnly) {
    struct Case {
        std::string name;
        std::string port, firstSpeed, secondSpeed;
    };
    // "Port" changes nothing here although a lookup would find it, because the stored name has a
    // prefix. Of the two Speed properties the first is changed.
    const Case cases[] = {
        {"Port", "COM1", "9600", "1"},
        {"{#sff:exportutil:getlist#}Port", "Новый", "9600", "1"},
        {"Speed", "COM1", "Новый", "1"},
        {"speed", "COM1", "9600", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonPtr set = ParseJson(kWrapped);
        ReplacePluginPropertyInival(set.get(), c.name, "Новый");
        const JsonPtr expected = ParseJson(kWrapped);
        // The expected set is edited by position, since a name could not reach the second Speed.
        cJSON* properties = WrappedPluginProperties(expected.get());
        const auto setInival = [](cJSON* property, const std::string& value) {
            cJSON_SetValuestring(cJSON_GetObjectItem(property, "inival"), value.c_str());
        };
        setInival(properties->child, c.port);
        setInival(properties->child->next, c.firstSpeed);
        // The properties run Port, Speed, Rate, Empty, Speed, Odd, so four steps from the first
        // lead to the second Speed.
        setInival(properties->child->next->next->next->next, c.secondSpeed);
        // Printed alike: the new value sits where the old one was.
        EXPECT_EQ(Print(set), Print(expected));
    }
}

TEST_F(PluginPropertySetsTest, ReplacementLeavesOtherSetsAlone) {
    for (const std::string& text : {kBare, std::string(R"({"Dev":{"name":"Dev"}})")}) {
        const JsonPtr set = ParseJson(text);
        const std::string before = Print(set);
        ReplacePluginPropertyInival(set.get(), "Port", "x");
        EXPECT_EQ(Print(set), before);
    }
    // A null set is accepted and nothing happens.
    ReplacePluginPropertyInival(nullptr, "Port", "x");
}

TEST_F(PluginPropertySetsTest, ADefinitionWithoutValueGetsOne) {
    const JsonPtr set = ParseJson(R"({"Dev":{"properties":{"Port":{"type":"string"}}}})");
    ReplacePluginPropertyInival(set.get(), "Port", "COM2");
    // The value is found although the definition still lacks its bounds and other members. The new
    // inival is appended behind the type.
    EXPECT_EQ(GetPluginPropertyValue(Print(set), "Port", Report()), "COM2");
    EXPECT_EQ(Print(set), Print(ParseJson(
                              R"({"Dev":{"properties":{"Port":{"type":"string","inival":"COM2"}}}})")));
}

}  // namespace
}  // namespace qrv::config
