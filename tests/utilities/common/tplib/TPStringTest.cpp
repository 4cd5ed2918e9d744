/*
 * Checks how TPString keeps its text, length and capacity in step through construction,
 * assignment, appending, slicing and trimming. The cases read the fields directly, because length
 * is stored apart from the text and the two can differ. Reserve returns a replacement buffer
 * without installing it, so its caller must free the old text and store the new pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TPString.h"

namespace {

std::string Text(const TPString& s) { return s.text; }

TEST(TPString, ReserveKeepsABufferFiveToNineLargerElseRoundsUpToFive) {
    // A new capacity is the length plus five, rounded up to a multiple of five: 3 gives 8, so 10,
    // and 6 gives 11, so 15.
    for (auto [text, capacity] : {std::pair{"", 5}, {"abc", 10}, {"abcde", 10}, {"abcdef", 15}})
        EXPECT_EQ(TPString(text).capacity, capacity) << text;
    TPString s("abcdefghijklmn");  // 14: capacity 20
    EXPECT_EQ(s.capacity, 20);
    EXPECT_EQ(s.Reserve(11), nullptr);  // 16 <= 20 <= 20
    EXPECT_EQ(s.length, 11);
    char* smaller = s.Reserve(10);  // 20 > 10 + 9: replaced by a smaller one
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller[0], '\0');
    EXPECT_EQ(s.capacity, 15);
    // Reserve has already set length and capacity for the new buffer, but text still points to the
    // old one until this swap.
    std::free(s.text);
    s.text = smaller;
    char* larger = s.Reserve(11);  // 15 < 11 + 5
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(s.capacity, 20);
    std::free(s.text);
    s.text = larger;
}

TEST(TPString, ConstructionAndAssign) {
    TPString s("abc");
    EXPECT_STREQ(s.ClassName, "TPString");
    EXPECT_EQ(s.capacity, 10);
    EXPECT_EQ(s.length, 3);
    s.Assign("abcdefghijklmnopqrst");
    EXPECT_EQ(s.capacity, 25);
    EXPECT_EQ(s.length, 20);
    EXPECT_EQ(Text(s), "abcdefghijklmnopqrst");
    s.Assign(nullptr);
    EXPECT_EQ(Text(s), "");

    // The int32_t argument picks the constructor that takes a length, so length is 7 while the
    // text is empty.
    TPString empty(int32_t(7));
    EXPECT_EQ(empty.length, 7);
    EXPECT_EQ(Text(empty), "");
}

TEST(TPString, AppendAndReplace) {
    TPString s("ab");
    s.Append("cdefghij")->Replace('c', 'X');
    EXPECT_EQ(Text(s), "abXdefghij");
    EXPECT_EQ(s.length, 10);
    EXPECT_EQ(s.capacity, 15);
}

TEST(TPString, PartsAreNewStringsClampedToTheText) {
    TPString s("abcd");
    const auto part = [](TPString* p) {
        // A part is a heap object the caller owns; its text is copied out before owned deletes it.
        std::unique_ptr<TPString> owned(p);
        return Text(*owned);
    };
    EXPECT_EQ(part(s.Right(2)), "cd");
    EXPECT_EQ(part(s.Left(2)), "ab");
    EXPECT_EQ(part(s.Mid(1, 2)), "bc");
    EXPECT_EQ(part(s.Mid(3, 10)), "d");
    EXPECT_EQ(part(s.Mid(9, 2)), "");
    EXPECT_EQ(part(s.Mid(-3, 2)), "ab");
    EXPECT_EQ(part(s.Right(10)), "abcd");
    EXPECT_EQ(part(s.Left(-1)), "");
    std::unique_ptr<TPString> mid(s.Mid(1, 2));
    EXPECT_EQ(mid->length, 2);
}

TEST(TPString, TrimsBlanksAndTabsInPlace) {
    TPString right("a  ");
    right.TrimRight();
    EXPECT_EQ(Text(right), "a");
    EXPECT_EQ(right.length, 1);
    TPString both("  ab \t ");
    both.Trim();
    EXPECT_EQ(Text(both), "ab");
    TPString left(" \tx");
    left.TrimLeft();
    EXPECT_EQ(Text(left), "x");
    TPString blanks(" \t ");
    blanks.Trim();
    EXPECT_EQ(Text(blanks), "");
    EXPECT_EQ(blanks.length, 0);
    TPString untouched(int32_t(7));
    untouched.Trim();
    EXPECT_EQ(untouched.length, 7);
}

}  // namespace
