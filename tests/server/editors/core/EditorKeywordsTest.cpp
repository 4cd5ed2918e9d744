/*
 * Splits the keyword sets of both editors into words and checks each listed set for its size, for
 * repeated words, for one word it must hold and one it must not. The sets are plain strings with
 * whitespace between the words, so a lost separator shows up as a wrong count.
 */
#include "editors/core/EditorKeywords.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

using namespace qrv::editors;

namespace {

// Extraction skips any run of whitespace, also at both ends, so no empty words are counted.
std::vector<std::string> Words(const std::string& set) {
    std::istringstream in(set);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The set field is the index into what EditorKeywordSets returns for the kind.
struct SetCase {
    TEditorKind kind;
    int set;
    size_t count;
    const char* present;
    const char* absent;
};

class KeywordSets : public ::testing::TestWithParam<SetCase> {};

TEST_P(KeywordSets, HoldTheirWordsEachOnce) {
    const SetCase& c = GetParam();
    const std::vector<std::string> words = Words(EditorKeywordSets(c.kind)[c.set]);
    EXPECT_EQ(words.size(), c.count);
    // A std::set drops duplicates, so equal sizes mean that no word occurs twice.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
    EXPECT_NE(std::find(words.begin(), words.end(), c.present), words.end()) << c.present;
    EXPECT_EQ(std::find(words.begin(), words.end(), c.absent), words.end()) << c.absent;
}

// Some absent words are near misses, others belong to the other editor: string.split is in set 1
// of Program but must stay out of set 1 of Conversion.
INSTANTIATE_TEST_SUITE_P(
    Editors, KeywordSets,
    ::testing::Values(SetCase{TEditorKind::Program, 0, 21, "function", "goto"},
                      SetCase{TEditorKind::Program, 1, 137, "string.split", "string.splits"},
                      SetCase{TEditorKind::Conversion, 1, 136, "string.gfind", "string.split"},
                      SetCase{TEditorKind::Program, 2, 194, "modbus.WtiteHoldingRegistersAsUInt16", "ConvertContent"},
                      SetCase{TEditorKind::Conversion, 2, 24, "ConvertContent", "server.Message"},
                      SetCase{TEditorKind::Program, 3, 13, "OPC_QUALITY_LAST_KNOWN", "OPC_QUALITY"},
                      SetCase{TEditorKind::Conversion, 3, 4, "APPLICATIONDIR", "DOLUAFILESPATH"}));

}  // namespace
