#include "import/core/ImportCsvReader.h"

#include <gtest/gtest.h>

#include "config/PropertyList.h"
#include "import/core/ImportTemplate.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::import;

RULEOFIMPORT FieldRule(const std::string& field) {
    RULEOFIMPORT rule;
    rule.IsField = true;
    rule.Field = field;
    return rule;
}

TImportRuleList RulesOfFields(const std::vector<std::string>& fields) {
    TImportRuleList rules;
    for (const auto& field : fields) rules.push_back({field, FieldRule(field)});
    return rules;
}

struct TCsvRun {
    bool ok = false;
    TImportRows rows;
    std::vector<std::string> messages;
    std::vector<std::string> progress;
};

TCsvRun Read(const std::string& bytes, TImportRuleList& rules, const std::string& delimiter = ";") {
    TTempFolder folder;
    const std::string path = folder / "in.csv";
    WriteWholeFile(path, bytes);
    TCsvRun run;
    TImportReport report;
    report.ShowServerMessage = [&](const std::string& text) { run.messages.push_back(text); };
    report.Progress = [&](const std::string& text, int total, int current) {
        run.progress.push_back(text + " " + std::to_string(current) + "/" + std::to_string(total));
    };
    run.rows = {TImportRow{{"old"}}};
    run.ok = ReadImportCsv(path, delimiter, rules, run.rows, report);
    return run;
}

std::vector<std::vector<std::string>> Cells(const TImportRows& rows) {
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : rows) cells.push_back(row.Cells);
    return cells;
}

TEST(ImportCsv, HeaderAndColumnChecks) {
    struct Case {
        std::vector<std::string> fields;
        std::string header;
        std::string message;  // empty: the reading succeeds
    } cases[] = {
        {{"A", "A", "A", "B"}, "A;B;C", "Число столбцов в CSV файле меньше чем в шаблоне"},
        {{"A", "A", "B"}, "A;C", "В CSV файле отсутствуют необходимые поля"},
        {{"A", "A", "B"}, "A;B", ""},
        {{"A", "a", "B"}, "A;B;C", ""},
        {{"Name", "Type"}, "name;type", ""},
        {{"Name"}, " Name", "В CSV файле отсутствуют необходимые поля"},
        {{"A"}, "", "В CSV файле нет шапки"},
    };
    for (const auto& c : cases) {
        TImportRuleList rules = RulesOfFields(c.fields);
        const TCsvRun run = Read(c.header + "\r\n", rules);
        EXPECT_EQ(run.ok, c.message.empty()) << c.header;
        EXPECT_EQ(run.messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.header;
        EXPECT_TRUE(run.rows.empty()) << c.header;
    }
    TImportRuleList rules = RulesOfFields({"A", "B"});
    Read("x;A;B\r\n", rules);
    EXPECT_EQ(rules[0].Rule.FieldIndex, 1);
    EXPECT_EQ(rules[1].Rule.FieldIndex, 2);
}

TEST(ImportCsv, FilesWithoutLinesOrMissingFailSilently) {
    TImportRuleList rules = RulesOfFields({"A"});
    const TCsvRun empty = Read("", rules);
    EXPECT_FALSE(empty.ok);
    EXPECT_TRUE(empty.messages.empty());
    TImportRows rows;
    EXPECT_FALSE(ReadImportCsv("/nonexistent/x.csv", ";", rules, rows, {}));
}

TEST(ImportCsv, SplittingOfLines) {
    TImportRuleList rules = RulesOfFields({"A", "B", "C"});
    const TCsvRun run = Read(
        "A;B;C\r\n"
        "a;;b\r\n"
        "a;b;\r\n"
        "\"ns=2;s=T\";int32\n"
        "\"a\"\"b\"\r"
        "x;y;\"line one\r\nline two\"\r\n"
        "\r\n"
        "  p \t;q\r\n",
        rules);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(Cells(run.rows), (std::vector<std::vector<std::string>>{
                                   {"a", "", "b"},
                                   {"a", "b", "###"},
                                   {"ns=2;s=T", "int32", "###"},
                                   {"a\"b", "###", "###"},
                                   {"x", "y", "line one\r\nline two"},
                                   {"###", "###", "###"},
                                   {"p", "q", "###"},
                               }));
    EXPECT_EQ(run.progress, (std::vector<std::string>{"Загрузка файла 0/7", "Загрузка файла 7/7"}));
}

TEST(ImportCsv, TabAndOtherDelimiters) {
    TImportRuleList rules = RulesOfFields({"A", "B"});
    EXPECT_EQ(Cells(Read("A\tB\r\nx\ty\r\n", rules, "tab").rows),
              (std::vector<std::vector<std::string>>{{"x", "y"}}));
    EXPECT_EQ(Cells(Read("A,B\r\nx,y\r\n", rules, ",").rows), (std::vector<std::vector<std::string>>{{"x", "y"}}));
    EXPECT_EQ(Cells(Read("A::B\r\nx::y:z\r\n", rules, "::").rows),
              (std::vector<std::vector<std::string>>{{"x", "y:z"}}));
}

TEST(ImportCsv, EncodingsByMark) {
    TImportRuleList rules = RulesOfFields({"A"});
    const std::string word = "Насос";  // UTF-8
    const std::string utf16le("\xff\xfe" "A\0\r\0\n\0\x1d\x04\x30\x04\r\0\n\0", 16);
    const std::string utf16be("\xfe\xff" "\0A\0\r\0\n\x04\x1d\x04\x30\0\r\0\n", 16);
    EXPECT_EQ(Read("\xef\xbb\xbf" "A\r\n" + word + "\r\n", rules).rows.at(0).Caption(), word);
    EXPECT_EQ(Read(utf16le, rules).rows.at(0).Caption(), "На");
    EXPECT_EQ(Read(utf16be, rules).rows.at(0).Caption(), "На");
    EXPECT_EQ(Read("A\r\n\xcd\xe0\xf1\xee\xf1\r\n", rules).rows.at(0).Caption(), word);
    // UTF-8 without a mark reads as Windows-1251 bytes.
    EXPECT_EQ(Read("A\r\n" + word + "\r\n", rules).rows.at(0).Caption(), "РќР°СЃРѕСЃ");
}

TEST(ImportCsv, CellTexts) {
    TImportRuleList rules = RulesOfFields({"A", ""});
    RULEOFIMPORT fixed;
    fixed.IsValue = true;
    fixed.Value = "  int16 ";
    RULEOFIMPORT none;
    rules.push_back({"ACCESS", fixed});
    rules.push_back({"COMMENT", none});
    rules[1].Rule.IsField = true;
    rules[1].Rule.Field = "A";
    TImportRuleList matched = rules;
    ASSERT_TRUE(MatchTemplateFields(matched, {"A"}));
    matched[1].Rule.Field = "";
    EXPECT_EQ(CsvCellText(matched[0].Rule, {"v"}), "v");
    EXPECT_EQ(CsvCellText(matched[0].Rule, {}), "###");
    EXPECT_EQ(CsvCellText(matched[1].Rule, {"v"}), "###");
    EXPECT_EQ(CsvCellText(matched[2].Rule, {"v"}), "int16");
    EXPECT_EQ(CsvCellText(matched[3].Rule, {"v"}), "???");
    EXPECT_EQ(ImportColumnCaptions(matched), (std::vector<std::string>{"A", "---", "---", "---"}));
}

TEST(ImportCsv, AHeaderAloneSucceedsWithNoRows) {
    qrv::config::TPropertyList values;
    FillDefaultTemplateValues(values, {});
    TImportRuleList rules = ReadImportRuleList(WriteImportTemplateText("", values, {}));
    ASSERT_EQ(rules.size(), 4u);
    const TCsvRun run = Read("Name;DataType;Access;Comment\r\n", rules);
    EXPECT_TRUE(run.ok);
    EXPECT_TRUE(run.rows.empty());
    EXPECT_TRUE(run.messages.empty());
}

}  // namespace
