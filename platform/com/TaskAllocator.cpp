/*
 * Wraps the C heap with a count of live blocks and a switch for planned failures, which allocating
 * and resizing consult before they touch memory. The count is atomic and the two failure counters
 * share a mutex, so threads may allocate at once.
 */
#include "com/TaskAllocator.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace com {

namespace {

std::atomic<int64_t> liveBlocks{0};
std::mutex injectionMutex;
// Below zero, injection is off.
int64_t successesLeft = -1;
int64_t failuresLeft = 0;

bool InjectedFailure() {
    std::lock_guard lock(injectionMutex);
    if (successesLeft < 0) return false;
    if (successesLeft > 0) {
        --successesLeft;
        return false;
    }
    // With 2 successes and 1 failure set, two requests pass, the third fails and the switch goes
    // back to -1.
    if (failuresLeft <= 0) {
        successesLeft = -1;
        return false;
    }
    --failuresLeft;
    if (failuresLeft == 0) successesLeft = -1;
    return true;
}

}  // namespace

void* CoTaskMemAlloc(size_t size) {
    if (InjectedFailure()) return nullptr;
    void* block = std::malloc(size ? size : 1);
    if (block) ++liveBlocks;
    return block;
}

void* CoTaskMemRealloc(void* block, size_t size) {
    if (!block) return CoTaskMemAlloc(size);
    if (InjectedFailure()) return nullptr;
    // One block replaces another, so the count stays; on failure the old block remains valid.
    return std::realloc(block, size ? size : 1);
}

void CoTaskMemFree(void* block) {
    if (!block) return;
    --liveBlocks;
    std::free(block);
}

int64_t TaskAllocLiveBlocks() { return liveBlocks.load(); }

void InjectTaskAllocFailures(int64_t successes, int64_t failures) {
    std::lock_guard lock(injectionMutex);
    successesLeft = successes;
    failuresLeft = failures;
}

}  // namespace com
