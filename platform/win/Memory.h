#pragma once
// The process's allocator settings, made once at program start.
namespace win {

// Blocks of 128 KB and more are mapped on their own and given back to the
// system when freed, in every thread's arena. Without this the allocator
// raises its mapping threshold to the size of the first large block freed
// and keeps every later one of that size in its heaps: a client writing
// megabyte values would leave the process tens of megabytes larger. Call
// before any thread starts.
void GiveLargeBlocksBack();

}  // namespace win
