#include "model/NumberTexts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/Cp1251ToUtf16.h"

namespace qrv::drivercraft {

std::u16string Cp1251ToUnicode(std::string_view literal) { return Cp1251ToUtf16(literal); }

size_t FormatFixed5(char (&destination)[FormatFixed5Size], long double value) {
    if (value == 0 || std::isnan(value)) {
        return size_t(std::snprintf(destination, FormatFixed5Size, "0"));
    }
    const bool negative = value < 0;
    const long double magnitude = std::fabs(value);
    const long double whole = std::trunc(magnitude);
    uint32_t integer = whole >= 4294967295.0L ? UINT32_MAX : uint32_t(whole);
    // The single-precision step is what makes 1.15 end in .15000.
    uint32_t fraction = integer == UINT32_MAX ? 0 : uint32_t(float((magnitude - whole) * 100000.0L));
    // A fraction that rounds up to a whole one carries, so it never shows six digits.
    if (fraction >= 100000) {
        ++integer;
        fraction = 0;
    }
    const char* sign = negative ? "-" : "";
    const int length = fraction == 0
                           ? std::snprintf(destination, FormatFixed5Size, "%s%u", sign, integer)
                           : std::snprintf(destination, FormatFixed5Size, "%s%u.%05u", sign,
                                           integer, fraction);
    return size_t(length);
}

std::string FormatNumber5(long double value) {
    char text[FormatFixed5Size];
    const size_t length = FormatFixed5(text, value);
    return std::string(text, length);
}

}  // namespace qrv::drivercraft
