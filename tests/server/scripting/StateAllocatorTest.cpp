/*
 * Exercises the allocator behind script states through its single entry point, Reallocate, which
 * takes the old block, its old size and the new size. A null block asks for memory and a new size
 * of 0 frees it. Blocks are filled with marks, so damage by a neighbour or a lost copy becomes
 * visible, and the byte counters show when memory is reserved. The caller must pass the same size
 * back that it asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "scripting/StateAllocator.h"

namespace {

using qrv::TStateAllocator;

// A block filled with a byte of its own, so that overlaps and lost bytes show.
struct TBlock {
    void* Data;
    size_t Size;
    unsigned char Mark;
};

TBlock NewBlock(TStateAllocator& allocator, size_t size, unsigned char mark) {
    TBlock block{allocator.Reallocate(nullptr, 0, size), size, mark};
    // A failed request is left unfilled, so that the test can report the null pointer itself.
    if (block.Data) std::memset(block.Data, mark, size);
    return block;
}

// size may be smaller than the block, since after a resize only the bytes common to both sizes are
// kept.
bool Intact(const TBlock& block, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block.Data);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != block.Mark) return false;
    return true;
}

TEST(StateAllocator, BlocksOfEverySizeKeepTheirBytesThroughFreeingAndReuse) {
    TStateAllocator allocator;
    std::vector<TBlock> blocks;
    // Sizes 1, 4, 7 and so on up to 700 lie on both sides of the 256 limit. Marks wrap at 256, but
    // neighbours in the list still differ by 3.
    for (size_t size = 1; size <= 700; size += 3) blocks.push_back(NewBlock(allocator, size, uint8_t(size)));
    // Every second block is freed and requested again while its neighbours stay in use. The
    // inverted mark keeps bytes left from the earlier block from passing for new ones.
    for (size_t i = 0; i < blocks.size(); i += 2) {
        allocator.Reallocate(blocks[i].Data, blocks[i].Size, 0);
        blocks[i] = NewBlock(allocator, blocks[i].Size, uint8_t(~blocks[i].Mark));
    }
    for (const TBlock& block : blocks) {
        ASSERT_NE(block.Data, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.Data) % 8, 0u) << block.Size;
        EXPECT_TRUE(Intact(block, block.Size)) << block.Size;
    }
    for (const TBlock& block : blocks) allocator.Reallocate(block.Data, block.Size, 0);
}

TEST(StateAllocator, ResizingKeepsTheBytesAcrossEveryKindOfBlock) {
    enum class TPlace { Same, Moved, Either };
    struct TCase {
        size_t From;
        size_t To;
        TPlace Place;
    };
    // The pairs sit right at the borders: 17 and 24 share a class while 25 begins the next, and
    // 257 is the first size beyond the small ones.
    const TCase cases[] = {
        {17, 24, TPlace::Same},      // within one size class
        {24, 25, TPlace::Moved},     // to the next small class
        {100, 300, TPlace::Moved},   // small to large
        {300, 100, TPlace::Moved},   // large to small
        {300, 5000, TPlace::Either}, // large to large, as the C heap does it
        {256, 257, TPlace::Moved},   // the last small size and the first large one
        {257, 256, TPlace::Moved},
    };
    for (const TCase& c : cases) {
        TStateAllocator allocator;
        TBlock block = NewBlock(allocator, c.From, 0x5a);
        void* moved = allocator.Reallocate(block.Data, c.From, c.To);
        ASSERT_NE(moved, nullptr);
        if (c.Place != TPlace::Either) {
            // After the resize the old pointer is only compared, never read through.
            EXPECT_EQ(moved == block.Data, c.Place == TPlace::Same) << c.From << " -> " << c.To;
        }
        // Going from 300 to 100 checks 100 bytes, and from 100 to 300 also 100, as the added bytes
        // have no defined content.
        EXPECT_TRUE(Intact({moved, c.To, 0x5a}, std::min(c.From, c.To))) << c.From << " -> " << c.To;
        allocator.Reallocate(moved, c.To, 0);
    }
}

TEST(StateAllocator, OnlyBlocksAboveTheSmallSizesTakeHeapOfTheirOwn) {
    TStateAllocator allocator;
    void* first = allocator.Reallocate(nullptr, 0, 8);
    // Read after a first small block, so the chunk is already counted. The 256-byte block must
    // then fit into it without raising the figure.
    const size_t chunks = allocator.ReservedBytes();
    void* small = allocator.Reallocate(nullptr, 0, 256);
    EXPECT_EQ(allocator.ReservedBytes(), chunks);
    void* large = allocator.Reallocate(nullptr, 0, 257);
    // A large block counts with exactly its own size and leaves the count as soon as it is freed.
    EXPECT_EQ(allocator.ReservedBytes(), chunks + 257);
    allocator.Reallocate(large, 257, 0);
    EXPECT_EQ(allocator.ReservedBytes(), chunks);
    allocator.Reallocate(small, 256, 0);
    allocator.Reallocate(first, 8, 0);
}

TEST(StateAllocator, TheFirstChunkHoldsWhatItWasSizedFor) {
    constexpr size_t kFirst = 8000;
    TStateAllocator allocator(kFirst);
    std::vector<void*> blocks;
    // 200 blocks of 40 bytes make exactly 8000, so the chunk can hold them only if the blocks
    // carry no header of their own.
    for (size_t cut = 0; cut < kFirst; cut += 40) blocks.push_back(allocator.Reallocate(nullptr, 0, 40));
    EXPECT_EQ(allocator.CutBytes(), kFirst);
    const size_t reserved = allocator.ReservedBytes();
    EXPECT_LT(reserved, kFirst + 64);
    // One block more than the chunk was sized for forces a further reservation.
    blocks.push_back(allocator.Reallocate(nullptr, 0, 40));
    EXPECT_GT(allocator.ReservedBytes(), reserved);
    for (void* block : blocks) allocator.Reallocate(block, 40, 0);
}

TEST(StateAllocator, FreeingNullDoesNothing) {
    TStateAllocator allocator;
    EXPECT_EQ(allocator.Reallocate(nullptr, 0, 0), nullptr);
    // A null block with an old size other than 0 is still nothing to free.
    EXPECT_EQ(allocator.Reallocate(nullptr, 40, 0), nullptr);
    // Nothing is reserved before the first real request.
    EXPECT_EQ(allocator.ReservedBytes(), 0u);
}

}  // namespace
