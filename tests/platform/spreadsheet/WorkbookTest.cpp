// Workbooks made by libxlsxwriter and zipped by hand, read back cell by
// cell and compared with what xlsx2csv reads from the same files; files
// that are no workbook are refused with a reason.
#include <gtest/gtest.h>

#include "spreadsheet/Workbook.h"
#include "spreadsheet/XmlPart.h"
#include "support/XlsxFixture.h"

namespace {

using spreadsheet::TWorkbook;

std::vector<std::vector<std::string>> AllCells(const TWorkbook& book, int32_t columns) {
    std::vector<std::vector<std::string>> rows;
    for (int32_t r = 1; r <= book.UsedRowCount(); ++r) {
        rows.emplace_back();
        for (int32_t c = 1; c <= columns; ++c) rows.back().push_back(book.CellText(r, c).value_or("<unreadable>"));
    }
    return rows;
}

// xlsx2csv leaves out the cells after the last one of a row.
std::vector<std::string> Padded(std::vector<std::string> row, size_t columns) {
    row.resize(columns);
    return row;
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class Workbook : public ::testing::Test {
protected:
    TTempFolder dir_;
    std::string path_ = dir_ / "tags.xlsx";
    TWorkbook book_;
    std::string reason_;
};

TEST_F(Workbook, SharedStringsNumbersAndBooleansAgreeWithXlsx2csv) {
    const std::vector<TXlsxRow> rows = {
        {std::string("Name"), std::string("Path"), std::string("Data Type"), std::string("Comment")},
        {std::string("M1"), std::string("A"), std::string("Word"), std::string("Двигатель 1")},
        {std::string(" lead and trail "), std::string("A.B"), 10.0, 2.5},
        {},
        {std::string("x;y\"z"), std::string("line\nbreak"), -7.0, 1e20},
    };
    ASSERT_TRUE(WriteXlsxWorkbook(path_, rows, dir_.Path()));
    ASSERT_TRUE(book_.Open(path_, reason_)) << reason_;
    EXPECT_EQ(book_.UsedRowCount(), 5);
    const auto cells = AllCells(book_, 4);
    EXPECT_EQ(cells[1], (std::vector<std::string>{"M1", "A", "Word", "Двигатель 1"}));
    EXPECT_EQ(cells[2], (std::vector<std::string>{" lead and trail ", "A.B", "10", "2.5"}));
    EXPECT_EQ(cells[3], (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(cells[4][3], "1E20");
    const auto other = Xlsx2CsvRows(dir_, path_);
    ASSERT_EQ(other.size(), 5u);
    for (size_t r : {0u, 1u, 2u, 3u}) EXPECT_EQ(Padded(other[r], 4), cells[r]) << "row " << r + 1;
    EXPECT_EQ(Padded(other[4], 3), (std::vector<std::string>{"x;y\"z", "line\nbreak", "-7"}));
}

TEST_F(Workbook, BooleansReadAsTrueAndFalse) {
    ASSERT_TRUE(WriteXlsxWorkbook(path_, {{true, false, std::string("True")}}, dir_.Path()));
    ASSERT_TRUE(book_.Open(path_, reason_)) << reason_;
    EXPECT_EQ(AllCells(book_, 3)[0], (std::vector<std::string>{"True", "False", "True"}));
    const auto other = Xlsx2CsvRows(dir_, path_);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0], (std::vector<std::string>{"TRUE", "FALSE", "True"}));
}

TEST_F(Workbook, HandZippedInlineStringsRunsAndCellsWithoutReference) {
    const std::string data =
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Motor_x000D_</t></is></c>"
        "<c t=\"inlineStr\"><is><r><t>Pa</t></r><r><t xml:space=\"preserve\">rt </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>skip</t></rPh></is></c>"
        "<c t=\"s\"><v>0</v></c><c t=\"str\"><f>A1</f><v>x_x005F_y</v></c><c t=\"e\"><v>#N/A</v></c></row>"
        "<row><c r=\"C2\" t=\"b\"><v>1</v></c><c><v>3.0</v></c></row>";
    ASSERT_TRUE(WriteZipParts(path_, MinimalWorkbookParts(data, "", "<si><r><t>rich</t></r><r><rPr><b/></rPr><t>"
                                                                    "text</t></r><rPh><t>no</t></rPh></si>")));
    ASSERT_TRUE(book_.Open(path_, reason_)) << reason_;
    EXPECT_EQ(book_.UsedRowCount(), 2);
    const auto cells = AllCells(book_, 5);
    EXPECT_EQ(cells[0], (std::vector<std::string>{"Motor\r", "Part ", "richtext", "x_y", "#N/A"}));
    EXPECT_EQ(cells[1], (std::vector<std::string>{"", "", "True", "3", ""}));
    // xlsx2csv places cells only by their reference, keeps only the first
    // run of an inline string and leaves escapes as they are: the first row
    // is compared without B1, escapes undone.
    const auto other = Xlsx2CsvRows(dir_, path_);
    ASSERT_FALSE(other.empty());
    auto first = Padded(other[0], 5);
    for (auto& text : first) text = spreadsheet::UndoStringEscapes(text);
    first.erase(first.begin() + 1);
    EXPECT_EQ(first, (std::vector<std::string>{"Motor\r", "richtext", "x_y", "#N/A"}));
}

TEST_F(Workbook, RowCountFromTheDimensionButNotBeyondTheRowsHeld) {
    const std::string rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"4\"><c r=\"A4\"><v>4</v></c></row>";
    const std::pair<const char*, int32_t> cases[] = {{"", 4}, {"A1:G3", 3}, {"A1:G9", 4}, {"bad", 4}};
    for (const auto& [dimension, count] : cases) {
        ASSERT_TRUE(WriteZipParts(path_, MinimalWorkbookParts(rows, dimension)));
        ASSERT_TRUE(book_.Open(path_, reason_)) << reason_;
        EXPECT_EQ(book_.UsedRowCount(), count) << dimension;
    }
}

TEST_F(Workbook, AValueThatCannotBeReadIsReportedForItsCellOnly) {
    ASSERT_TRUE(WriteZipParts(path_, MinimalWorkbookParts("<row><c t=\"s\"><v>5</v></c><c><v>1</v></c></row>")));
    ASSERT_TRUE(book_.Open(path_, reason_)) << reason_;
    EXPECT_FALSE(book_.CellText(1, 1).has_value());
    EXPECT_EQ(book_.CellText(1, 2), "1");
}

// Markup inside a processing instruction is its text, however much of it.
TEST_F(Workbook, AnInstructionHoldingMarkupIsSkipped) {
    auto parts = MinimalWorkbookParts("<row><c t=\"inlineStr\"><is><t>M1</t></is></c></row>");
    for (auto& [name, content] : parts)
        if (name == "xl/worksheets/sheet1.xml") content.insert(content.find("<worksheet"), "<?x " + Repeated("<a>", 50000) + "?>");
    ASSERT_TRUE(WriteZipParts(path_, parts));
    ASSERT_TRUE(book_.Open(path_, reason_)) << reason_;
    EXPECT_EQ(book_.CellText(1, 1), "M1");
}

TEST_F(Workbook, FilesThatAreNoWorkbookAreRefusedWithAReason) {
    ASSERT_TRUE(WriteXlsxWorkbook(path_, {{std::string("Name")}}, dir_.Path()));
    const std::string good = ReadWholeFile(path_);
    const auto without = [](const std::string& name) {
        auto parts = MinimalWorkbookParts("");
        std::erase_if(parts, [&](const auto& p) { return p.first == name; });
        return parts;
    };
    const auto replaced = [](const std::string& name, const std::string& content) {
        auto parts = MinimalWorkbookParts("");
        for (auto& p : parts)
            if (p.first == name) p.second = content;
        return parts;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"text", "Name;Path\r\n", "no workbook archive"},
        {"truncated", good.substr(0, good.size() / 2), "no workbook archive"},
        {"empty", "", "no workbook archive"},
    };
    const std::vector<std::pair<TZipParts, const char*>> archives = {
        {without("xl/workbook.xml"), "xl/workbook.xml is missing"},
        {without("xl/_rels/workbook.xml.rels"), "workbook.xml.rels is missing"},
        {without("xl/worksheets/sheet1.xml"), "sheet1.xml is missing"},
        {replaced("xl/worksheets/sheet1.xml", "<worksheet><sheetData>"), "not well-formed"},
        {replaced("xl/workbook.xml", "<workbook><sheets/></workbook>"), "names no sheet"},
        {replaced("xl/_rels/workbook.xml.rels",
                  "<Relationships><Relationship Id=\"rId1\" Target=\"../../etc/passwd\"/></Relationships>"),
         "outside the workbook"},
        {MinimalWorkbookParts("<row r=\"2\"><c r=\"A3\"/></row>"), "does not lie in row 2"},
        {MinimalWorkbookParts("<row r=\"0\"/>"), "row number 0"},
        {MinimalWorkbookParts("<row r=\"1048577\"/>"), "row number"},
        {MinimalWorkbookParts(Repeated("<b>", 50000) + Repeated("</b>", 50000)), "deeper than 64 levels"},
        {replaced("xl/worksheets/sheet1.xml", Repeated("</z>", 200000) + Repeated("<b>", 200000) +
                                                  Repeated("</b>", 200000) + "<worksheet><sheetData/></worksheet>"),
         "sheet1.xml: the sheet is not well-formed"},
        {MinimalWorkbookParts("", "", Repeated("<r>", 70) + Repeated("</r>", 70)),
         "xl/sharedStrings.xml nests elements deeper"},
    };
    for (const auto& [parts, reason] : archives) {
        ASSERT_TRUE(WriteZipParts(path_, parts));
        cases.push_back({reason, ReadWholeFile(path_), reason});
    }
    for (auto& c : cases) {
        WriteWholeFile(path_, c.bytes);
        EXPECT_FALSE(book_.Open(path_, reason_)) << c.what;
        EXPECT_NE(reason_.find(c.reason), std::string::npos) << c.what << ": " << reason_;
        EXPECT_FALSE(book_.IsOpen());
        EXPECT_EQ(book_.UsedRowCount(), 0);
    }
    EXPECT_FALSE(book_.Open(dir_ / "missing.xlsx", reason_));
    EXPECT_EQ(reason_, "the file cannot be read");
}

}  // namespace
