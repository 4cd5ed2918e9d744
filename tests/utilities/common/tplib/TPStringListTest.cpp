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
    EXPECT_EQ(l.capacity, 256);
    l.Clear();
    EXPECT_EQ(l.capacity, 64);
    EXPECT_EQ(l.count, 0);
    l.Add("z", 1);
    EXPECT_STREQ(l.items[0]->text, "z");
}

// Each growth doubles the array: a million appends move it 14 times, so
// each append costs constant time on average, and the items keep their
// order with one entry always free.
TEST(TPList, GrowsGeometricallyKeepingOrderAndAFreeEntry) {
    constexpr int kItems = 1'000'000;
    TPList l;
    int growths = 0;
    for (int i = 0; i < kItems; ++i) {
        const int32_t before = l.capacity;
        l.AddItem(i, nullptr);
        if (l.capacity != before) {
            ++growths;
            ASSERT_EQ(l.capacity, before * 2);
        }
        ASSERT_LT(l.count, l.capacity);
    }
    EXPECT_EQ(growths, 14);
    ASSERT_EQ(l.count, kItems);
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(l.items[i]->value, i);
    for (int32_t i = l.count; i < l.capacity; ++i) ASSERT_EQ(l.items[i], nullptr);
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
