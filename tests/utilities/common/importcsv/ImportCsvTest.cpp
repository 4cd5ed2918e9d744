// Writing and splitting the lines of import CSV files.
#include <gtest/gtest.h>

#include "ImportCsvRow.h"
#include "ImportCsvSplit.h"

namespace {

using namespace qrv::importcsv;
using Fields = std::vector<std::string>;

TEST(ImportCsvRow, QuotesOnlyValuesThatWouldBreakTheRow) {
    // A row ends each value with a delimiter, the last one too, while the header only puts
    // delimiters between names. A trailing space, as in "x ", is no reason to quote.
    EXPECT_EQ(ImportCsvRow({"Boiler.Pump.Speed", "double", "", "x "}), "Boiler.Pump.Speed;double;;x ;");
    EXPECT_EQ(ImportCsvRow({"ns=2;s=Tank.Level", "say \"hi\"", "a\r\nb", "c\nd"}),
              "\"ns=2;s=Tank.Level\";\"say \"\"hi\"\"\";\"a\r\nb\";\"c\nd\";");
    // Two delimiters stand for two empty values: on reading, the final delimiter closes the second
    // value and adds no third.
    EXPECT_EQ(ImportCsvRow({"", ""}), ";;");
    EXPECT_EQ(ImportCsvHeader({"Name", "DataType", "Access"}), "Name;DataType;Access");
}

// One line to split and the fields it must give. The name becomes the suffix of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct LineCase {
    const char* name;
    std::string line;
    std::string delimiter;
    Fields fields;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SplitLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SplitLine, GivesTheFields) {
    const auto& c = GetParam();
    // The third argument is left at its default, and no case may then report an open quote, not
    // even NeverClosedSplitsAsBefore.
    const auto got = SplitImportCsvLine(c.line, c.delimiter);
    EXPECT_EQ(got.fields, c.fields);
    EXPECT_FALSE(got.quoteOpen);
}

// A quote opens a quoted value only at the start of a field, and it closes only before a delimiter
// or the line end. Otherwise the field is split as plain text and keeps its quotes: "a"b;c";d
// gives "a"b, then c", then d. For final delimiters, a;b;;; has three: the first closes b and the
// other two each close an empty field, so four fields come out.
INSTANTIATE_TEST_SUITE_P(Cases, SplitLine, ::testing::Values(
    LineCase{"Plain", "a;b", ";", {"a", "b"}},
    LineCase{"EmptyLineHasNoFields", "", ";", {}},
    LineCase{"EmptyMiddleField", "a;;b", ";", {"a", "", "b"}},
    LineCase{"FinalDelimiterAddsNoField", "a;b;", ";", {"a", "b"}},
    LineCase{"NFinalDelimitersAddNMinus1", "a;b;;;", ";", {"a", "b", "", ""}},
    LineCase{"DelimiterAlone", ";", ";", {""}},
    LineCase{"QuotedDelimiterStaysInTheValue", "x;\"ns=2;s=Tank.Level\";y;", ";", {"x", "ns=2;s=Tank.Level", "y"}},
    LineCase{"QuotedAtLineEnd", "x;\"a;b\"", ";", {"x", "a;b"}},
    LineCase{"DoubledQuotes", "\"say \"\"hi\"\"\";z", ";", {"say \"hi\"", "z"}},
    LineCase{"QuotedEmpty", "\"\";x", ";", {"", "x"}},
    LineCase{"QuoteFollowedByTextSplitsAsBefore", "\"Pump\" main;x", ";", {"\"Pump\" main", "x"}},
    LineCase{"LoneQuoteInsideSplitsAsBefore", "\"a\"b;c\";d", ";", {"\"a\"b", "c\"", "d"}},
    LineCase{"NeverClosedSplitsAsBefore", "\"open;x;y", ";", {"\"open", "x", "y"}},
    LineCase{"QuoteInsideAFieldIsText", "a\"b;c", ";", {"a\"b", "c"}},
    LineCase{"LongDelimiter", "a::\"b::c\"::d", "::", {"a", "b::c", "d"}},
    LineCase{"Tab", "a\t\"b\tc\"\td", "\t", {"a", "b\tc", "d"}},
    LineCase{"Comma", "x,y", ",", {"x", "y"}},
    LineCase{"QuotesArePlainWhenTheDelimiterHoldsOne", "\"a\";b", "\";", {"\"a", "b"}}),
    [](const auto& info) { return info.param.name; });

TEST(SplitLine, ReportsAQuoteOpenAtTheLineEndWhenMoreLinesFollow) {
    // With true, more lines follow, so an open quote is reported and the caller can join the next
    // line and split the longer text again. With false nothing can close the quote, and the same
    // line falls back to plain text.
    auto first = SplitImportCsvLine("Tank;\"first line", ";", true);
    EXPECT_TRUE(first.quoteOpen);
    auto joined = SplitImportCsvLine("Tank;\"first line\r\nsecond\";x;", ";", true);
    EXPECT_FALSE(joined.quoteOpen);
    EXPECT_EQ(joined.fields, (Fields{"Tank", "first line\r\nsecond", "x"}));
    auto last = SplitImportCsvLine("Tank;\"first line", ";", false);
    EXPECT_FALSE(last.quoteOpen);
    EXPECT_EQ(last.fields, (Fields{"Tank", "\"first line"}));
}

// Outside quotes a line break ends a record, a blank line gives a record without fields, and the
// last line needs no break. Inside quotes CR LF, LF and CR all stay in the value unchanged.
TEST(SplitText, CutsLinesAndJoinsQuotedLineBreaks) {
    const std::string text =
        "Name;Comment\r\n"
        "a;\"two\r\nlines\";\r\n"
        "\r\n"
        "b;\"three\nshort\rlines\"\n"
        "c;d;";
    EXPECT_EQ(SplitImportCsvText(text, ";"),
              (std::vector<Fields>{{"Name", "Comment"}, {"a", "two\r\nlines"}, {}, {"b", "three\nshort\rlines"},
                                   {"c", "d"}}));
}

// The quote before x does not close the one before open, because x follows it instead of a
// delimiter or line end. The search thus runs to the end of the text, and the lines it passed must
// still come out as separate records.
TEST(SplitText, AQuoteNeverClosedLeavesItsLineAndTheNextOnesAsBefore) {
    const std::string text = "a;\"open\r\nb;c\r\n\"x;y\r\n";
    EXPECT_EQ(SplitImportCsvText(text, ";"), (std::vector<Fields>{{"a", "\"open"}, {"b", "c"}, {"\"x", "y"}}));
}

TEST(SplitText, ALoneQuoteOnALaterLineLeavesTheFieldAsBefore) {
    const std::string text = "a;\"open\r\nb\"c;d\r\n";
    EXPECT_EQ(SplitImportCsvText(text, ";"), (std::vector<Fields>{{"a", "\"open"}, {"b\"c", "d"}}));
}

TEST(SplitText, AnOldUnquotedFileSplitsAsBefore) {
    const std::string text =
        "Name;DataType;Access;Comment\r\n"
        "Tank.Level;float;ReadOnly;level \"main\";\r\n"
        "Valve;bool;ReadWrite;;\r\n"
        "\r\n";
    EXPECT_EQ(SplitImportCsvText(text, ";"),
              (std::vector<Fields>{{"Name", "DataType", "Access", "Comment"},
                                   {"Tank.Level", "float", "ReadOnly", "level \"main\""},
                                   {"Valve", "bool", "ReadWrite", ""},
                                   {}}));
    // Empty text has no records at all, while a single line feed ends one blank line and so gives
    // one record.
    EXPECT_TRUE(SplitImportCsvText("", ";").empty());
    EXPECT_EQ(SplitImportCsvText("\n", ";").size(), 1u);
}

// The rows hold what could upset a round trip: a delimiter inside a value, a value that is only a
// quote or only a delimiter, a line break, and a row of nothing but empty values.
TEST(SplitText, ReadsBackWhatTheWriterWrote) {
    const std::vector<Fields> rows = {
        {"Boiler.Pump.Speed", "double", "ReadWrite", "pump; main", "ns=2;s=Boiler.Pump.Speed", "same"},
        {"Line1", "string", "", "a \"quoted\" word\r\nand a second line", "\"", ""},
        {"", ""},
        {";"},
    };
    std::string text = ImportCsvHeader({"Name", "DataType"}) + "\r\n";
    for (const auto& r : rows) text += ImportCsvRow(r) + "\r\n";
    auto back = SplitImportCsvText(text, ";");
    ASSERT_EQ(back.size(), rows.size() + 1);
    EXPECT_EQ(back[0], (Fields{"Name", "DataType"}));
    back.erase(back.begin());
    EXPECT_EQ(back, rows);
}

// Each record says which of its fields were quoted and the line it starts
// on, whatever the line breaks inside quotes or between records.
TEST(SplitRecords, TellTheirQuotingAndTheirFirstLine) {
    const auto records =
        SplitImportCsvRecords("a;\"b;c\";d\r\n\"two\r\nlines\";x\n\ny; \"z\" \rlast", ";");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].fields, (Fields{"a", "b;c", "d"}));
    EXPECT_EQ(records[0].quoted, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(records[1].fields, (Fields{"two\r\nlines", "x"}));
    EXPECT_EQ(records[1].quoted, (std::vector<bool>{true, false}));
    EXPECT_EQ(records[3].fields, (Fields{"y", " \"z\" "}));
    EXPECT_EQ(records[3].quoted, (std::vector<bool>{false, false}));
    std::vector<size_t> lines;
    for (const auto& record : records) lines.push_back(record.line);
    EXPECT_EQ(lines, (std::vector<size_t>{1, 2, 4, 5, 6}));
    EXPECT_EQ(ImportCsvQuoted("say \"hi\""), "\"say \"\"hi\"\"\"");
}

}  // namespace
