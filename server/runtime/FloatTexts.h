#pragma once
// Number texts of written values, always with "." as the decimal separator.
#include <string>

namespace qrv {

// The value with exactly `decimals` decimals (the pattern "0." followed by
// that many "0"); no point at all for 0 decimals. Decimals outside 0 to 15
// count as 6.
std::string FormatFixedDecimals(double value, int decimals);

}  // namespace qrv
