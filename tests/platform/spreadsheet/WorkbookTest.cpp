// Workbooks made by libxlsxwriter and zipped by hand, read back cell by
// cell and compared with what xlsx2csv reads from the same files; files
// that are no workbook are refused with a reason.
#include <gtest/gtest.h>

#include <tuple>

#include "spreadsheet/Workbook.h"
#include "spreadsheet/XmlPart.h"
#include "support/XlsxFixture.h"

namespace {

using spreadsheet::TWorkbook;

// Rows and columns count from 1 in the book but from 0 in the result: cells[4][3] is D5. An
// unreadable cell gets a marker, so that it cannot be taken for a blank one, which reads as "".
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
    // This cuts as well as pads: with 3 columns a row of four loses its last cell.
    row.resize(columns);
    return row;
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Each test gets a fixture of its own, but within a test the same book and fault serve every Open,
// so these tests also show that an Open leaves nothing of the one before.
class Workbook : public ::testing::Test {
protected:
    TTempFolder dir_;
    // Built from dir_, which therefore has to be declared before it.
    std::string path_ = dir_ / "tags.xlsx";
    TWorkbook book_;
    spreadsheet::TWorkbookFault fault_;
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
    ASSERT_TRUE(book_.Open(path_, fault_)) << int(fault_.kind) << " " << fault_.part;
    // The blank fourth row counts, since the fifth one below it has cells.
    EXPECT_EQ(book_.UsedRowCount(), 5);
    const auto cells = AllCells(book_, 4);
    EXPECT_EQ(cells[1], (std::vector<std::string>{"M1", "A", "Word", "Двигатель 1"}));
    EXPECT_EQ(cells[2], (std::vector<std::string>{" lead and trail ", "A.B", "10", "2.5"}));
    EXPECT_EQ(cells[3], (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(cells[4][3], "1E20");
    const auto other = Xlsx2CsvRows(dir_, path_);
    ASSERT_EQ(other.size(), 5u);
    // The row of index 3 is the blank one; padding brings it to the four empty texts that the book
    // gives.
    for (size_t r : {0u, 1u, 2u, 3u}) EXPECT_EQ(Padded(other[r], 4), cells[r]) << "row " << r + 1;
    // The fifth row is compared without its last cell, whose text 1E20 is checked against the book
    // alone.
    EXPECT_EQ(Padded(other[4], 3), (std::vector<std::string>{"x;y\"z", "line\nbreak", "-7"}));
}

TEST_F(Workbook, BooleansReadAsTrueAndFalse) {
    ASSERT_TRUE(WriteXlsxWorkbook(path_, {{true, false, std::string("True")}}, dir_.Path()));
    ASSERT_TRUE(book_.Open(path_, fault_)) << int(fault_.kind) << " " << fault_.part;
    // The third cell is the string "True", which reads just like the boolean beside it.
    EXPECT_EQ(AllCells(book_, 3)[0], (std::vector<std::string>{"True", "False", "True"}));
    const auto other = Xlsx2CsvRows(dir_, path_);
    ASSERT_EQ(other.size(), 1u);
    // xlsx2csv writes booleans in capitals, so its row is checked against a list of its own and
    // not against the book's cells.
    EXPECT_EQ(other[0], (std::vector<std::string>{"TRUE", "FALSE", "True"}));
}

TEST_F(Workbook, HandZippedInlineStringsRunsAndCellsWithoutReference) {
    // A cell without a reference takes the column after the cell before it, and a row without a
    // number follows the row before it. So the first row fills A1 to E1 from the single reference
    // A1, and in the second the cell after C2 is D2.
    const std::string data =
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Motor_x000D_</t></is></c>"
        "<c t=\"inlineStr\"><is><r><t>Pa</t></r><r><t xml:space=\"preserve\">rt </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>skip</t></rPh></is></c>"
        "<c t=\"s\"><v>0</v></c><c t=\"str\"><f>A1</f><v>x_x005F_y</v></c><c t=\"e\"><v>#N/A</v></c></row>"
        "<row><c r=\"C2\" t=\"b\"><v>1</v></c><c><v>3.0</v></c></row>";
    // The one shared string is made of two runs, which are joined to "richtext"; the phonetic text
    // in rPh belongs to neither kind of string and is left out.
    ASSERT_TRUE(WriteZipParts(path_, MinimalWorkbookParts(data, "", "<si><r><t>rich</t></r><r><rPr><b/></rPr><t>"
                                                                    "text</t></r><rPh><t>no</t></rPh></si>")));
    ASSERT_TRUE(book_.Open(path_, fault_)) << int(fault_.kind) << " " << fault_.part;
    EXPECT_EQ(book_.UsedRowCount(), 2);
    const auto cells = AllCells(book_, 5);
    // In "x_x005F_y" the escape _x005F_ stands for one underscore, hence "x_y". The space at the
    // end of the second run of B1 is kept.
    EXPECT_EQ(cells[0], (std::vector<std::string>{"Motor\r", "Part ", "richtext", "x_y", "#N/A"}));
    // The columns before C2 and after D2 hold no cell and read as empty text, not as unreadable.
    EXPECT_EQ(cells[1], (std::vector<std::string>{"", "", "True", "3", ""}));
    // xlsx2csv places cells only by their reference, keeps only the first
    // run of an inline string and leaves escapes as they are: the first row
    // is compared without B1, escapes undone.
    const auto other = Xlsx2CsvRows(dir_, path_);
    ASSERT_FALSE(other.empty());
    auto first = Padded(other[0], 5);
    for (auto& text : first) text = spreadsheet::UndoStringEscapes(text);
    // The padding above makes sure that there is a second element to erase.
    first.erase(first.begin() + 1);
    EXPECT_EQ(first, (std::vector<std::string>{"Motor\r", "richtext", "x_y", "#N/A"}));
}

TEST_F(Workbook, RowCountFromTheDimensionButNotBeyondTheRowsHeld) {
    const std::string rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"4\"><c r=\"A4\"><v>4</v></c></row>";
    // The last row held is 4. A dimension ending at row 3 lowers the count to 3 even though row 4
    // has a value, one ending at row 9 is cut to 4, and a missing or unreadable one leaves the
    // rows held to decide.
    const std::pair<const char*, int32_t> cases[] = {{"", 4}, {"A1:G3", 3}, {"A1:G9", 4}, {"bad", 4}};
    for (const auto& [dimension, count] : cases) {
        ASSERT_TRUE(WriteZipParts(path_, MinimalWorkbookParts(rows, dimension)));
        ASSERT_TRUE(book_.Open(path_, fault_)) << int(fault_.kind) << " " << fault_.part;
        EXPECT_EQ(book_.UsedRowCount(), count) << dimension;
    }
}

// The used range ends at the last row with a cell, with or without a
// value: rows listed without cells (as far as the last row of a sheet)
// are no used rows, whatever the dimension says.
TEST_F(Workbook, ARowWithoutCellsIsNoUsedRow) {
    const std::string head = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    // A cell with a style and no value still makes its row a used one.
    const std::string emptyCell = "<row r=\"4\"><c r=\"B4\" s=\"1\"/></row>";
    const std::string cellLess = "<row r=\"7\" ht=\"20\"/><row r=\"1048576\"></row>";
    // The rows 7 and 1048576 of cellLess never count, not even where the dimension reaches that
    // far; the same last row with a single empty cell in it does.
    const std::tuple<std::string, const char*, int32_t> cases[] = {
        {head + cellLess, "", 1},
        {head + emptyCell + cellLess, "", 4},
        {head + emptyCell + cellLess, "A1:G1048576", 4},
        {head + "<row r=\"1048576\"><c r=\"A1048576\"/></row>", "", 1048576},
    };
    for (const auto& [rows, dimension, count] : cases) {
        ASSERT_TRUE(WriteZipParts(path_, MinimalWorkbookParts(rows, dimension)));
        ASSERT_TRUE(book_.Open(path_, fault_)) << int(fault_.kind) << " " << fault_.part;
        EXPECT_EQ(book_.UsedRowCount(), count) << rows << " " << dimension;
    }
}

// 1,000 rows of 15,000 cells without a value each, about 120 KB zipped: the
// cells are counted as they are read and only the values are held.
TEST_F(Workbook, ASheetOfMillionsOfEmptyCellsIsReadHoldingItsValuesOnly) {
    ASSERT_TRUE(WriteZipParts(path_, MinimalWorkbookParts(SparseTagTableRows(1000, 15000))));
    // Guards what the test is about: some 15 million cells have to come from a file this small, so
    // its size says nothing about the memory a careless reader would take.
    ASSERT_LT(ReadWholeFile(path_).size(), 150000u);
    ASSERT_TRUE(book_.Open(path_, fault_)) << int(fault_.kind) << " " << fault_.part;
    // The heading row and the 1000 rows of tags, so the tag T1000 stands in row 1001.
    EXPECT_EQ(book_.UsedRowCount(), 1001);
    EXPECT_EQ(book_.CellText(1, 4), "Logical Address");
    EXPECT_EQ(book_.CellText(1001, 1), "T1000");
    EXPECT_EQ(book_.CellText(1001, 4), "%MW2000");
    EXPECT_EQ(book_.CellText(1001, 8), "");
    // A column far out among the cells without a value: it reads as empty text, just like a cell
    // that was never listed.
    EXPECT_EQ(book_.CellText(1001, 15007), "");
}

TEST_F(Workbook, AValueThatCannotBeReadIsReportedForItsCellOnly) {
    ASSERT_TRUE(WriteZipParts(path_, MinimalWorkbookParts("<row><c t=\"s\"><v>5</v></c><c><v>1</v></c></row>")));
    // The book opens although index 5 names no shared string; the fault shows only when that cell
    // is asked for, and the cell beside it still reads.
    ASSERT_TRUE(book_.Open(path_, fault_)) << int(fault_.kind) << " " << fault_.part;
    EXPECT_FALSE(book_.CellText(1, 1).has_value());
    EXPECT_EQ(book_.CellText(1, 2), "1");
}

// Markup inside a processing instruction is its text, however much of it.
TEST_F(Workbook, AnInstructionHoldingMarkupIsSkipped) {
    auto parts = MinimalWorkbookParts("<row><c t=\"inlineStr\"><is><t>M1</t></is></c></row>");
    // The instruction goes in front of the root element. Were its content counted as elements,
    // 50000 open ones would go far past the 64 levels allowed and the part would be refused as too
    // deep.
    for (auto& [name, content] : parts)
        if (name == "xl/worksheets/sheet1.xml") content.insert(content.find("<worksheet"), "<?x " + Repeated("<a>", 50000) + "?>");
    ASSERT_TRUE(WriteZipParts(path_, parts));
    ASSERT_TRUE(book_.Open(path_, fault_)) << int(fault_.kind) << " " << fault_.part;
    EXPECT_EQ(book_.CellText(1, 1), "M1");
}

TEST_F(Workbook, FilesThatAreNoWorkbookAreRefusedWithAReason) {
    ASSERT_TRUE(WriteXlsxWorkbook(path_, {{std::string("Name")}}, dir_.Path()));
    // A real workbook, needed for the truncated case: a zip archive keeps its directory at the
    // end, so the first half of the bytes is no archive any more.
    const std::string good = ReadWholeFile(path_);
    const auto without = [](const std::string& name) {
        auto parts = MinimalWorkbookParts("");
        std::erase_if(parts, [&](const auto& p) { return p.first == name; });
        return parts;
    };
    // Only a part that is already there gets the new content; a name that matches none leaves the
    // parts as they were.
    const auto replaced = [](const std::string& name, const std::string& content) {
        auto parts = MinimalWorkbookParts("");
        for (auto& p : parts)
            if (p.first == name) p.second = content;
        return parts;
    };
    using Kind = spreadsheet::TWorkbookFaultKind;
    // What Open has to report. The part stays empty where the file is no archive at all, and the
    // detail names the culprit where there is one, such as "A3 2" for cell A3 found in row 2.
    struct Case {
        const char* what;
        std::string bytes;
        Kind kind;
        std::string part;
        std::string detail;
    };
    std::vector<Case> cases = {
        {"text", "Name;Path\r\n", Kind::NoArchive, "", ""},
        {"truncated", good.substr(0, good.size() / 2), Kind::NoArchive, "", ""},
        {"empty", "", Kind::NoArchive, "", ""},
    };
    const std::string sheet = "xl/worksheets/sheet1.xml";
    // Kept apart from the cases above because their bytes exist only once the parts have been
    // zipped. Several lie just past a limit: row 1048577, 16385 cells in a row where a sheet has
    // 16384 columns, and 100001 elements besides the root. The end tags without a start have to be
    // reported as not well formed, before the depth of what follows them matters.
    const std::vector<std::tuple<TZipParts, const char*, Kind, std::string, std::string>> archives = {
        {without("xl/workbook.xml"), "no workbook part", Kind::PartMissing, "xl/workbook.xml", ""},
        {without("xl/_rels/workbook.xml.rels"), "no relationships", Kind::PartMissing, "xl/_rels/workbook.xml.rels",
         ""},
        {without(sheet), "no sheet part", Kind::PartMissing, sheet, ""},
        {replaced(sheet, "<worksheet><sheetData>"), "unclosed", Kind::PartNotWellFormed, sheet, "1"},
        {replaced("xl/workbook.xml", "<workbook><sheets/></workbook>"), "no sheet", Kind::NoSheet, "xl/workbook.xml",
         ""},
        {replaced("xl/_rels/workbook.xml.rels",
                  "<Relationships><Relationship Id=\"rId1\" Target=\"../../etc/passwd\"/></Relationships>"),
         "outside", Kind::SheetOutside, "xl/_rels/workbook.xml.rels", "../../etc/passwd"},
        {MinimalWorkbookParts("<row r=\"2\"><c r=\"A3\"/></row>"), "cell of another row", Kind::CellNotInRow, sheet,
         "A3 2"},
        {MinimalWorkbookParts("<row r=\"0\"/>"), "row 0", Kind::BadRowNumber, sheet, "0"},
        {MinimalWorkbookParts("<row r=\"1048577\"/>"), "row beyond", Kind::BadRowNumber, sheet, "1048577"},
        {MinimalWorkbookParts("<row r=\"2\">" + Repeated("<c r=\"A2\"/>", 16385) + "</row>"), "a row of 16385 cells",
         Kind::RowTooManyCells, sheet, "2"},
        {MinimalWorkbookParts(Repeated("<b>", 50000) + Repeated("</b>", 50000)), "deep", Kind::PartTooDeep, sheet, ""},
        {replaced(sheet, Repeated("</z>", 200000) + Repeated("<b>", 200000) + Repeated("</b>", 200000) +
                             "<worksheet><sheetData/></worksheet>"),
         "closing first", Kind::PartNotWellFormed, sheet, "1"},
        {MinimalWorkbookParts("", "", Repeated("<r>", 70) + Repeated("</r>", 70)), "deep strings", Kind::PartTooDeep,
         "xl/sharedStrings.xml", ""},
        {replaced("xl/workbook.xml", "<workbook>" + Repeated("<x/>", 100001) + "</workbook>"), "many elements",
         Kind::PartTooManyElements, "xl/workbook.xml", ""},
    };
    // Zips each set of parts and reads the file back, so that the loop below can treat archives
    // and plain bytes alike.
    for (const auto& [parts, what, kind, part, detail] : archives) {
        ASSERT_TRUE(WriteZipParts(path_, parts));
        cases.push_back({what, ReadWholeFile(path_), kind, part, detail});
    }
    // The fault is not reset between the cases: an empty detail after a case that had one, as "no
    // sheet" after "unclosed", shows that Open clears it. After a refusal the book has to be
    // closed and without rows.
    for (auto& c : cases) {
        WriteWholeFile(path_, c.bytes);
        EXPECT_FALSE(book_.Open(path_, fault_)) << c.what;
        EXPECT_EQ(fault_.kind, c.kind) << c.what;
        EXPECT_EQ(fault_.part, c.part) << c.what;
        EXPECT_EQ(fault_.detail, c.detail) << c.what;
        EXPECT_FALSE(book_.IsOpen());
        EXPECT_EQ(book_.UsedRowCount(), 0);
    }
    // A file that cannot be read is told apart from one that can but is no archive, such as the
    // empty file above.
    EXPECT_FALSE(book_.Open(dir_ / "missing.xlsx", fault_));
    EXPECT_EQ(fault_.kind, Kind::FileUnreadable);
}

}  // namespace
