#include <gtest/gtest.h>

#include <cstring>

#include "TPStringList.h"

namespace {

TEST(TPStringList, StartsEmptyWithCapacity64AndItsClassName) {
    TPStringList l;
    EXPECT_EQ(l.capacity, 64);
    EXPECT_EQ(l.count, 0);
    EXPECT_STREQ(l.ClassName, "TPStringList");
    TPList plain;
    EXPECT_STREQ(plain.ClassName, "TPList");
}

TEST(TPStringList, AddCopiesTheText) {
    TPStringList l;
    char text[] = "abc";
    l.Add(text, 7);
    text[0] = 'x';
    ASSERT_EQ(l.count, 1);
    EXPECT_STREQ(l.items[0]->text, "abc");
    EXPECT_EQ(l.items[0]->value, 7);
    EXPECT_STREQ(l.Text(5), "");
}

TEST(TPStringList, GrowsAtThe64thItemAndClearShrinksBack) {
    TPStringList l;
    for (int i = 0; i < 63; ++i) l.Add("x", i);
    EXPECT_EQ(l.capacity, 64);
    l.Add("x", 63);
    EXPECT_EQ(l.count, 64);
    EXPECT_EQ(l.capacity, 128);
    EXPECT_EQ(l.items[63]->value, 63);
    for (int i = 64; i < 128; ++i) l.Add("y", i);
    EXPECT_EQ(l.capacity, 192);
    l.Clear();
    EXPECT_EQ(l.capacity, 64);
    EXPECT_EQ(l.count, 0);
    l.Add("z", 1);
    EXPECT_STREQ(l.items[0]->text, "z");
}

TEST(TPList, ClearFreesItemsButNotTexts) {
    TPList l;
    char* text = static_cast<char*>(std::malloc(4));
    std::strcpy(text, "own");
    l.AddItem(1, text);
    l.Clear();
    EXPECT_STREQ(text, "own");  // still ours; the sanitizer run sees a use after free otherwise
    std::free(text);
}

}  // namespace
