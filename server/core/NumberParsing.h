#pragma once
// Number texts of the value conversions, read with "." as the decimal
// separator whatever the process locale.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qrv {

// A decimal number: blanks around it, an optional sign, digits with an
// optional "." part and exponent, or "inf"/"nan". Nothing else may follow.
std::optional<double> ParseDecimalNumber(std::string_view text);

// The same text read in extended precision, where every 64-bit integer is
// exact; none for a magnitude beyond it.
std::optional<long double> ParseExtendedNumber(std::string_view text);

// A whole number: blanks around it, an optional sign and digits only, its
// magnitude up to 2^64 - 1.
struct TWholeNumber {
    bool Negative = false;
    uint64_t Magnitude = 0;
};
std::optional<TWholeNumber> ParseSignAndMagnitude(std::string_view text);

// Leading white space skipped, an optional "+" or "-", then digits up to the
// first other character; no digits give 0. Wraps modulo 2^64.
uint64_t ParseInt64Prefix(std::string_view text);

// The whole text (blanks around it allowed) as a decimal integer of the
// given range; none when it is not one.
std::optional<int64_t> ParseWholeInteger(std::string_view text, int64_t min, int64_t max);
std::optional<uint64_t> ParseWholeUInt64(std::string_view text);

// The text is a decimal integer (optional blanks and sign) with a digit other
// than 0; none when it is no integer at all.
std::optional<bool> ParseIntegerIsNonZero(std::string_view text);

}  // namespace qrv
