#pragma once
// The server's own number texts of float and double values, always with "."
// as the decimal separator whatever the process locale.
#include <string>
#include <string_view>

namespace qrv {

// The value with `precision` decimals (outside 0 to 15: 6); a fraction of
// only zeros is cut off with its separator ("12.000000" gives "12").
std::string FormatDoubleByPrecision(double value, int precision);

// "True"/"true" give 1 and "False"/"false" 0; otherwise an optional sign,
// digits and an optional "." with digits, read up to the first other
// character (no exponent, no blanks). Nothing readable gives 0.
double ParseDoubleText(std::string_view text);

}  // namespace qrv
