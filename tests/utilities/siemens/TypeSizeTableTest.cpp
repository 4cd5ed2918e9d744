// The size table: built-in sizes, questions once per run, the file kept
// between runs, and the number entry of the dialogs.
#include <gtest/gtest.h>

#include <filesystem>

#include "SiemensTestSupport.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::siemens;
using namespace qrv::siemens::test;

// The members are built in the order they are declared, and each needs the one before: the path
// comes from the folder, and the table from the path.
class TypeSizeTable_ : public ::testing::Test {
protected:
    TTempFolder dir_;
    std::string path_ = TypeSizeTablePath(dir_.Path());
    TTypeSizeTable table_{path_};
    TScriptedAsker asker_;
};

TEST_F(TypeSizeTable_, AnAnsweredSizeIsKeptAndConfirmedOnceInTheNextRun) {
    table_.LoadTypeSizeTable();
    // Built-in sizes are found in any letter case, without a question, and are not written to the
    // file.
    EXPECT_EQ(table_.LookupTypeSize("iec_timer", asker_), 16);
    asker_.sizeAnswers = {"10"};
    EXPECT_EQ(table_.LookupTypeSize("\"udt_motor\"", asker_), 10);
    EXPECT_EQ(table_.LookupTypeSize("\"UDT_Motor\"", asker_), 10);
    EXPECT_EQ(asker_.sizeQuestions, (std::vector<std::string>{"\"udt_motor\"="}));
    table_.SaveTypeSizeTable();
    EXPECT_EQ(ReadWholeFile(path_), "\"udt_motor\"\r\n10\r\n");

    TTypeSizeTable next(path_);
    next.LoadTypeSizeTable();
    asker_.sizeAnswers = {"12"};
    EXPECT_EQ(next.LookupTypeSize("\"udt_motor\"", asker_), 12);
    EXPECT_EQ(next.LookupTypeSize("\"udt_motor\"", asker_), 12);
    // The stored 10 is only the initial text of the question; the answer 12 replaces it, and the
    // second lookup of this run asks nothing.
    EXPECT_EQ(asker_.sizeQuestions.back(), "\"udt_motor\"=10");
    EXPECT_EQ(asker_.sizeQuestions.size(), 2u);
    next.SaveTypeSizeTable();
    EXPECT_EQ(ReadWholeFile(path_), "\"udt_motor\"\r\n12\r\n");
}

TEST_F(TypeSizeTable_, ACancelledNewTypeStopsTheQuestionsOfNewTypesOnly) {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    // The last name has no size line, so it is not taken over: it counts as a new type and is
    // missing from the saved file.
    WriteWholeFile(path_, "\"stored\"\r\n4\r\n\"odd\"\r\n");
    table_.LoadTypeSizeTable();
    EXPECT_EQ(table_.LookupTypeSize("\"first\"", asker_), 0);
    EXPECT_EQ(table_.LookupTypeSize("\"second\"", asker_), 0);
    // A stored type is still asked about after the cancel, and cancelling that question keeps its
    // stored size.
    EXPECT_EQ(table_.LookupTypeSize("\"stored\"", asker_), 4);
    EXPECT_EQ(table_.LookupTypeSize("\"odd\"", asker_), 0);
    EXPECT_EQ(asker_.sizeQuestions, (std::vector<std::string>{"\"first\"=", "\"stored\"=4"}));
    table_.SaveTypeSizeTable();
    EXPECT_EQ(ReadWholeFile(path_), "\"stored\"\r\n4\r\n");
}

TEST_F(TypeSizeTable_, StoredSizesThatAreNoNumbersAndAnUnloadedTable) {
    // Before loading, an unknown type gives -1 instead of a question, while built-in sizes already
    // work.
    EXPECT_EQ(table_.LookupTypeSize("\"x\"", asker_), -1);
    EXPECT_EQ(table_.LookupTypeSize("dtl", asker_), 12);
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    WriteWholeFile(path_, "\"x\"\r\nten\r\n\xEF\xE0\xF0\r\n-3\r\n");
    table_.LoadTypeSizeTable();
    EXPECT_EQ(table_.LookupTypeSize("\"x\"", asker_), 0);
    // The name is looked up in UTF-8 but lies in the file in a single-byte encoding, and saving
    // must reproduce those bytes.
    EXPECT_EQ(table_.LookupTypeSize("пар", asker_), -3);
    table_.SaveTypeSizeTable();
    EXPECT_EQ(ReadWholeFile(path_), "\"x\"\r\nten\r\n\xEF\xE0\xF0\r\n-3\r\n");
}

TEST(WholeNumberEntry, WhatTheNumberDialogsAccept) {
    EXPECT_EQ(WholeNumberEntry("10", false), 10);
    EXPECT_EQ(WholeNumberEntry("-25", false), -25);
    // 4294967296 is 2 to the power of 32: it passes only with the second argument true, and the
    // same text is refused below with false.
    EXPECT_EQ(WholeNumberEntry("4294967296", true), 4294967296LL);
    for (const char* bad : {"", "1-2", "-", "1.5", " 1", "4294967296", "abc"})
        EXPECT_FALSE(WholeNumberEntry(bad, false).has_value()) << bad;
}

}  // namespace
