#pragma once
// The capacity a growable byte buffer takes when `needed` bytes do not fit
// into `capacity`: at least double, so that a buffer filled a byte at a
// time copies each byte a bounded number of times.
#include <algorithm>
#include <climits>

namespace qrv {

inline int GrownCapacity(int capacity, int needed) {
    if (capacity > INT_MAX / 2) return INT_MAX;
    return std::max(needed, capacity * 2);
}

}  // namespace qrv
