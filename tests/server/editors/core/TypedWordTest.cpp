#include "editors/core/TypedWord.h"

#include <gtest/gtest.h>

#include "editors/core/IndentSelection.h"

namespace {

using namespace qrv::editors;

bool TypeText(TTypedWord& word, const std::string& text) {
    bool requested = false;
    for (char c : text) requested = word.Append(char32_t(static_cast<unsigned char>(c)));
    return requested;
}

TEST(TypedWord, ThePrefixAloneRequestsCompletion) {
    for (std::string_view prefix : kCompletionPrefixes) {
        TTypedWord word;
        EXPECT_TRUE(TypeText(word, std::string(prefix))) << prefix;
    }
    TTypedWord word;
    EXPECT_FALSE(TypeText(word, "x=server."));
    word.Clear();
    EXPECT_FALSE(TypeText(word, "odbc."));
    word.Clear();
    EXPECT_FALSE(TypeText(word, "server.x"));
    EXPECT_EQ(word.Text(), "server.x");
}

TEST(TypedWord, The1025thCharacterStartsANewWord) {
    TTypedWord word;
    TypeText(word, std::string(TTypedWord::kCapacity, 'a'));
    EXPECT_EQ(word.Length(), 1024u);
    EXPECT_FALSE(word.Append('b'));
    EXPECT_EQ(word.Text(), "b");
    TypeText(word, std::string(1023, 'a'));
    EXPECT_EQ(word.Length(), 1024u);
    EXPECT_TRUE(TypeText(word, "time."));
    EXPECT_EQ(word.Text(), "time.");
    word.Append(U'ж');
    EXPECT_EQ(word.Text(), "time.ж");
    EXPECT_EQ(word.Length(), 6u);
}

TEST(IndentSelection, EndsBehindTheIndentationFollowTheText) {
    struct Case {
        TTextSelection selection;
        int64_t before;
        int64_t after;
        TTextSelection moved;
    };
    const Case cases[] = {
        {{10, 10}, 10, 18, {18, 18}},  // caret at the indentation: grows with it
        {{5, 12}, 10, 18, {5, 20}},
        {{4, 9}, 10, 18, {4, 9}},      // before the indentation: stays
        {{12, 15}, 10, 6, {8, 11}},    // shrinks: behind it moves back
        {{7, 8}, 10, 6, {6, 6}},       // inside the removed blanks: to the new indentation
        {{3, 5}, 10, 6, {3, 5}},
        {{10, 10}, 10, 10, {10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReindentedSelection(c.selection, c.before, c.after), c.moved)
            << c.selection.Start << "," << c.selection.End << " " << c.before << "->" << c.after;
}

}  // namespace
