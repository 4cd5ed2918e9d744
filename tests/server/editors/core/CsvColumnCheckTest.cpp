/*
 * Writes a small CSV file, runs CheckScriptOnCsvFile on one of its columns and compares the
 * outcome and the listed errors. Each value goes through the conversion script first, and what
 * comes out is then checked against the named property. A script that fails leaves its value as
 * read, so the check still judges it.
 */
#include "editors/core/CsvColumnCheck.h"

#include <gtest/gtest.h>

#include "ScriptsFixture.h"
#include "win/TextCodec.h"

namespace {

using namespace qrv::editors;

// Returns the value as it came, so tests without a script of their own judge the text of the file
// itself. It is given as plain text, not through EncodeScriptText.
constexpr const char* kUnchanged = "function ConvertContent(c) return false, c end";

class CsvColumnCheck : public ::testing::Test {
protected:
    // Each call overwrites the file, so several checks in one test do not depend on each other.
    TCsvCheckResult Check(const std::string& bytes, const std::string& column, const std::string& property,
                          const std::string& script = kUnchanged) {
        WriteWholeFile(Path(), bytes);
        return CheckScriptOnCsvFile(*fixture_.Scripts, {Path(), column, property, script});
    }
    std::string Path() const { return fixture_.Data / "tags.csv"; }

    TScriptsFixture fixture_;
};

TEST_F(CsvColumnCheck, HeaderAndColumn) {
    // Calls the function directly and comes first, because Check would create the file that has to
    // be missing here.
    EXPECT_EQ(CheckScriptOnCsvFile(*fixture_.Scripts, {Path(), "Temp", "IDENT", kUnchanged}).Outcome,
              TCsvCheckOutcome::NoFile);
    EXPECT_EQ(Check("", "Temp", "IDENT").Outcome, TCsvCheckOutcome::NoHeader);
    // Only the first line can be the header: it is empty here, and the Temp on the second line is
    // not looked for.
    EXPECT_EQ(Check("\r\nTemp\r\n", "Temp", "IDENT").Outcome, TCsvCheckOutcome::NoHeader);
    EXPECT_EQ(Check("Name;Address\r\nx;1\r\n", "Temp", "IDENT").Outcome, TCsvCheckOutcome::NoColumn);
    // Header fields are compared with their case and untrimmed.
    EXPECT_EQ(Check("temp; Temp\r\nx;1\r\n", "Temp", "IDENT").Outcome, TCsvCheckOutcome::NoColumn);
    // The semicolon at the end makes one more, nameless field, which must not disturb the lookup
    // of Temp.
    EXPECT_EQ(Check("Name;Temp;\r\nx;1;\r\n", "Temp", "IDENT").Outcome, TCsvCheckOutcome::AllConverted);
}

TEST_F(CsvColumnCheck, RejectedValuesWithTheirRows) {
    // Row 1 keeps the semicolon inside its quotes and passes. Row 2 is trimmed to "a&b" and
    // refused. Row 3 has no second field and counts as an empty value. Row 4 passes once its
    // spaces and tab are trimmed. Rows are numbered from the line after the header.
    const TCsvCheckResult result = Check(
        "Name;Temp\r\n"
        "a;\"ns=2;s=Tank.Level\"\r\n"
        "b; a&b \r\n"
        "c\r\n"
        "d;  Boiler.T1\t\r\n",
        "Temp", "IDENT");
    ASSERT_EQ(result.Outcome, TCsvCheckOutcome::Errors);
    EXPECT_EQ(result.Errors, (std::vector<CheckError>{{2, "a&b", "a&b"}, {3, "", ""}}));
}

// A value whose conversion runs out of its budget fails alone: the later
// values are converted as before, and only that one is listed (as read).
TEST_F(CsvColumnCheck, AValueOutOfItsBudgetFailsAlone) {
    const std::string runs = fixture_.Data / "runs";
    // The script notes each value in a file before it may hang, so the file shows which values
    // were tried, how often and in what order.
    const std::string script = "function ConvertContent(c) local f = io.open('" + runs +
                               "', 'a') f:write(c, ' ') f:close() if c == 'WHAT' then while true do end end "
                               "return false, c:lower() end";
    const TCsvCheckResult result = Check("Type\r\nWHAT\r\nINT16\r\nFloat\r\n", "Type", "DATATYPE", script);
    EXPECT_EQ(ReadWholeFile(runs), "WHAT INT16 Float ");
    EXPECT_EQ(result.Errors, (std::vector<CheckError>{{1, "WHAT", "WHAT"}}));
}

TEST_F(CsvColumnCheck, TheScriptConvertsBeforeTheCheck) {
    const std::string bytes = "Type\r\nFloat\r\nINT16\r\nbytes\r\n";
    EXPECT_EQ(Check(bytes, "Type", "DATATYPE").Errors.size(), 3u);
    // Lower case turns Float and INT16 into accepted names, while "bytes" is refused in either
    // case and remains as the only error, in row 3.
    EXPECT_EQ(Check(bytes, "Type", "DATATYPE", "function ConvertContent(c) return false, c:lower() end").Errors,
              (std::vector<CheckError>{{3, "bytes", "bytes"}}));
    // A failing script leaves the value as read.
    EXPECT_EQ(Check(bytes, "Type", "DATATYPE", "function ConvertContent(c) error('x') end").Errors.size(), 3u);
    EXPECT_EQ(Check(bytes, "Type", "Region").Outcome, TCsvCheckOutcome::AllConverted);
}

TEST_F(CsvColumnCheck, TheFileIsReadByItsByteOrderMarkElseAsWindows1251) {
    const std::string text = "Имя;Доступ\r\nУровень;Чтение\r\n";
    // Without a mark the bytes are taken as Windows-1251. Both the column name and the value must
    // come back as UTF-8, or the outcome would be NoColumn or the value would differ.
    const TCsvCheckResult ansi = Check(win::Utf8ToWindows1251(text), "Доступ", "ACCESS");
    ASSERT_EQ(ansi.Outcome, TCsvCheckOutcome::Errors);
    EXPECT_EQ(ansi.Errors.front().Value, "Чтение");
    const TCsvCheckResult utf8 = Check("\xEF\xBB\xBF" + text, "Доступ", "ACCESS");
    ASSERT_EQ(utf8.Outcome, TCsvCheckOutcome::Errors);
    EXPECT_EQ(utf8.Errors.front().Value, "Чтение");
}

}  // namespace
