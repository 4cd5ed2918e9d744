// The result file qrvimport.csv as the utilities write it.
#include <gtest/gtest.h>

#include "ImportResultFile.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::util;

// Writes rows through WriteImportResultFile under a policy that each test can change, then
// compares the result code, the exact file bytes and the messages collected in shown_. The
// starting policy leaves out rows of type "none" and keeps a file even when there are no rows.
class ResultFile : public ::testing::Test {
protected:
    TResultWrite Write(const std::string& path, const std::vector<TImportRow>& rows) {
        return WriteImportResultFile(path, rows, policy_, [this](const std::string& t) { shown_.push_back(t); });
    }
    TTempFolder dir_;
    std::string path_ = dir_ / "qrvimport.csv";
    TResultFilePolicy policy_{{"Name", "DataType", "Access"}, true, false, "no path", "not saved to"};
    std::vector<std::string> shown_;
};

TEST_F(ResultFile, HeaderThenRowsWithoutNoneInWindows1251WithCrLf) {
    EXPECT_EQ(Write(path_, {{"a", "double", "ReadWrite"},
                            {"skipped", "none", "ReadOnly"},
                            {"\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81", "int32", "ns=2;s=x"},
                            {"", "", ""}}),
              TResultWrite::Written);
    // Each row value is followed by a semicolon, but the header ends without one. A value that
    // contains a semicolon is quoted, and a row of three empty values is still written, as ";;;".
    EXPECT_EQ(ReadWholeFile(path_),
              "Name;DataType;Access\r\na;double;ReadWrite;\r\n\xCD\xE0\xF1\xEE\xF1;int32;\"ns=2;s=x\";\r\n;;;\r\n");
    EXPECT_TRUE(shown_.empty());
}

TEST_F(ResultFile, OnlyNoneRowsGiveTheHeaderAlone) {
    EXPECT_EQ(Write(path_, {{"a", "none", ""}}), TResultWrite::Written);
    EXPECT_EQ(ReadWholeFile(path_), "Name;DataType;Access\r\n");
    policy_.leaveOutNone = false;
    EXPECT_EQ(Write(path_, {{"a", "none", ""}}), TResultWrite::Written);
    EXPECT_EQ(ReadWholeFile(path_), "Name;DataType;Access\r\na;none;;\r\n");
}

TEST_F(ResultFile, NoPathAndAnUnwritablePathAreShown) {
    EXPECT_EQ(Write("", {{"a", "double", ""}}), TResultWrite::NoPath);
    const std::string unwritable = dir_ / "missing/qrvimport.csv";
    EXPECT_EQ(Write(unwritable, {{"a", "double", ""}}), TResultWrite::NotWritten);
    EXPECT_EQ(shown_, (std::vector<std::string>{"no path", "not saved to " + unwritable}));
    // An empty message silences the report but not the result: NoPath is still returned, and
    // shown_ stays at two entries.
    policy_.noPathMessage.clear();
    EXPECT_EQ(Write("", {}), TResultWrite::NoPath);
    EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(ResultFile, DeleteWhenEmptyRemovesTheOldFileAndWritesNothing) {
    WriteWholeFile(path_, "old");
    // With no rows, this setting removes the earlier file so that old results do not remain;
    // without it, the header alone is written.
    policy_.deleteWhenEmpty = true;
    EXPECT_EQ(Write(path_, {}), TResultWrite::NoRows);
    EXPECT_FALSE(std::filesystem::exists(path_));
    policy_.deleteWhenEmpty = false;
    EXPECT_EQ(Write(path_, {}), TResultWrite::Written);
    EXPECT_EQ(ReadWholeFile(path_), "Name;DataType;Access\r\n");
}

}  // namespace
