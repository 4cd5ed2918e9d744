#pragma once
// TStateAllocator: the memory of one script state. Nearly every block of an
// engine state is small (strings, functions, table heads); those are cut
// from chunks of the C heap without a header of their own, since the engine
// names the size of every block it frees or resizes, and a freed one waits
// in a list of its size class for the next block of that class. Larger
// blocks go to the C heap as they are. The first chunk can be sized for what
// a state is known to need, the later ones are small, so a state holds
// little it does not use. Like its state, it is used by one thread at a
// time.
#include <cstddef>

namespace qrv {

class TStateAllocator {
public:
    // firstChunk: the bytes of small blocks the state is expected to need at
    // once (0: none known).
    explicit TStateAllocator(size_t firstChunk = 0) : firstChunk_(firstChunk) {}
    // Gives every chunk back; the state's blocks must all be freed before.
    ~TStateAllocator();
    TStateAllocator(const TStateAllocator&) = delete;
    TStateAllocator& operator=(const TStateAllocator&) = delete;

    // The engine's allocation function: a new size of 0 frees the block (a
    // null block does nothing), a null block is a new one. Null when memory
    // runs out; the old block is then left as it was.
    void* Reallocate(void* block, size_t oldSize, size_t newSize);
    // What the allocator holds of the C heap: its chunks and the large blocks.
    size_t ReservedBytes() const { return reserved_; }
    // The bytes of its chunks given out so far: the blocks in use, the free
    // ones and the chunk ends left behind.
    size_t CutBytes() const { return cut_; }

private:
    struct TFreeBlock {
        TFreeBlock* Next;
    };
    struct TChunk {
        TChunk* Next;
        size_t Size;
    };

    static constexpr size_t kGrain = 8;
    static constexpr size_t kSmallLimit = 256;
    static constexpr size_t kClasses = kSmallLimit / kGrain;
    static constexpr size_t kChunkSize = 4096;

    static bool IsSmall(size_t size) { return size <= kSmallLimit; }
    static size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    static size_t ClassSize(size_t sizeClass) { return (sizeClass + 1) * kGrain; }

    void* Allocate(size_t size);
    void Free(void* block, size_t size);
    void* AllocateSmall(size_t sizeClass);
    void FreeSmall(void* block, size_t sizeClass);
    // A new chunk to cut from; what is left of the current one goes to the
    // free list of its size.
    bool StartChunk();

    size_t firstChunk_;
    TChunk* chunks_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    TFreeBlock* free_[kClasses] = {};
    size_t reserved_ = 0;
    size_t cut_ = 0;
};

}  // namespace qrv
