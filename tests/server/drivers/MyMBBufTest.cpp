/*
 * Checks a growable byte buffer through its public length, capacity and data. Append copies bytes
 * behind the used part and enlarges the block when they do not fit, while Clear zeroes the content
 * and keeps the block. Reading outside the used part falls back to the first byte, and an append
 * without usable input leaves length and capacity as they were.
 */
#include "drivers/MyMBBuf.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrv {
namespace {

TEST(MyMBBuf, CapacityOfZeroOrLessIsTheDefault) {
    for (int asked : {0, -5}) {
        MyMBBuf buffer(asked);
        EXPECT_EQ(buffer.capacity, 32768) << asked;
        EXPECT_EQ(buffer.length, 0);
    }
    EXPECT_EQ(MyMBBuf(8).capacity, 8);
}

// A block too short is replaced by one of at least twice its size, so a
// buffer filled a byte at a time is copied only a few times.
TEST(MyMBBuf, GrowsToAtLeastTwiceItsSizeAndClearingKeepsIt) {
    MyMBBuf buffer(8);
    const std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(buffer.Append(bytes.data(), 10), 0);
    EXPECT_EQ(buffer.length, 10);
    // Ten bytes do not fit in 8, and twice 8 is enough, so the block becomes 16. The next append
    // needs 50, more than twice 16, so the block becomes exactly 50.
    EXPECT_EQ(buffer.capacity, 16);
    EXPECT_EQ(std::vector<uint8_t>(buffer.data, buffer.data + 10), bytes);
    EXPECT_EQ(std::vector<uint8_t>(buffer.data + 10, buffer.data + 16), std::vector<uint8_t>(6, 0));
    const std::vector<uint8_t> more(40, 0x5A);
    buffer.Append(more.data(), 40);
    EXPECT_EQ(buffer.length, 50);
    EXPECT_EQ(buffer.capacity, 50);
    EXPECT_EQ(buffer.GetByte(10), 0x5A);

    buffer.Clear();
    EXPECT_EQ(buffer.capacity, 50);
    EXPECT_EQ(buffer.length, 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer.data, buffer.data + 50), std::vector<uint8_t>(50, 0));
}

TEST(MyMBBuf, ByteAtATimeGrowthDoublesTheBlock) {
    MyMBBuf buffer(8);
    for (int i = 0; i < 100000; ++i) {
        const uint8_t byte = uint8_t(i);
        buffer.Append(&byte, 1);
    }
    EXPECT_EQ(buffer.length, 100000);
    // 8 << 14 is 131072, the first doubling that holds 100000 bytes; 8 << 13 is only 65536.
    EXPECT_EQ(buffer.capacity, 8 << 14);
    EXPECT_EQ(buffer.GetByte(99999), uint8_t(99999));
}

TEST(MyMBBuf, AppendsBehindTheUsedPartWithinTheCapacity) {
    MyMBBuf buffer(16);
    const uint8_t first[] = {0xAA, 0xBB};
    const uint8_t second[] = {0xCC};
    buffer.Append(first, 2);
    buffer.Append(second, 1);
    EXPECT_EQ(buffer.length, 3);
    EXPECT_EQ(buffer.capacity, 16);
    EXPECT_EQ(buffer.GetByte(2), 0xCC);
}

TEST(MyMBBuf, GetByteOutsideTheUsedPartGivesTheFirstByte) {
    MyMBBuf buffer(4);
    const uint8_t bytes[] = {7, 8, 9};
    buffer.Append(bytes, 3);
    EXPECT_EQ(buffer.GetByte(1), 8);
    // Index 3 lies inside the capacity of 4 but not inside the length of 3, so the length is the
    // limit.
    EXPECT_EQ(buffer.GetByte(3), 7);
    EXPECT_EQ(buffer.GetByte(-1), 7);
}

TEST(MyMBBuf, ZeroNegativeOrMissingBytesChangeNothing) {
    MyMBBuf buffer(4);
    const uint8_t bytes[] = {1, 2};
    struct Case {
        const uint8_t* bytes;
        int count;
    };
    for (Case c : {Case{bytes, 0}, Case{bytes, -2}, Case{nullptr, 2}}) {
        EXPECT_EQ(buffer.Append(c.bytes, c.count), 0);
        EXPECT_EQ(buffer.length, 0);
        EXPECT_EQ(buffer.capacity, 4);
    }
}

}  // namespace
}  // namespace qrv
