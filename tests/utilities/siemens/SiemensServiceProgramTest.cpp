// qrvsiemensservice in a process of its own, started from the program folder
// of an installed tree with a command file as the import launcher starts it;
// a preloaded driver opens sources through its file dialog as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DrivenProgram.h"
#include "support/InstalledTree.h"
#include "support/ProgramDataFolder.h"
#include "support/XlsxFixture.h"

namespace {

class SiemensServiceProgram : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        programFolder_ = qrvtest::InstalledProgramFolder(Installed / "tree");
        ASSERT_FALSE(programFolder_.empty()) << ReadWholeFile(Installed / "tree.log");
    }
    int Run(const std::string& steps) {
        WriteWholeFile(Command, "{\"Command\":{\"Name\":\"importtags\",\"Parameters\":{\"CSVFile\":\"" + Csv +
                                    "\",\"Property\":\"x\"}},\"Properties\":{},\"NodeProperties\":{}}");
        return RunDrivenProgram(Data.Path(), programFolder_ + "/qrvsiemensservice", Command, QRV_UI_DRIVER, steps, GetParam());
    }
    // The file dialog of "Открыть" given the path, taken by Enter (the
    // completer's list lies over the dialog's buttons while a path is typed).
    static std::string OpenSteps(const std::string& path) {
        return "start:Открыть|see:Типы файлов:|type:" + path + "|key:Return";
    }
    // The same for a data block, whose number the parser asks.
    static std::string OpenDataBlockSteps(const std::string& path) { return OpenSteps(path) + "|type:1|click:Готово"; }

    TTempFolder Installed;
    std::string programFolder_;
    TProgramDataFolder Data;
    std::string Command = Data / "qrvparameters.prf";
    std::string Csv = Data / "qrvimport.csv";
};

INSTANTIATE_TEST_SUITE_P(Desktops, SiemensServiceProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// A data block of structures S1 .. S50000 nested in each other, about
// 1.5 MB: read, the source tree holds 64 levels (Deep, Struct, S1 .. S62)
// and says where it left out the rest; "*" on the tree expands all of it,
// and the program ends normally.
TEST_P(SiemensServiceProgram, ADataBlockNested50000StructsDeepIsCutAtTheImportDepthAndExpandsWhole) {
    constexpr int kDepth = 50000;
    std::string text = "DATA_BLOCK \"Deep\"\r\n{ S7_Optimized_Access := 'FALSE' }\r\nVERSION : 0.1\r\nNON_RETAIN\r\n"
                       "   STRUCT \r\n";
    for (int i = 1; i <= kDepth; ++i) text += "S" + std::to_string(i) + " : Struct\r\n";
    text += "Last : Int;\r\n";
    for (int i = 0; i < kDepth; ++i) text += "END_STRUCT;\r\n";
    text += "   END_STRUCT;\r\nBEGIN\r\nEND_DATA_BLOCK\r\n";
    const std::string source = Data / "deep.db";
    WriteWholeFile(source, text);
    ASSERT_GT(text.size(), 1000000u);
    const std::string message = "Дерево глубже 64 уровней: не показано то, что вложено в S62";
    EXPECT_EQ(Run(OpenDataBlockSteps(source) + "|see:" + message + "|key:Return|see:Дерево тегов сформировано" +
                  "|pick:Deep|key:*|cell:S62|click:Отмена"),
              0);
    EXPECT_FALSE(std::filesystem::exists(Csv));
}

// A tag table whose 1,000 rows each end in 15,000 cells without a value,
// about 120 KB zipped: read, its tags shown.
TEST_P(SiemensServiceProgram, ATagTableOfMillionsOfEmptyCellsIsRead) {
    const std::string table = Data / "sparse.xlsx";
    ASSERT_TRUE(WriteZipParts(table, MinimalWorkbookParts(SparseTagTableRows(1000, 15000))));
    EXPECT_EQ(Run(OpenSteps(table) + "|see:Дерево тегов сформировано|cell:T1000|click:Отмена"), 0);
}

// A table of one tag whose sheet then lists row 1048576, without cells or
// with one empty cell, in about 1.5 KB: such a row makes no tag (the
// million rows between would each have been a nameless one), so the table
// is read as its one tag.
TEST_P(SiemensServiceProgram, AFarRowWithoutAValueAtTheSheetsEndIsNoTag) {
    for (const char* far : {"<row r=\"1048576\"/>", "<row r=\"1048576\"><c r=\"A1048576\"/></row>"}) {
        const std::string table = Data / "far.xlsx";
        ASSERT_TRUE(WriteZipParts(table, MinimalWorkbookParts(SparseTagTableRows(1, 0) + far, "A1:G1048576")));
        ASSERT_LT(std::filesystem::file_size(table), 2000u);
        EXPECT_EQ(Run(OpenSteps(table) + "|see:Дерево тегов сформировано|cell:T1|enabled:Готово|click:Отмена"), 0)
            << far;
    }
}

}  // namespace
