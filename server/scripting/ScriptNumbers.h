#pragma once
// Script numbers as C++ integers: truncated toward zero, NaN as 0, and
// values beyond the type's range at its nearest end.
#include <cmath>
#include <cstdint>
#include <limits>

namespace qrv {

template <typename Integer>
Integer TruncatedNumber(double value) {
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value <= double(std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
    if (value >= double(std::numeric_limits<Integer>::max())) return std::numeric_limits<Integer>::max();
    return Integer(value);
}

}  // namespace qrv
