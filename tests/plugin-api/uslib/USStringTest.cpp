#include "USString.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(USString, BufferKeepsFiveToNineSpareBytes) {
    USString text("ab");
    EXPECT_STREQ(text.ClassName, "USString");
    EXPECT_STREQ(text.Text, "ab");
    EXPECT_EQ(text.Length, 2);
    EXPECT_EQ(text.Capacity, 10);
    text.Append("cdefg");
    EXPECT_STREQ(text.Text, "abcdefg");
    EXPECT_EQ(text.Length, 7);
    EXPECT_EQ(text.Capacity, 15);
    const char* buffer = text.Text;
    text.Append("h");  // 8 + 5 <= 15 <= 8 + 9: same buffer
    EXPECT_EQ(text.Text, buffer);
    EXPECT_EQ(text.Capacity, 15);
    text.Assign("");
    EXPECT_STREQ(text.Text, "");
    EXPECT_EQ(text.Length, 0);
    EXPECT_EQ(text.Capacity, 5);
}

TEST(USString, AssignZeroesTheRestAndTakesNullAsEmpty) {
    USString text("abcdefgh");
    text.Assign("xyz");
    EXPECT_STREQ(text.Text, "xyz");
    for (int i = 3; i < text.Capacity; ++i) EXPECT_EQ(text.Text[i], '\0') << i;
    text.Assign(nullptr);
    EXPECT_STREQ(text.Text, "");
    USString empty(nullptr);
    EXPECT_STREQ(empty.Text, "");
    EXPECT_EQ(empty.Capacity, 5);
}

TEST(USString, CapacityConstructorGivesAnEmptyText) {
    USString text(40);
    EXPECT_STREQ(text.Text, "");
    EXPECT_EQ(text.Length, 0);
    EXPECT_GE(text.Capacity, 41);
    text.Append("abc").Append(nullptr).Append("d");
    EXPECT_STREQ(text.Text, "abcd");
}

TEST(USString, AppendingItselfWorks) {
    USString text("abcdef");
    text.Append(text.Text);
    EXPECT_STREQ(text.Text, "abcdefabcdef");
    text.Assign(text.Text + 6);
    EXPECT_STREQ(text.Text, "abcdef");
}

TEST(USString, Trims) {
    const struct {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {
        {"  ab", "ab", "  ab", "ab"},
        {"a  ", "a  ", "a", "a"},
        {"ab \t", "ab \t", "ab", "ab"},
        {"\t a b \t", "a b \t", "\t a b", "a b"},
        {" \t \t", "", "", ""},
        {"", "", "", ""},
        {"ab", "ab", "ab", "ab"},
    };
    for (const auto& c : cases) {
        USString left(c.text), right(c.text), both(c.text);
        EXPECT_STREQ(left.TrimLeft().Text, c.left) << '"' << c.text << '"';
        EXPECT_STREQ(right.TrimRight().Text, c.right) << '"' << c.text << '"';
        EXPECT_STREQ(both.Trim().Text, c.both) << '"' << c.text << '"';
        EXPECT_EQ(both.Length, int(std::strlen(c.both)));
    }
}

TEST(USString, ReplaceEveryOccurrence) {
    USString text("a.b.c");
    EXPECT_STREQ(text.Replace('.', ',').Text, "a,b,c");
    EXPECT_STREQ(text.Replace('x', 'y').Text, "a,b,c");
}

TEST(USString, VirtualOperationsDispatch) {
    USString text(" x ");
    USObject* object = &text;
    EXPECT_STREQ(object->ClassName, "USString");
    USString& self = text.Trim();
    EXPECT_EQ(&self, &text);
    EXPECT_STREQ(text.Text, "x");
}
