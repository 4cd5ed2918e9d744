// Result rows from the export tree, for data-block and tag-table sources,
// and the tag-table reader over workbooks made by the test.
#include <gtest/gtest.h>

#include "SiemensRows.h"
#include "SiemensTestSupport.h"
#include "SourceTree.h"
#include "TagTableReader.h"
#include "support/XlsxFixture.h"
#include "win/TextCodec.h"

namespace {

using namespace qrv::siemens;
using namespace qrv::siemens::test;
using qrv::util::NodeValue;
using qrv::util::TCheckState;
using qrv::util::TImportNode;

// The reader compares captions exactly, letter case included: "name" in place of "Name" is enough
// to have a workbook refused. Cells built by Row must keep this column order.
const std::vector<TXlsxValue> kCaptions = {std::string("Name"),        std::string("Path"),
                                           std::string("Data Type"),   std::string("Logical Address"),
                                           std::string("Comment"),     std::string("Hmi Visible"),
                                           std::string("Hmi Accessible")};

// The last two cells stay booleans instead of text, so the workbook holds real boolean cells,
// which xlsx2csv prints as TRUE. The defaults give a tag that ends up ReadWrite; accessible =
// false turns it into ReadOnly.
TXlsxRow Row(const char* name, const char* path, const char* type, const char* address, const char* comment,
             bool visible = true, bool accessible = true) {
    return {std::string(name), std::string(path), std::string(type), std::string(address), std::string(comment),
            visible, accessible};
}

// Visits the whole tree without stopping early, so with equal full names the last one visited
// wins. The result is nullptr when nothing matches, and Move hands it straight to Check, so the
// names given to Move have to exist in the source tree.
TImportNode* Find(const qrv::util::TImportTree& tree, const std::string& fullName) {
    TImportNode* found = nullptr;
    tree.ForEach([&](TImportNode* n) {
        if (qrv::siemens::SourceFullName(n) == fullName) found = n;
    });
    return found;
}

// Holds the state of one run from workbook to result file. The steps depend on each other: Read
// fills lists_, FillSourceTree builds trees_.source from them, Move carries ticked tags under
// trees_.exportRoot, and ResultFile writes what is there. Messages of both the reader and the
// result writer gather in shown_, in order.
class SiemensRows_ : public ::testing::Test {
protected:
    // The file name is fixed, so a second Write in a test replaces the first workbook. A failed
    // write is recorded by EXPECT_TRUE, yet the path is still returned and the test goes on.
    std::string Write(const std::vector<TXlsxRow>& rows) {
        const std::string path = dir_ / "tags.xlsx";
        EXPECT_TRUE(WriteXlsxWorkbook(path, rows, dir_.Path()));
        return path;
    }
    // The second callback returns its text unchanged, so tests can compare messages with the
    // reader's own wording.
    bool Read(const std::string& path) {
        return ReadTagTable(path, lists_, {[this](const std::string& t) { shown_.push_back(t); },
                                           [](const std::string& t) { return t; }});
    }
    // Moves the tags of the full names under the export root.
    void Move(const std::vector<std::string>& fullNames) {
        // All names are ticked first and then moved in one step, so each Find still sees the
        // source tree as it was before the move.
        for (const auto& n : fullNames) trees_.source.Check(Find(trees_.source, n), TCheckState::Checked);
        trees_.MoveCheckedTagsToExport();
    }
    // The flag tells SiemensRows which form of address to split, "%MW10" or "INT,2", and dbNumber
    // goes into the NumberDB column of each row. The returned text is the file's raw bytes, which
    // are Windows-1251 and not UTF-8.
    std::string ResultFile(bool dataBlockSource, const std::string& dbNumber) {
        const std::string csv = dir_ / "qrvimport.csv";
        const auto rows = SiemensRows(CollectExportTags(trees_.exportRoot), dataBlockSource, dbNumber);
        EXPECT_EQ(qrv::util::WriteImportResultFile(csv, rows, SiemensResultFilePolicy("no path"),
                                                   [this](const std::string& t) { shown_.push_back(t); }),
                  qrv::util::TResultWrite::Written);
        return ReadWholeFile(csv);
    }

    TTempFolder dir_;
    TElementLists lists_;
    TSiemensTrees trees_;
    std::vector<std::string> shown_;
};

// Ten captions with no semicolon after the last one, whereas each data row does end in a
// semicolon.
constexpr const char* kHeader = "Name;DataType;Access;Comment;Area;S7DataType;NumberDB;AddressByte;NumberBit;AmountBytes\r\n";

TEST_F(SiemensRows_, ATagTableGivesGroupsByRunsOfPathAndItsRows) {
    const std::string path = Write({kCaptions, Row("M1", "A", "Word", "%MW10", "c"), Row("M2", "A", "LReal", "%MD20", ""),
                                    Row("I3", "B", "Bool", "%I0.3", "in", true, false),
                                    Row("S", "A", "String", "%MB100", "")});
    ASSERT_TRUE(Read(path));
    std::vector<std::string> kinds;
    for (int32_t i = 0; i < lists_.Count(); ++i) {
        const auto pieces = ElementPieces(lists_.elements.Text(i));
        // Packs one element into a short text: first letter of its kind, its name, its value.
        // "VM12" is therefore V, tag M1, value 2, and "OA1" is O, group A, value 1.
        kinds.push_back(pieces[0].substr(0, 1) + pieces[2] + std::to_string(lists_.elements.items[i]->value));
    }
    // Path A comes back after B and opens a second group element, because only neighbouring rows
    // with the same path share one.
    EXPECT_EQ(kinds, (std::vector<std::string>{"OA1", "VM12", "VM22", "OB1", "VI32", "OA1", "VS2"}));
    // The lists run parallel and groups take an index too: 0 is group A, 1 is M1, so 2 is M2, the
    // LReal tag.
    EXPECT_EQ(std::string(lists_.serverTypes.Text(2)), "double");
    EXPECT_EQ(std::string(lists_.s7Types.Text(2)), "LREAL");
    ASSERT_TRUE(FillSourceTree(trees_, lists_, false));
    Move({"A.M1", "B.I3", "A.S"});
    // Names lose their group because the tags were moved directly under the export root.
    // AmountBytes is 256 for the String and 0 for the Word and the Bool.
    EXPECT_EQ(ResultFile(false, "0"), std::string(kHeader) +
                                          "M1;uint16;ReadWrite;c;M;WORD;0;10;0;0;\r\n"
                                          "I3;bool;ReadOnly;in;I;BOOL;0;0;3;0;\r\n"
                                          "S;string;ReadWrite;;M;STRING;0;100;0;256;\r\n");
    // The cell texts the rows came from, as xlsx2csv reads them.
    const auto other = Xlsx2CsvRows(dir_, path);
    // Five rows are the captions and four tags.
    ASSERT_EQ(other.size(), 5u);
    EXPECT_EQ(other[1], (std::vector<std::string>{"M1", "A", "Word", "%MW10", "c", "TRUE", "TRUE"}));
}

TEST_F(SiemensRows_, WrongCaptionsAndUnreadableFilesLeaveTheListsAsTheyWere) {
    // A good table goes in first, so that lists left alone can be told from lists emptied by the
    // refusal.
    ASSERT_TRUE(Read(Write({kCaptions, Row("M1", "A", "Word", "%MW10", "c")})));
    const int32_t before = lists_.Count();
    auto captions = kCaptions;
    captions[0] = std::string("name");
    EXPECT_FALSE(Read(Write({captions, Row("X", "A", "Int", "%MW0", "")})));
    EXPECT_EQ(shown_, (std::vector<std::string>{"Неправильные Имена столбцов в таблице"}));
    EXPECT_EQ(lists_.Count(), before);
    const std::string truncated = dir_ / "truncated.xlsx";
    // A zip archive keeps its directory at the end, so cutting 40 bytes makes the workbook
    // impossible to open. The refusal then comes from opening it, before its captions matter.
    const std::string bytes = ReadWholeFile(dir_ / "tags.xlsx");
    WriteWholeFile(truncated, bytes.substr(0, bytes.size() - 40));
    EXPECT_FALSE(Read(truncated));
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_NE(shown_[1].find(truncated), std::string::npos) << shown_[1];
    // rfind with position 0 tests for a prefix; the reason after the colon is left open.
    EXPECT_EQ(shown_[1].rfind("Не удалось открыть книгу " + truncated + ": ", 0), 0u) << shown_[1];
    EXPECT_EQ(lists_.Count(), before);
}

// Stray end tags before a sheet's markup drove the parser's nesting out of
// bounds; a nesting too deep is refused the same way, naming the part.
TEST_F(SiemensRows_, WorkbooksThatOverflowedTheParserAreRefusedWithAMessage) {
    const auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    // The first sheet has no line breaks, hence "строка 1". The third has one cell more than the
    // 16384 allowed, all with the same reference B2, so it is the cells that are counted and not
    // distinct columns.
    const struct {
        std::string sheet;
        const char* reason;
    } cases[] = {
        {repeated("</z>", 200000) + repeated("<b>", 200000) + repeated("</b>", 200000) + "<worksheet/>",
         "часть xl/worksheets/sheet1.xml не является правильным XML (строка 1)"},
        {"<worksheet><sheetData>" + repeated("<row>", 50000) + "</sheetData></worksheet>",
         "в части xl/worksheets/sheet1.xml элементы вложены глубже 64 уровней"},
        {"<worksheet><sheetData><row r=\"2\">" + repeated("<c r=\"B2\"/>", 16385) + "</row></sheetData></worksheet>",
         "в части xl/worksheets/sheet1.xml в строке 2 больше 16384 ячеек"},
    };
    const std::string path = dir_ / "crafted.xlsx";
    for (const auto& c : cases) {
        auto parts = MinimalWorkbookParts("");
        // Bound by reference, so the sheet is replaced inside parts while the rest of the workbook
        // stays valid.
        for (auto& [name, content] : parts)
            if (name == "xl/worksheets/sheet1.xml") content = c.sheet;
        ASSERT_TRUE(WriteZipParts(path, parts));
        // One fixture serves all cases; without this the second case would find two messages.
        shown_.clear();
        EXPECT_FALSE(Read(path));
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0], "Не удалось открыть книгу " + path + ": " + c.reason);
        EXPECT_EQ(lists_.Count(), 0);
    }
}

// Unlike a refusal for wrong captions, a failure in a later row returns false with the lists
// already extended. False alone doesn't mean that lists_ is unchanged.
TEST_F(SiemensRows_, ARowThatCannotBeReadKeepsTheRowsBefore) {
    const std::string path = dir_ / "bad.xlsx";
    std::string header = "<row r=\"1\">";
    for (const char* c : {"Name", "Path", "Data Type", "Logical Address", "Comment", "Hmi Visible", "Hmi Accessible"})
        header += std::string("<c t=\"inlineStr\"><is><t>") + c + "</t></is></c>";
    header += "</row>";
    const std::string good =
        "<row r=\"2\"><c t=\"inlineStr\"><is><t>M1</t></is></c><c t=\"inlineStr\"><is><t>A</t></is></c></row>";
    // With t="s" the 9 is an index into the shared string table, while the other cells carry their
    // text inline.
    const std::string bad = "<row r=\"3\"><c t=\"s\"><v>9</v></c></row>";
    ASSERT_TRUE(WriteZipParts(path, MinimalWorkbookParts(header + good + bad)));
    EXPECT_FALSE(Read(path));
    EXPECT_EQ(shown_, (std::vector<std::string>{"Ошибка при обработке таблицы"}));
    // The two elements are group A and tag M1, both from row 2.
    EXPECT_EQ(lists_.Count(), 2);
}

// Rows whose cells hold no value (only formatted, or listed without
// cells) make no tag, up to the last row a sheet has; a row with a value
// anywhere, an empty text included, is a tag as before.
TEST_F(SiemensRows_, RowsWithoutACellValueMakeNoTag) {
    const std::string path = dir_ / "sparse.xlsx";
    const auto text = [](const std::string& ref, const std::string& value) {
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
    };
    std::string header = "<row r=\"1\">";
    for (const char* c : {"Name", "Path", "Data Type", "Logical Address", "Comment", "Hmi Visible", "Hmi Accessible"})
        header += std::string("<c t=\"inlineStr\"><is><t>") + c + "</t></is></c>";
    header += "</row>";
    // Row 3 has cells without values, row 4 has no cells, and row 5 has one empty text in column
    // C. Row 1048576 is the last row the xlsx format allows.
    const std::string rows = header + "<row r=\"2\">" + text("A2", "M1") + text("B2", "A") + "</row>" +
                             "<row r=\"3\"><c r=\"A3\" s=\"1\"/><c r=\"G3\"/></row><row r=\"4\"/>" +
                             "<row r=\"5\">" + text("C5", "") + "</row>" + "<row r=\"6\">" + text("A6", "M6") +
                             text("B6", "A") + "</row>" + "<row r=\"1048576\"><c r=\"A1048576\"/></row>";
    ASSERT_TRUE(WriteZipParts(path, MinimalWorkbookParts(rows, "A1:G1048576")));
    ASSERT_TRUE(Read(path));
    std::vector<std::string> names;
    for (int32_t i = 0; i < lists_.Count(); ++i) {
        const auto pieces = ElementPieces(lists_.elements.Text(i));
        names.push_back(pieces[0].substr(0, 1) + pieces[2]);
    }
    // Row 5 gives the nameless "O" and "V": its empty path ends the run of A, so M6 needs a new
    // group A. Rows 3, 4 and 1048576 leave nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"OA", "VM1", "O", "V", "OA", "VM6"}));
}

TEST_F(SiemensRows_, TheDataBlockFixtureGivesTheGoldenFile) {
    TParseRunState run;
    TTypeSizeTable sizes(dir_ / "sizes.cfg");
    TScriptedAsker asker;
    // The scripted reply to the parser's question for the block number; it comes back through
    // run.dbNumber as the 7 in the NumberDB column.
    asker.dbAnswer = "7";
    Readscl parser(run, sizes, asker);
    WriteWholeFile(dir_ / "motor.db",
                   "DATA_BLOCK \"Motor\"\r\n{ S7_Optimized_Access := 'FALSE' }\r\nVERSION : 0.1\r\nNON_RETAIN\r\n"
                   "   STRUCT \r\n      Run : Bool;\r\n      Fault : Bool;\r\n      Speed : Int;   // rpm\r\n"
                   "      Flags : Array[0..9] of Bool;\r\n      Temp : Real;\r\n   END_STRUCT;\r\n\r\nBEGIN\r\n"
                   "END_DATA_BLOCK\r\n");
    ASSERT_TRUE(parser.ReadDataBlockSource(dir_ / "motor.db", lists_));
    ASSERT_TRUE(FillSourceTree(trees_, lists_, true));
    TImportNode* flags = Find(trees_.source, "Motor.Struct.Flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->Record()->imageIndex, 27);
    // An array has no check box, so it can't be ticked for export as a whole.
    EXPECT_FALSE(flags->HasCheckBox());
    Move({"Motor.Struct.Run", "Motor.Struct.Speed"});
    // Run and Fault are bits 0 and 1 of byte 0, and an Int starts at an even byte, so Speed lies
    // at byte 2. Its comment "rpm" comes from the source line.
    EXPECT_EQ(ResultFile(true, run.dbNumber), std::string(kHeader) +
                                                  "Run;bool;ReadWrite;;DB;BOOL;7;0;0;0;\r\n"
                                                  "Speed;int16;ReadWrite;rpm;DB;INT;7;2;0;0;\r\n");
}

TEST_F(SiemensRows_, PathsEndAtTheExportRootAndRowsFollowTheTree) {
    ASSERT_TRUE(Read(Write({kCaptions, Row("T", "A", "Int", "%MW0", "Комментарий"), Row("U", "A", "Int", "%MW2", "")})));
    ASSERT_TRUE(FillSourceTree(trees_, lists_, false));
    TImportNode* root = trees_.CreateExportGroup(trees_.exportRoot, "Root", "");
    TImportNode* inner = trees_.CreateExportGroup(root, "G2", "");
    trees_.source.Check(Find(trees_.source, "A.U"), TCheckState::Checked);
    // U is dropped before T but on the root itself, after group Root was made there. T still comes
    // first below, since rows follow the tree and not the order of drops.
    trees_.DropOnExport(Find(trees_.source, "A.U"), trees_.exportRoot);
    trees_.source.Check(Find(trees_.source, "A.T"), TCheckState::Checked);
    trees_.DropOnExport(Find(trees_.source, "A.T"), inner);
    const auto tags = CollectExportTags(trees_.exportRoot);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].path, "Root.G2.T");
    // Neither the export root nor the source group A becomes part of the path.
    EXPECT_EQ(tags[1].path, "U");
    const std::string file = ResultFile(false, "3");
    // The expected comment is converted because the file is compared byte by byte. The 3 shows
    // that a given block number is written for a tag table as well.
    EXPECT_NE(file.find("Root.G2.T;int32;ReadWrite;" + win::Utf8ToWindows1251("Комментарий") + ";M;INT;3;0;0;0;"),
              std::string::npos);
}

TEST(SiemensAddresses, ColumnsOfBothKindsOfAddress) {
    EXPECT_EQ(AreaOfAddress("%I0.3", false), "I");
    EXPECT_EQ(ByteOfAddress("%I0.3", false), "0");
    EXPECT_EQ(BitOfAddress("%I0.3", false), "3");
    EXPECT_EQ(ByteOfAddress("%ID100", false), "100");
    // An address without a dot has no bit part, and the bit column gets "0".
    EXPECT_EQ(BitOfAddress("%ID100", false), "0");
    // With nothing after the percent sign the area is empty.
    EXPECT_EQ(AreaOfAddress("%", false), "");
    EXPECT_EQ(AreaOfAddress("BOOL,4,2", true), "DB");
    EXPECT_EQ(S7TypeOfAddress("BOOL,4,2"), "BOOL");
    EXPECT_EQ(ByteOfAddress("BOOL,4,2", true), "4");
    EXPECT_EQ(BitOfAddress("BOOL,4,2", true), "2");
    // Missing parts of a data-block address read as "0": the bit here, the byte in the next check.
    EXPECT_EQ(BitOfAddress("INT,2", true), "0");
    EXPECT_EQ(ByteOfAddress("INT", true), "0");
    // The type's case doesn't matter for the size: "WString" gives 512 bytes. An access text of
    // "TRUE" gives ReadWrite, and "no" gives ReadOnly.
    const auto rows = SiemensRows({{"%MB0", "S", "", "string", "WString", "TRUE"}, {"%MB1", "X", "", "none", "x", "no"}},
                                  false, "0");
    EXPECT_EQ(rows[0][2], "ReadWrite");
    EXPECT_EQ(rows[0][9], "512");
    EXPECT_EQ(rows[1][2], "ReadOnly");
}

}  // namespace
