#include "win/Memory.h"

#include <malloc.h>

namespace win {

namespace {

constexpr int kOwnMappingBytes = 128 * 1024;

}  // namespace

void GiveLargeBlocksBack() { mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes); }

}  // namespace win
