/*
 * Formats a double as fixed-point text through a stack buffer.
 */
#include "runtime/FloatTexts.h"

#include <cstdio>

namespace qrv {

std::string FormatFixedDecimals(double value, int decimals) {
    if (decimals < 0 || decimals > 15) decimals = 6;
    // The longest text needs 327 bytes: sign, 309 digits, point, 15 decimals and the terminating
    // zero.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace qrv
