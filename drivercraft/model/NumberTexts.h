#pragma once
// Texts of the tool's literals and numbers.
#include <cstddef>
#include <string>
#include <string_view>

namespace qrv::drivercraft {

// The tool's own widening of an 8-bit literal (up to its zero byte): ASCII
// as is, A8 and B8 as Ё and ё, other bytes from 0x80 as the Russian letters.
std::u16string Cp1251ToUnicode(std::string_view literal);

// Room for the longest text of FormatFixed5 and its zero byte.
inline constexpr size_t FormatFixed5Size = 24;

// "0" for 0; otherwise an optional "-", the integer part (cut toward zero,
// at most 4294967295) and, when the fraction times 100000 (rounded to single
// precision, then cut) is not 0, a point and exactly five digits. Writes a
// zero-ended text and returns its length.
size_t FormatFixed5(char (&destination)[FormatFixed5Size], long double value);
std::string FormatNumber5(long double value);

// The shortest general form of up to 15 significant digits with "." as the
// decimal point: fixed while the integer part has at most 15 digits and the
// magnitude is at least 0.00001, else a mantissa, "E" and the exponent
// ("1E20", "-2.5E-7"). "NAN", "INF" and "-INF" for the values that are no
// number.
std::string FormatGeneralNumber(double value);

}  // namespace qrv::drivercraft
