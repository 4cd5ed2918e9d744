#include "import/core/ImportTemplate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/ScriptTextCodec.h"
#include "import/core/ImportRules.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::import;
using qrv::config::TPropertyList;

std::string Decoded(const TPropertyList& values, const std::string& name) {
    return qrv::config::DecodeScriptText(values.Value(name));
}

TEST(ImportTemplate, DefaultsOfANewTemplate) {
    TPropertyList values;
    FillDefaultTemplateValues(values, {"Address"});
    const std::string script =
        "-- convert the field of CSV File \r\n-- return error code (false if no error ) and new content \r\n"
        " function ConvertContent(Content) \r\n return false,Content \r\n end \r\n";
    EXPECT_EQ(Decoded(values, "IDENT_Script"), "--IDENT \r\n" + script);
    EXPECT_EQ(Decoded(values, "COMMENT_Script"), "--COMMENT \r\n" + script);
    EXPECT_EQ(Decoded(values, "Address_Script"), "--Address \r\n" + script);
    EXPECT_EQ(values.Value("IDENT_IsField"), "True");
    EXPECT_EQ(values.Value("IDENT_Field"), "Name");
    EXPECT_EQ(values.Value("DATATYPE_Value"), "int16");
    EXPECT_EQ(values.Value("ACCESS_Value"), "ReadWrite");
    EXPECT_EQ(values.Value("COMMENT_Value"), " ");
    EXPECT_EQ(values.Value("COMMENT_IsValue"), "True");
    EXPECT_EQ(values.Value("Address_Field"), "Address");
    EXPECT_EQ(values.Value("Address_IsField"), "False");
    // The text written from the defaults keeps the blank comment constant.
    const std::string text = WriteImportTemplateText("", values, {"Address"});
    EXPECT_NE(text.find("\"Value\":\t\" \""), std::string::npos) << text;
    EXPECT_TRUE(CheckImportTemplate(text));
}

TEST(ImportTemplate, WrittenToAFileAndReadBackEqual) {
    TTempFolder folder;
    TPropertyList values;
    const std::vector<std::string> further{"Zeta", "Alpha", "Mid"};
    FillDefaultTemplateValues(values, further);
    const std::string kept = values.Value("Alpha_Script") + "{:::}3,17";
    values.SetValue("Alpha_Script", kept);
    values.SetValue("Mid_IsField", "true");
    const std::string text = WriteImportTemplateText("Насосы \"станции\"", values, further);
    const std::string path = folder / "t.uit";
    ASSERT_TRUE(SaveImportTemplateFile(path, text));

    const std::string bytes = ReadWholeFile(path);
    EXPECT_NE(bytes.find("\xcd\xe0\xf1\xee\xf1\xfb"), std::string::npos) << "comment as Windows-1251";
    EXPECT_TRUE(bytes.ends_with("}\r\n"));
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        ASSERT_EQ(bytes[i - 1], '\r') << "at " << i;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    auto loaded = LoadImportTemplateFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ImportTemplatePropertyNames(*loaded),
              (std::vector<std::string>{"IDENT", "DATATYPE", "ACCESS", "COMMENT", "Zeta", "Alpha", "Mid"}));
    TPropertyList back;
    std::string comment;
    ASSERT_TRUE(ReadImportTemplateText(*loaded, further, back, comment));
    EXPECT_EQ(comment, "Насосы \"станции\"");
    EXPECT_EQ(back, values);
    EXPECT_EQ(back.Value("Alpha_Script"), kept);
    // An editor's template counts as one without a utility.
    auto header = ReadImportTemplateHeader(*loaded);
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->UseUtil);
    EXPECT_TRUE(header->Util.empty());
}

TEST(ImportTemplate, KeysInAnyLetterCase) {
    const std::string text = R"({"template":{"NAME":"n","useutil":"true","UTIL":"u:c","deviceproperty":"Endpoint",
        "PROPERTIES":{"ident":{"isfield":"TRUE","FIELD":"Tag","isscript":"","script":"","ISVALUE":"True","value":"v"},
        "Datatype":{"IsField":"","Field":"","IsScript":"","Script":"","IsValue":"","Value":""},
        "ACCESS":{"IsField":"","Field":"","IsScript":"","Script":"","IsValue":"","Value":""},
        "comment":{"IsField":"","Field":"","IsScript":"","Script":"","IsValue":"","Value":""}}}})";
    EXPECT_TRUE(CheckImportTemplate(text));
    auto header = ReadImportTemplateHeader(text);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Name, "n");
    EXPECT_TRUE(header->UseUtil);
    EXPECT_EQ(header->Util, "u:c");
    EXPECT_EQ(header->DeviceProperty, "Endpoint");
    TPropertyList values;
    std::string comment = "old";
    ASSERT_TRUE(ReadImportTemplateText(text, {}, values, comment));
    EXPECT_EQ(values.Value("IDENT_Field"), "Tag");
    EXPECT_EQ(values.Value("IDENT_IsField"), "TRUE");
    EXPECT_EQ(comment, "");
    const TImportRuleList rules = ReadImportRuleList(text);
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_TRUE(rules[0].Rule.IsField);
    EXPECT_TRUE(rules[0].Rule.IsValue);
    EXPECT_EQ(rules[0].Rule.Field, "Tag");
    EXPECT_EQ(rules[0].Rule.FieldIndex, -1);
}

TEST(ImportTemplate, TextsThatDoNotReadLeaveTheValues) {
    TPropertyList values({"IDENT_Field=Name"});
    std::string comment = "kept";
    for (const char* text : {"not json", R"({"Other":{}})", R"({"Template":{"Comment":"c"}})"}) {
        EXPECT_FALSE(ReadImportTemplateText(text, {}, values, comment)) << text;
        EXPECT_EQ(comment, "kept");
        EXPECT_EQ(values.Lines(), std::vector<std::string>{"IDENT_Field=Name"});
    }
}

std::string TemplateWith(const std::string& ident, const std::string& further) {
    const std::string full = R"({"IsField":"","Field":"","IsScript":"","Script":"","IsValue":"","Value":""})";
    return R"({"Template":{"Properties":{"IDENT":)" + ident + R"(,"DATATYPE":)" + full + R"(,"ACCESS":)" + full +
           R"(,"COMMENT":)" + full + further + "}}}";
}

TEST(ImportRules, UsableTemplates) {
    const std::string full = R"({"IsField":"","Field":"","IsScript":"","Script":"","IsValue":"","Value":""})";
    const std::string noValue = R"({"IsField":"","Field":"","IsScript":"","Script":"","IsValue":""})";
    EXPECT_TRUE(CheckImportTemplate(TemplateWith(full, "")));
    EXPECT_FALSE(CheckImportTemplate(TemplateWith(noValue, "")));
    EXPECT_TRUE(CheckImportTemplate(TemplateWith(full, R"(,"Address":)" + noValue)));
    EXPECT_FALSE(CheckImportTemplate(R"({"Template":{"Properties":{}}})"));
    EXPECT_FALSE(CheckImportTemplate(R"({"Template":{}})"));
    EXPECT_FALSE(CheckImportTemplate("{"));
    // The further property without "Value" reads with an empty constant.
    const TImportRuleList rules = ReadImportRuleList(TemplateWith(full, R"(,"Address":)" + noValue));
    ASSERT_EQ(rules.size(), 5u);
    EXPECT_EQ(rules[4].Property, "Address");
    EXPECT_EQ(rules[4].Rule.Value, "");
}

TEST(ImportRules, FlagsSetOnlyByTrueInAnyCase) {
    struct Case {
        const char* json;
        bool set;
    } cases[] = {{R"("TRUE")", true}, {R"("True")", true}, {R"("true")", true},  {R"("False")", false},
                 {R"("")", false},    {R"("yes")", false}, {R"(true)", false}, {R"(" true")", false}};
    for (const auto& c : cases) {
        const std::string object = std::string(R"({"IsField":)") + c.json + R"(,"Field":"F","IsValue":)" + c.json + "}";
        cJSON* json = cJSON_Parse(object.c_str());
        ASSERT_TRUE(json) << object;
        auto rule = ReadImportRule(json);
        cJSON_Delete(json);
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->IsField, c.set) << c.json;
        EXPECT_EQ(rule->IsValue, c.set) << c.json;
        EXPECT_FALSE(rule->IsScript);
        EXPECT_EQ(rule->Field, "F");
    }
    EXPECT_FALSE(ReadImportRule(nullptr));
}

TEST(ImportRules, ValueChecksByKind) {
    EXPECT_TRUE(CheckValueByKind(0, ""));
    EXPECT_FALSE(CheckValueByKind(0, "a.b"));
    EXPECT_TRUE(CheckValueByKind(1, "Int16"));
    EXPECT_FALSE(CheckValueByKind(1, "int16"));
    EXPECT_TRUE(CheckValueByKind(2, "readonly"));
    EXPECT_FALSE(CheckValueByKind(2, "ReadOnly"));
    EXPECT_FALSE(CheckValueByKind(3, ""));
    EXPECT_FALSE(CheckValueByKind(4, ""));
    EXPECT_FALSE(CheckValueByKind(-1, "&"));
}

TEST(ImportRules, ValueChoicesByTheFirstLine) {
    std::vector<std::string> types{"DATATYPE "};
    EXPECT_TRUE(FillValueChoices(types));
    EXPECT_EQ(types, (std::vector<std::string>{"DATATYPE ", "bool", "byte", "sbyte", "int16", "uint16", "int32",
                                                "uint32", "int64", "uint64", "float", "double", "string",
                                                "bytestring", "datetime"}));
    std::vector<std::string> access{"--ACCESS x"};
    EXPECT_TRUE(FillValueChoices(access));
    EXPECT_EQ(access, (std::vector<std::string>{"--ACCESS x", "ReadWrite", "ReadOnly", "WriteOnly"}));
    for (const char* first : {"IDENT", "DATATYPE_IDENT", "Address", "datatype"}) {
        std::vector<std::string> list{first};
        EXPECT_TRUE(FillValueChoices(list));
        EXPECT_EQ(list.size(), 1u) << first;
    }
    std::vector<std::string> none;
    EXPECT_TRUE(FillValueChoices(none));
}

}  // namespace
