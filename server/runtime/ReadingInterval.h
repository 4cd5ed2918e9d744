#pragma once
// Reading intervals of devices: a number text and a unit text.
#include <cstdint>
#include <string_view>

namespace qrv {

// Milliseconds for "мс"/"ms", "с"/"s", "мин"/"min", "час"/"h" (exact
// texts); 1000 for any other unit, for a number that is no whole number
// and for a result outside 32 bits.
int32_t IntervalToMilliseconds(std::string_view number, std::string_view unit);

}  // namespace qrv
