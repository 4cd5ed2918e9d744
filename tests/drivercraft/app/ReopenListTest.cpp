// The reopen list and its file drivercraft.cfg.
#include <gtest/gtest.h>

#include <fstream>

#include "DrivercraftTestSupport.h"
#include "app/ReopenList.h"

namespace qrv::drivercraft::testing {
namespace {

// Checks that the recent-file list of five items survives encoding, writing and damaged input.
// Each record is an integer with its form byte, a length byte and the caption; an untouched item
// takes 2 + 1 + 5 = 8 bytes, so five make 40. The other tests fill a list through AddToReopenList
// and compare what Decode restores from Encode's bytes, whole or damaged, or from bytes made by
// hand. The record prefix here is built with an explicit length because it holds a zero byte.
std::string Designed() {
    std::string bytes;
    for (int i = 1; i <= 5; ++i) bytes += std::string("\x02\x00\x05", 3) + "File" + std::to_string(i);
    return bytes;
}

TEST(ReopenListTest, NothingOpenedWritesFortyBytes) {
    TTempFolder folder;
    ReopenList list;
    ASSERT_TRUE(list.Write(folder / "drivercraft.cfg"));
    std::ifstream in(folder / "drivercraft.cfg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size(), 40u);
    EXPECT_EQ(bytes, Designed());
    EXPECT_FALSE(list.Write(folder / "missing/drivercraft.cfg"));
}

TEST(ReopenListTest, SixthFileDropsTheOldestAndAListedOneStays) {
    ReopenList list;
    for (int i = 1; i <= 6; ++i) list.AddToReopenList("/p/" + std::to_string(i) + ".pcf");
    EXPECT_EQ(list.PathOf(0), "/p/6.pcf");
    EXPECT_EQ(list.PathOf(4), "/p/2.pcf");
    // The items now run 6, 5, 4, 3, 2, so this path is already at index 2; adding it again must
    // neither move nor repeat it.
    list.AddToReopenList("/p/4.pcf");
    EXPECT_EQ(list.PathOf(0), "/p/6.pcf");
    EXPECT_EQ(list.PathOf(2), "/p/4.pcf");

    ReopenList back;
    back.Decode(list.Encode());
    for (size_t i = 0; i < ReopenList::kItems; ++i) {
        EXPECT_TRUE(back.Item(i).Visible);
        EXPECT_EQ(back.PathOf(i), list.PathOf(i));
    }
}

TEST(ReopenListTest, ReadingStopsAtTheFirstBadByte) {
    ReopenList first;
    first.AddToReopenList("/a.pcf");
    std::string bytes = first.Encode();
    // Cut right after the second item's integer: the item is made visible, its caption stays.
    ReopenList two;
    two.AddToReopenList("/a.pcf");
    two.AddToReopenList("/b.pcf");
    std::string cut = two.Encode();
    // The first record is 2 + 1 + 6 = 9 bytes, so 11 bytes end just before the second caption's
    // length.
    cut.resize(2 + 1 + 6 + 2);
    ReopenList read;
    read.Decode(cut);
    EXPECT_EQ(read.PathOf(0), "/b.pcf");
    EXPECT_TRUE(read.Item(1).Visible);
    EXPECT_EQ(read.Item(1).Caption, "File2");
    EXPECT_FALSE(read.Item(2).Visible);

    // An unknown form byte in the first record stops the reading before any item changes.
    bytes[0] = 7;
    ReopenList bad;
    bad.Decode(bytes);
    EXPECT_FALSE(bad.Item(0).Visible);
    EXPECT_EQ(bad.Item(0).Caption, "File1");
}

TEST(ReopenListTest, ReadsTheWiderIntegerForms) {
    // Form 3 holds two bytes, low byte first, so 01 00 is 1 and visible; form 4 holds four bytes,
    // here 0 and hidden.
    const std::string bytes = std::string("\x03\x01\x00\x01X", 5) + std::string("\x04\x00\x00\x00\x00\x01Y", 7);
    ReopenList list;
    list.Decode(bytes);
    EXPECT_TRUE(list.Item(0).Visible);
    EXPECT_EQ(list.Item(0).Caption, "X");
    EXPECT_FALSE(list.Item(1).Visible);
    EXPECT_EQ(list.Item(1).Caption, "Y");
}

TEST(ReopenListTest, LongCaptionsAreCutOnACharacterBoundary) {
    const std::string path = "/" + std::string(253, 'a') + "ж";  // 256 bytes, the last character two bytes
    // A cut at 255 bytes would split the last letter, so it falls back to 254.
    EXPECT_EQ(CutCaption(path), "/" + std::string(253, 'a'));
    EXPECT_EQ(CutCaption(std::string(255, 'b')), std::string(255, 'b'));
    ReopenList list;
    list.AddToReopenList(path);
    ReopenList back;
    back.Decode(list.Encode());
    EXPECT_EQ(back.PathOf(0), "/" + std::string(253, 'a'));
    // Adding a path moves the captions down, so the first default caption is now second.
    EXPECT_EQ(back.PathOf(1), "File1");
}

}  // namespace
}  // namespace qrv::drivercraft::testing
