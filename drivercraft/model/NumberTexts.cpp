/*
 * Turns numbers into the texts the tool writes, always with "." as the decimal point. FormatFixed5
 * works on a split into whole part and five-digit fraction, and FormatNumber5 wraps it for callers
 * that want a string. FormatGeneralNumber instead takes 15 rounded significant digits and places
 * the point, or an exponent, by hand.
 */
#include "model/NumberTexts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Cp1251ToUtf16.h"

namespace qrv::drivercraft {

std::u16string Cp1251ToUnicode(std::string_view literal) { return Cp1251ToUtf16(literal); }

size_t FormatFixed5(char (&destination)[FormatFixed5Size], long double value) {
    // Not-a-number is written as "0" too, and leaves here because it could not be converted to an
    // integer below.
    if (value == 0 || std::isnan(value)) {
        return size_t(std::snprintf(destination, FormatFixed5Size, "0"));
    }
    const bool negative = value < 0;
    const long double magnitude = std::fabs(value);
    const long double whole = std::trunc(magnitude);
    // The limit is tested before the cast, since converting a larger value or an infinity to
    // uint32_t is undefined. At the limit the fraction is dropped as well, so infinity minus
    // infinity is never computed.
    uint32_t integer = whole >= 4294967295.0L ? UINT32_MAX : uint32_t(whole);
    // The single-precision step is what makes 1.15 end in .15000.
    uint32_t fraction = integer == UINT32_MAX ? 0 : uint32_t(float((magnitude - whole) * 100000.0L));
    // A fraction that rounds up to a whole one carries, so it never shows six digits.
    if (fraction >= 100000) {
        // This cannot overflow, because at UINT32_MAX the fraction is already 0. Example:
        // 2.99999999 gives 99999.999, which becomes 100000 in single precision, so the text is
        // "3".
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

std::string FormatGeneralNumber(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    // 15 significant digits, rounded once; the exponent is that of the rounded value.
    char scientific[32];
    // Fourteen digits after the point and one before it make 15. to_chars writes no zero byte, so
    // the text is bounded by the returned pointer.
    const auto printed = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific, 14);
    const std::string text(scientific, printed.ptr);
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    const bool negative = text[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string result = negative ? "-" : "";
    // Since the exponent is taken after rounding, 999999999999999.875 arrives as 1 with exponent
    // 15 and is written "1E15", not as a 16-digit integer.
    if (exponent >= 15 || exponent < -5) {
        result += digits.substr(0, 1);
        if (digits.size() > 1) result += "." + digits.substr(1);
        return result + "E" + std::to_string(exponent);
    }
    // For 0.00025 the digits are "25" and the exponent is -4, so three zeros follow the point.
    if (exponent < 0) return result + "0." + std::string(size_t(-exponent - 1), '0') + digits;
    const size_t whole = size_t(exponent) + 1;
    // Puts back zeros stripped above: 1500 has digits "15" and four whole places, so two zeros are
    // added. 1234.5 has more digits than whole places and is cut after the fourth.
    if (digits.size() <= whole) return result + digits + std::string(whole - digits.size(), '0');
    return result + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace qrv::drivercraft
