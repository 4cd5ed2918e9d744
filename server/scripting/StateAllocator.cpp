/*
 * Serves all memory requests of one script state. Blocks up to 256 bytes are cut from chunks and
 * reused through a free list per size class, while larger ones go straight to the C heap. No block
 * records its size, so the old size the engine passes must be right: it decides where a block is
 * returned.
 */
#include "scripting/StateAllocator.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qrv {

TStateAllocator::~TStateAllocator() {
    while (chunks_) {
        TChunk* chunk = chunks_;
        chunks_ = chunk->Next;
        // Freed and uncut parts are still poisoned for the address sanitizer, so the whole chunk
        // is opened before it goes back.
        ASAN_UNPOISON_MEMORY_REGION(chunk, chunk->Size);
        std::free(chunk);
    }
}

void* TStateAllocator::Reallocate(void* block, size_t oldSize, size_t newSize) {
    if (!block) oldSize = 0;
    if (newSize == 0) {
        Free(block, oldSize);
        return nullptr;
    }
    if (!block) return Allocate(newSize);
    // Sizes 20 and 24 both belong to class 2, so the block already has room.
    if (IsSmall(oldSize) && IsSmall(newSize) && ClassOf(oldSize) == ClassOf(newSize)) return block;
    if (!IsSmall(oldSize) && !IsSmall(newSize)) {
        void* moved = std::realloc(block, newSize);
        if (moved) reserved_ = reserved_ - oldSize + newSize;
        return moved;
    }
    // The new block is obtained before the old one is freed, so a failure leaves the old one
    // intact.
    void* moved = Allocate(newSize);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(oldSize, newSize));
    Free(block, oldSize);
    return moved;
}

void* TStateAllocator::Allocate(size_t size) {
    if (IsSmall(size)) return AllocateSmall(ClassOf(size));
    void* block = std::malloc(size);
    if (block) reserved_ += size;
    return block;
}

void TStateAllocator::Free(void* block, size_t size) {
    if (!block) return;
    if (IsSmall(size)) return FreeSmall(block, ClassOf(size));
    std::free(block);
    reserved_ -= size;
}

void* TStateAllocator::AllocateSmall(size_t sizeClass) {
    const size_t size = ClassSize(sizeClass);
    if (TFreeBlock* reused = free_[sizeClass]) {
        // Must come before Next is read, since FreeSmall poisoned the block that holds the link.
        ASAN_UNPOISON_MEMORY_REGION(reused, size);
        free_[sizeClass] = reused->Next;
        return reused;
    }
    // Both pointers start as null, so the first small request also starts the first chunk.
    if (size_t(end_ - next_) < size && !StartChunk()) return nullptr;
    void* block = next_;
    next_ += size;
    cut_ += size;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

void TStateAllocator::FreeSmall(void* block, size_t sizeClass) {
    auto* freed = static_cast<TFreeBlock*>(block);
    // The link lies in the freed block itself and must be written before the block is poisoned.
    freed->Next = free_[sizeClass];
    free_[sizeClass] = freed;
    ASAN_POISON_MEMORY_REGION(block, ClassSize(sizeClass));
}

bool TStateAllocator::StartChunk() {
    const size_t chunkSize = std::max(kChunkSize, sizeof(TChunk) + firstChunk_);
    auto* chunk = static_cast<TChunk*>(std::malloc(chunkSize));
    if (!chunk) return false;
    // Cleared only once the allocation has succeeded, so a later try still asks for the expected
    // size.
    firstChunk_ = 0;
    // The rest is smaller than the class asked for, hence small itself; 40 bytes left over go to
    // class 4.
    const size_t rest = size_t(end_ - next_);
    if (rest > 0) {
        ASAN_UNPOISON_MEMORY_REGION(next_, rest);
        FreeSmall(next_, ClassOf(rest));
        cut_ += rest;
    }
    chunk->Next = chunks_;
    chunk->Size = chunkSize;
    chunks_ = chunk;
    reserved_ += chunkSize;
    next_ = reinterpret_cast<char*>(chunk + 1);
    end_ = reinterpret_cast<char*>(chunk) + chunkSize;
    ASAN_POISON_MEMORY_REGION(next_, size_t(end_ - next_));
    return true;
}

}  // namespace qrv
