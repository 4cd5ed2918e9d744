/*
 * Checks how cells of a CSV row become tag values: by a fixed value, by a column or by a script,
 * each followed by the check for that property. A TRowConverter is built from a rule list and a
 * script runner; the check list, the selection of good rows and the move to the tag list all go
 * through it. It remembers script results by rule and text, which is why several tests count the
 * runs. The rules stand in the order identifier, data type, access, comment, and the cells of a
 * row follow the same order.
 */
#include "import/core/RowConversion.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "config/PropertyList.h"
#include "import/core/ImportTemplate.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::import;

// Goes through the written template text and back, so the rules are the ones a stored template
// would give.
TImportRuleList DefaultRules() {
    qrv::config::TPropertyList values;
    FillDefaultTemplateValues(values, {});
    return ReadImportRuleList(WriteImportTemplateText("", values, {}));
}

// Name, DataType and Access from columns; the data type through a script
// that upper-cases its first letter when it sees "up:".
TImportRuleList ColumnRules() {
    // Makes the first four rules read their column instead of a fixed value; a test that needs a
    // script sets it on top.
    TImportRuleList rules = DefaultRules();
    for (size_t i = 0; i < 4; ++i) {
        rules[i].Rule.IsField = true;
        rules[i].Rule.IsValue = false;
    }
    return rules;
}

// A stand-in for the script runner: "fail" fails, "throw" throws, else the
// text reversed.
int FakeRunner(std::string_view script, std::string& content) {
    if (script == "fail") return 1;
    if (script == "throw") throw std::runtime_error("boom");
    content = std::string(content.rbegin(), content.rend());
    return 0;
}

TImportRow Row(std::vector<std::string> cells, bool selected = false) { return TImportRow{std::move(cells), selected}; }

TEST(RowConversion, TheCheckListOfTheDefaultTemplate) {
    TImportRuleList rules = DefaultRules();
    TTempFolder folder;
    WriteWholeFile(folder / "a.csv", "Name;DataType;Access;Comment\r\n;int16;ReadWrite;x\r\nok;int16;ReadWrite;\r\n");
    TImportRows rows;
    // The header line is not returned as a row: two rows come from three lines.
    ASSERT_TRUE(ReadImportCsv(folder / "a.csv", ";", rules, rows, {}));
    TRowConverter converter(rules, FakeRunner);
    std::vector<std::string> progress;
    TImportReport report;
    report.Progress = [&](const std::string& text, int total, int current) {
        progress.push_back(text + std::to_string(current) + "/" + std::to_string(total));
    };
    const auto entries = CheckCsvRows(rows, converter, report);
    EXPECT_EQ(entries, (std::vector<TImportCheckEntry>{{2, "1 -  "}}));
    EXPECT_EQ(CopyCheckErrors(entries), "2;1 -  \r\n");
    // Progress is reported at the start and at the end, here for two rows.
    EXPECT_EQ(progress, (std::vector<std::string>{"Проверка тегов0/2", "Проверка тегов2/2"}));
    EXPECT_TRUE(converter.RowHasErrors(rows[0]));
    EXPECT_FALSE(converter.RowHasErrors(rows[1]));
    SelectRowsWithoutErrors(rows, converter);
    EXPECT_FALSE(rows[0].Selected);
    EXPECT_TRUE(rows[1].Selected);
}

TEST(RowConversion, CellsByRule) {
    TImportRuleList rules = ColumnRules();
    rules[1].Rule.IsScript = true;
    rules[1].Rule.Script = "reverse";
    int runs = 0;
    TRowConverter converter(rules, [&](std::string_view s, std::string& c) {
        ++runs;
        return FakeRunner(s, c);
    });
    EXPECT_EQ(converter.ConvertCsvCell(1, "61tni"), "int16");
    EXPECT_EQ(converter.ConvertCsvCell(1, ""), std::nullopt);  // the script is not run on an empty cell
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(converter.ConvertCsvCell(1, "61tni"), "int16");
    // The counter stays at 1 because the second "61tni" is answered from memory.
    EXPECT_EQ(runs, 1) << "one run per rule and text";
    EXPECT_TRUE(converter.CellInError(1, "int16"));  // "61tni" is no data type
    EXPECT_EQ(converter.ConvertCsvCell(0, ""), std::nullopt);
    EXPECT_EQ(converter.ConvertCsvCell(2, ""), std::nullopt);
    EXPECT_EQ(converter.ConvertCsvCell(3, ""), "");  // an empty comment passes
    EXPECT_FALSE(converter.CellInError(3, ""));

    TImportRuleList scripted = ColumnRules();
    scripted[1].Rule.IsScript = true;
    // The runner reports "fail" by its return value and "throw" by an exception; both must end as
    // a missing value, and the exception must not leave the converter.
    for (const char* script : {"fail", "throw", ""}) {
        scripted[1].Rule.Script = script;
        TRowConverter failing(scripted, FakeRunner);
        EXPECT_EQ(failing.ConvertCsvCell(1, "int16"), std::nullopt) << script;
        EXPECT_EQ(failing.ConvertRuleValue(1, Row({"a", "int16", "ReadWrite", ""})), std::nullopt) << script;
    }

    TImportRuleList fixed = DefaultRules();
    fixed[1].Rule.Value = "";
    TRowConverter constants(fixed, FakeRunner);
    // A fixed value ignores the cell altogether.
    EXPECT_EQ(constants.ConvertCsvCell(2, "anything"), "ReadWrite");
    // An empty fixed data type is refused even though the cell itself holds a valid name: the
    // check applies to the result, not to the input.
    EXPECT_EQ(constants.ConvertCsvCell(1, "int16"), std::nullopt);
}

// A value whose conversion ran out of its budget fails alone: the rule's
// other values still convert, on every path that converts, and only the
// failed value is in the check list.
TEST(RowConversion, AValueOutOfItsBudgetFailsAlone) {
    using TPath = std::function<bool(TRowConverter&, size_t rule, const std::string& text)>;
    // Each path returns true when the conversion failed, so one loop can compare three calls that
    // report failure in different ways.
    const std::vector<std::pair<const char*, TPath>> paths = {
        {"cell", [](TRowConverter& c, size_t rule, const std::string& text) { return !c.ConvertCsvCell(rule, text); }},
        {"check", [](TRowConverter& c, size_t rule, const std::string& text) { return c.CellInError(rule, text); }},
        {"move",
         [](TRowConverter& c, size_t rule, const std::string& text) {
             // A move looks up the column in a whole row, so the text is placed into an otherwise
             // valid one.
             TImportRow row = Row({"a", "int16", "ReadWrite", ""});
             row.Cells[rule] = text;
             return !c.ConvertRuleValue(rule, row);
         }},
    };
    for (const auto& [name, failed] : paths) {
        TImportRuleList rules = ColumnRules();
        rules[3].Rule.IsScript = true;
        rules[3].Rule.Script = "slow";
        TRowConverter converter(rules, [](std::string_view, std::string& content) {
            if (content == "f") return 1;  // its budget spent
            content += "!";
            return 0;
        });
        std::vector<std::string> failing;
        // The failing text comes second, so "l" and "m" prove that the rule goes on working after
        // a failure.
        for (const char* text : {"rpm", "f", "l", "m"})
            if (failed(converter, 3, text)) failing.push_back(text);
        EXPECT_EQ(failing, (std::vector<std::string>{"f"})) << name;
    }
    TImportRuleList rules = ColumnRules();
    rules[3].Rule.IsScript = true;
    rules[3].Rule.Script = "slow";
    TRowConverter converter(rules, [](std::string_view, std::string& content) { return content == "f" ? 1 : 0; });
    const TImportRows rows = {Row({"a", "int16", "ReadWrite", "rpm"}), Row({"b", "int16", "ReadWrite", "f"}),
                              Row({"c", "int16", "ReadWrite", "l"})};
    EXPECT_EQ(CheckCsvRows(rows, converter, {}), (std::vector<TImportCheckEntry>{{3, "4 - f "}}));
}

// What the rows need converted, each rule and text once, from the cells
// (an empty one runs no script) and from the columns a move takes; once
// remembered, nothing is run again and the remembered results count.
TEST(RowConversion, PendingConversionsAreRunOnceElsewhereAndRemembered) {
    TImportRuleList rules = ColumnRules();
    rules[1].Rule.IsScript = true;
    rules[1].Rule.Script = "reverse";
    rules[3].Rule.IsScript = true;
    rules[3].Rule.Script = "upper";
    int runs = 0;
    TRowConverter converter(rules, [&](std::string_view s, std::string& c) {
        ++runs;
        return FakeRunner(s, c);
    });
    const TImportRows rows = {Row({"a", "61tni", "ReadWrite", "x"}), Row({"b", "61tni", "ReadOnly", ""}),
                              Row({"c", "taolf", "ReadOnly", "x"})};
    const auto pending = converter.PendingConversions(rows);
    // The second "61tni" is not listed again. The empty comment is listed although a cell check
    // runs no script on it, because a move does convert it.
    EXPECT_EQ(pending, (std::vector<TPendingConversion>{{1, "reverse", "61tni"}, {3, "upper", "x"}, {3, "upper", ""},
                                                        {1, "reverse", "taolf"}}));
    // An empty optional is remembered as a failed conversion, so "x" stays an error later and is
    // not tried again.
    for (const auto& conversion : pending)
        converter.Remember(conversion, conversion.Text == "x" ? std::nullopt : std::optional<std::string>("R"));
    EXPECT_TRUE(converter.PendingConversions(rows).empty());
    // The remembered "R" comes back as it stands, though it is no data type name.
    EXPECT_EQ(converter.ConvertCsvCell(1, "61tni"), "R");
    EXPECT_EQ(converter.ConvertCsvCell(3, "x"), std::nullopt);
    EXPECT_EQ(converter.ConvertRuleValue(3, rows[1]), "R");
    EXPECT_TRUE(converter.RowHasErrors(rows[0]));
    // Neither listing the pending conversions nor reading the remembered ones may call the runner.
    EXPECT_EQ(runs, 0);
}

TEST(RowConversion, TheCheckListNumbersLinesAndColumns) {
    TImportRuleList rules = ColumnRules();
    TRowConverter converter(rules, FakeRunner);
    const TImportRows rows{Row({"a", "int16", "ReadWrite", ""}), Row({"b&", "", "readwrite", "c"}),
                           Row({"c", "int16", "ReadWrite", "last"})};
    // Three faults in one row give three entries with the same line: "&" in the identifier, an
    // empty data type shown as "###", and an access name in the wrong letter case.
    EXPECT_EQ(CheckCsvRows(rows, converter, {}),
              (std::vector<TImportCheckEntry>{{3, "1 - b& "}, {3, "2 - ### "}, {3, "3 - readwrite "}}));
}

TEST(RowConversion, MovingChosenRows) {
    TImportRuleList rules = ColumnRules();
    TRowConverter converter(rules, FakeRunner);
    // Row b is selected but fails on "Int16", row c is valid but not selected; a, d and e are the
    // ones that can move.
    TImportRows csv{Row({"a", "int16", "ReadWrite", ""}, true), Row({"b", "Int16", "ReadWrite", ""}, true),
                    Row({"c", "int32", "ReadOnly", "x"}, false), Row({"d", "bool", "WriteOnly", "y"}, true),
                    Row({"e", "float", "ReadWrite", "z"}, true)};
    TImportRows tags;
    for (int i = 1; i <= 6; ++i) tags.push_back(Row({"t" + std::to_string(i), "int16", "ReadWrite", ""}));
    // Position 4 puts the rows behind the first four tags, together and in their old order. Rows
    // that could not be converted are returned.
    const TImportRows failed = MoveRowsConverted(csv, tags, converter, 4, {});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Caption(), "b");
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[0].Caption(), "b");
    // A failed row stays in the CSV list and keeps its selection, so it can be corrected and moved
    // again.
    EXPECT_TRUE(csv[0].Selected);
    EXPECT_EQ(csv[1].Caption(), "c");
    std::vector<std::string> order;
    for (const auto& row : tags) order.push_back(row.Caption());
    EXPECT_EQ(order, (std::vector<std::string>{"t1", "t2", "t3", "t4", "a", "d", "e", "t5", "t6"}));
    EXPECT_EQ(tags[5].Cells, (std::vector<std::string>{"d", "bool", "WriteOnly", "y"}));

    csv[0].Selected = false;
    csv[1].Selected = true;
    // Without a position the rows are added at the end.
    EXPECT_TRUE(MoveRowsConverted(csv, tags, converter, std::nullopt, {}).empty());
    EXPECT_EQ(tags.back().Caption(), "c");

    TImportRows shown;
    // The remaining row b is neither selected nor valid, yet it arrives with its cells unchanged,
    // and the CSV list keeps it.
    MoveRowsAsShown(csv, shown, {});
    EXPECT_EQ(shown.size(), csv.size());
    EXPECT_EQ(shown[0].Cells, csv[0].Cells);
}

TEST(RowConversion, AMoveTakesTheColumnByItsCaption) {
    TImportRuleList rules = ColumnRules();
    rules[3].Rule.Field = "Name";  // the comment repeats the name column
    TRowConverter converter(rules, FakeRunner);
    // The caption "Name" is found first at column 0, so the comment receives "a" and not the cell
    // in its own place.
    EXPECT_EQ(converter.ConvertRuleValue(3, Row({"a", "int16", "ReadWrite", "other"})), "a");
    rules[3].Rule.Field = "";  // its column is captioned "---"
    TRowConverter missing(rules, FakeRunner);
    // An empty comment would pass the check; the missing value here means that no column was
    // found.
    EXPECT_EQ(missing.ConvertRuleValue(3, Row({"a", "int16", "ReadWrite", "other"})), std::nullopt);
}

}  // namespace
