#include "runtime/ReadingInterval.h"

#include <limits>

#include "runtime/KeyReaders.h"

namespace qrv {

namespace {

constexpr int32_t kFallback = 1000;

int64_t UnitFactor(std::string_view unit) {
    if (unit == "мс" || unit == "ms") return 1;
    if (unit == "с" || unit == "s") return 1000;
    if (unit == "мин" || unit == "min") return 60000;
    if (unit == "час" || unit == "h") return 3600000;
    return 0;
}

}  // namespace

int32_t IntervalToMilliseconds(std::string_view number, std::string_view unit) {
    const int64_t factor = UnitFactor(unit);
    const auto count = ParseWholeNumber(number);
    if (factor == 0 || !count) return kFallback;
    const int64_t ms = *count * factor;
    if (ms < std::numeric_limits<int32_t>::min() || ms > std::numeric_limits<int32_t>::max())
        return kFallback;
    return static_cast<int32_t>(ms);
}

}  // namespace qrv
