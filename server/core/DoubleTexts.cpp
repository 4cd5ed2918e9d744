#include "core/DoubleTexts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qrv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the leading digits of the text from `at`.
size_t DigitsFrom(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - at;
}

// The value lies exactly halfway between two texts of `precision` decimals:
// with value = m * 2^e and m odd, value * 2 * 10^precision = m * 5^precision
// * 2^(e + 1 + precision) is an odd integer only for e = -(precision + 1).
bool IsHalfway(double value, int precision) {
    if (!std::isfinite(value) || value == 0) return false;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    auto mantissa = uint64_t(std::ldexp(fraction, 53));
    exponent -= 53;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    return exponent == -(precision + 1);
}

}  // namespace

std::string FormatDoubleByPrecision(double value, int precision) {
    if (precision < 0 || precision > 15) precision = 6;
    // Halves go away from zero, where the formatting would take the even
    // neighbour: one step past the half decides.
    if (IsHalfway(value, precision))
        value = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
    // Room for the integer digits of any double (309) with sign, point and
    // decimals.
    char buffer[340];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (ec != std::errc()) return {};
    std::string text(buffer, end);
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find_first_not_of('0', point + 1) == std::string::npos)
        text.erase(point);
    return text;
}

double ParseDoubleText(std::string_view text) {
    if (text == "True" || text == "true") return 1;
    if (text == "False" || text == "false") return 0;
    size_t length = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) length = 1;
    const size_t whole = DigitsFrom(text, length);
    length += whole;
    size_t fraction = 0;
    if (length < text.size() && text[length] == '.') {
        fraction = DigitsFrom(text, length + 1);
        if (fraction > 0) length += 1 + fraction;
    }
    if (whole == 0 && fraction == 0) return 0;
    // from_chars takes no "+"; the digits after it read the same.
    std::string_view number = text.substr(0, length);
    const bool negative = number[0] == '-';
    if (number[0] == '+' || negative) number.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed);
    // Out of range: too large when the whole part has digits other than
    // zeros, else too small.
    if (result.ec == std::errc::result_out_of_range)
        value = number.substr(0, whole).find_first_not_of('0') != std::string_view::npos
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    return negative ? -value : value;
}

}  // namespace qrv
