// Checks and choices of template attributes, and the name of a template.
#include <gtest/gtest.h>

#include "config/JsonDocument.h"
#include "model/TemplateValues.h"

namespace qrv::drivercraft {
namespace {

// A result of 0 means the value is accepted, 1 that it is refused, the reverse of a truth value.
TEST(TemplateValues, EachAttributeHasItsRule) {
    struct Case {
        const char* attribute;
        const char* value;
        int result;
    };
    // Region, data type and access values ignore letter case, but attribute names don't: "ident"
    // is refused like the unknown "SCALE". A byte order may be empty or eight digits, and it need
    // not be one of the offered choices: "99999999" passes, seven digits fail.
    const Case cases[] = {
        {"IDENT", "Pump1", 0},      {"IDENT", "", 1},          {"IDENT", "a.b", 1},
        {"IDENT", "a\"b", 1},       {"IDENT", "a&b", 1},       {"REGION", "coils", 0},
        {"REGION", "HOLDING_REGISTERS", 0}, {"REGION", "COIL", 1}, {"ADDRESS", "40001", 0},
        {"ADDRESS", "-5", 0},       {"ADDRESS", "12a", 1},     {"ADDRESS", "", 1},
        {"DATATYPE", "Float", 0},   {"DATATYPE", "int64", 1},  {"ACCESS", "readonly", 0},
        {"ACCESS", "Read", 1},      {"BYTEORDER", "", 0},      {"BYTEORDER", "99999999", 0},
        {"BYTEORDER", "1032547", 1}, {"BYTEORDER", "1032547x", 1}, {"COMMENT", "anything \"&.", 0},
        {"ident", "Pump1", 1},      {"SCALE", "1", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateAttributeValue(c.attribute, c.value), c.result) << c.attribute << " " << c.value;
}

TEST(TemplateValues, TheFirstLineNamesTheAttributeWhoseChoicesAreAppended) {
    struct Case {
        const char* first;
        std::vector<std::string> appended;
    };
    // The attribute is searched for inside the first line, so "MYREGIONS" gets the region choices,
    // while "region" in small letters gets none.
    const Case cases[] = {
        {"MYREGIONS", {"HOLDING_REGISTERS", "INPUT_REGISTERS", "DISCRETE_INPUTS", "COILS", "SERVER_ONLY"}},
        {"ADDRESS", {"0", "65535"}},
        {"DATATYPE", {"bool", "int16", "uint16", "int32", "uint32", "float", "double", "string"}},
        {"ACCESS", {"ReadWrite", "ReadOnly", "WriteOnly"}},
        {"BYTEORDER", {"10325476", "01234567", "54761032", "45670123"}},
        // IDENT is tested first, so an IDENT that also holds REGION gets nothing.
        {"IDENT_REGION", {}},
        {"COMMENT", {}},
        {"region", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list{c.first};
        // The result is 1 even when nothing was appended, so it can't be used to tell whether the
        // attribute was known. The first line itself stays in the list.
        EXPECT_EQ(ValidateAttributeList(list), 1);
        std::vector<std::string> expected{c.first};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(list, expected) << c.first;
    }
}

TEST(TemplateValues, TemplateNameIsReadAndReplacedOnlyWhereItExists) {
    // The keys are written in small letters here and as "Template" in other texts, because the
    // lookup ignores their letter case.
    const std::string text = R"({"template":{"name":"Счётчик","Comment":"x"}})";
    EXPECT_EQ(GetTemplateName(text), "Счётчик");
    for (const char* bad : {"", "not json", R"({"Template":{}})", R"({"Other":{"Name":"x"}})"})
        EXPECT_EQ(GetTemplateName(bad), "") << bad;

    const std::string renamed = RenameTemplate(text, "Meter");
    EXPECT_EQ(GetTemplateName(renamed), "Meter");
    // The parsed document owns the string compared below, so it has to stay alive until the
    // comparison is done.
    const config::JsonPtr parsed = config::ParseJson(renamed);
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetObjectItem(parsed.get(), "template"), "Comment")->valuestring, "x");
    // A line break followed by a tab shows that the renamed text is written indented, although the
    // input was a single line.
    EXPECT_NE(renamed.find("\n\t"), std::string::npos);
    // A template without a name doesn't get one added. The result is empty, as for a text that
    // can't be parsed, so a caller must check for it before replacing the old text.
    EXPECT_EQ(RenameTemplate(R"({"Template":{"Comment":"x"}})", "Meter"), "");
    EXPECT_EQ(RenameTemplate("{", "Meter"), "");
}

TEST(TemplateValues, TextsAreComparedWithoutLetterCase) {
    EXPECT_TRUE(TextsEqualIgnoreCase("Coils", "COILS"));
    // Cyrillic letters must match as well, which a comparison that folds only ASCII letters would
    // miss.
    EXPECT_TRUE(TextsEqualIgnoreCase("счётчик", "СЧЁТЧИК"));
    EXPECT_FALSE(TextsEqualIgnoreCase("Coil", "Coils"));
}

}  // namespace
}  // namespace qrv::drivercraft
