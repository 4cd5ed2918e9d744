#include "USList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "USStringList.h"

TEST(USList, StartsWith64Slots) {
    USList list;
    EXPECT_STREQ(list.ClassName, "USList");
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Capacity, 64);
    ASSERT_NE(list.Items, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(list.Items[i], nullptr);
}

TEST(USList, GrowsAtThe64thEntryAndShrinksOnClear) {
    USList list;
    int data[130];
    for (int i = 0; i < 63; ++i) EXPECT_EQ(list.Add(&data[i], i), i + 1);
    EXPECT_EQ(list.Capacity, 64);
    EXPECT_EQ(list.Add(&data[63], 63), 64);
    EXPECT_EQ(list.Capacity, 128);
    for (int i = 64; i < 130; ++i) list.Add(&data[i], i);
    EXPECT_EQ(list.Capacity, 192);
    for (int i = 0; i < 130; ++i) {
        ASSERT_EQ(list.Items[i]->Data, &data[i]);
        ASSERT_EQ(list.Items[i]->Value, i);
    }
    list.Clear();
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Capacity, 64);
    EXPECT_EQ(list.Add(&data[0], 0), 1);
}

TEST(USList, AValueCarriesAWholeAddress) {
    static_assert(sizeof(USListItem) == 2 * sizeof(void*));
    USStringList list;
    int target = 0;
    const auto address = reinterpret_cast<intptr_t>(&target);
    list.Add("record", address);
    list.Add("handle", -1);
    EXPECT_EQ(reinterpret_cast<int*>(list.Items[0]->Value), &target);
    EXPECT_EQ(list.Items[1]->Value, -1);
}

TEST(USList, DeleteKeepsTheOrderOfTheOthers) {
    USList list;
    int a = 0, b = 0, c = 0;
    list.Add(&a, 1);
    list.Add(&b, 2);
    list.Add(&c, 3);
    list.Delete(1);
    ASSERT_EQ(list.Count, 2);
    EXPECT_EQ(list.Get(0), &a);
    EXPECT_EQ(list.Get(1), &c);
    EXPECT_EQ(list.Items[1]->Value, 3);
    EXPECT_EQ(list.Items[2], nullptr);
    list.Delete(5);
    list.Delete(-1);
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(list.Get(2), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}

TEST(USList, NeverFreesTheData) {
    auto owned = std::make_unique<int>(7);
    {
        USList list;
        list.Add(owned.get(), 0);
    }
    EXPECT_EQ(*owned, 7);
}

TEST(USStringList, CopiesItsTexts) {
    USStringList list;
    EXPECT_STREQ(list.ClassName, "USStringList");
    char text[] = "first";
    EXPECT_EQ(list.Add(text, 10), 1);
    std::strcpy(text, "other");
    list.Add(nullptr, 11);
    EXPECT_STREQ(static_cast<char*>(list.Get(0)), "first");
    EXPECT_EQ(list.Get(1), nullptr);
    for (int i = 0; i < 100; ++i) list.Add("more", i);
    EXPECT_EQ(list.Count, 102);
    list.Clear();  // frees the texts; the sanitizer run checks nothing leaks
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Capacity, 64);
    list.Add("again", 0);
}

TEST(USStringList, ClearThroughTheBaseFreesTheTexts) {
    std::unique_ptr<USList> list = std::make_unique<USStringList>();
    static_cast<USStringList*>(list.get())->Add("text", 0);
    list->Clear();
    EXPECT_EQ(list->Count, 0);
}
