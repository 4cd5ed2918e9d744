#pragma once
// The task allocator: the only source of memory that a COM method hands to
// its caller, freed by the caller with CoTaskMemFree. Process-wide (this
// library is shared), so memory from one module may be freed by another.
// Tests count live blocks and make allocations fail on purpose.
#include <cstddef>
#include <cstdint>

namespace com {

// Null for a failed (or injected failing) allocation; size 0 gives a block.
void* CoTaskMemAlloc(size_t size);
void* CoTaskMemRealloc(void* block, size_t size);
void CoTaskMemFree(void* block);

// Allocation of `count` elements of T; null on failure or overflow.
template <class T>
T* TaskAllocArray(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    return static_cast<T*>(CoTaskMemAlloc(count * sizeof(T)));
}

// Blocks allocated and not yet freed.
int64_t TaskAllocLiveBlocks();
// After `successes` more allocations succeed, the next `failures` ones
// fail; a negative `successes` switches the injection off.
void InjectTaskAllocFailures(int64_t successes, int64_t failures = 1);

}  // namespace com
