#include "core/NumberParsing.h"

#include <charconv>
#include <limits>

#include "core/TextTrim.h"

namespace qrv {

namespace {

std::string_view Trim(std::string_view text) { return TrimWhiteSpace(text); }

// Removes a leading sign; true when it was "-".
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Decimal digits only, and no more than 64 bits hold.
std::optional<uint64_t> ParseDigits(std::string_view text) {
    if (!AllDigits(text)) return std::nullopt;
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The trimmed text as a number of type T; `beyond` is what a magnitude
// beyond T gives.
template <typename T>
std::optional<T> ParseFloating(std::string_view text, std::optional<T> (*beyond)(bool negative)) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general);
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return beyond(text.front() == '-');
    if (ec != std::errc()) return std::nullopt;
    return value;
}

std::optional<double> SignedInfinity(bool negative) {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

std::optional<long double> NoNumber(bool) { return std::nullopt; }

}  // namespace

std::optional<double> ParseDecimalNumber(std::string_view text) {
    // A magnitude beyond double: the sign of the text decides.
    return ParseFloating<double>(text, SignedInfinity);
}

std::optional<long double> ParseExtendedNumber(std::string_view text) {
    return ParseFloating<long double>(text, NoNumber);
}

std::optional<TWholeNumber> ParseSignAndMagnitude(std::string_view text) {
    text = Trim(text);
    TWholeNumber number;
    number.Negative = TakeSign(text);
    const auto magnitude = ParseDigits(text);
    if (!magnitude) return std::nullopt;
    number.Magnitude = *magnitude;
    return number;
}

uint64_t ParseInt64Prefix(std::string_view text) {
    text = TrimWhiteSpace(text);  // only the leading blanks matter to a prefix
    const bool negative = TakeSign(text);
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + uint64_t(c - '0');
    }
    return negative ? uint64_t(0) - value : value;
}

std::optional<int64_t> ParseWholeInteger(std::string_view text, int64_t min, int64_t max) {
    text = Trim(text);
    int64_t value = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<uint64_t> ParseWholeUInt64(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return ParseDigits(text);
}

std::optional<bool> ParseIntegerIsNonZero(std::string_view text) {
    text = Trim(text);
    TakeSign(text);
    if (!AllDigits(text)) return std::nullopt;
    return text.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace qrv
