#include "core/WriteValueCheck.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/NumberParsing.h"
#include "core/Teg.h"
#include "core/WriteValueConversion.h"

namespace qrv {

namespace {

struct TRange {
    long double Min;
    long double Max;
};

// The whole values an integer type holds; none for the other types.
std::optional<TRange> IntegerRange(int type) {
    switch (type) {
        case OPCQX_TYPE_SBYTE: return TRange{-128.0L, 127.0L};
        case OPCQX_TYPE_BYTE: return TRange{0.0L, 255.0L};
        case OPCQX_TYPE_INT16: return TRange{-32768.0L, 32767.0L};
        case OPCQX_TYPE_UINT16: return TRange{0.0L, 65535.0L};
        case OPCQX_TYPE_INT32: return TRange{-2147483648.0L, 2147483647.0L};
        case OPCQX_TYPE_UINT32: return TRange{0.0L, 4294967295.0L};
        case OPCQX_TYPE_INT64: return TRange{-9223372036854775808.0L, 9223372036854775807.0L};
        case OPCQX_TYPE_UINT64: return TRange{0.0L, 18446744073709551615.0L};
        default: return std::nullopt;
    }
}

bool NamesInfinity(const std::string& text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("inf") != std::string::npos;
}

bool BoolFits(const std::string& text) {
    if (text == "True" || text == "true" || text == "False" || text == "false") return true;
    return ParseIntegerIsNonZero(text).has_value();
}

// The number as the tag's type holds it: integers truncated toward zero
// into their range, reals without overflow.
bool NumberFits(const TTeg& tag, double x, const std::string& text) {
    if (const auto range = IntegerRange(tag.Type)) {
        const long double whole = std::trunc((long double)x);
        return std::isfinite(x) && whole >= range->Min && whole <= range->Max;
    }
    if (std::isnan(x)) return true;
    // A finite text too large for the type would be stored as infinity.
    if (std::isinf(x)) return NamesInfinity(text);
    return tag.Type != OPCQX_TYPE_FLOAT || std::fabs(x) <= FLT_MAX;
}

}  // namespace

bool WriteValueFits(const TTeg& tag, const std::string& valueText) {
    switch (tag.Type) {
        case OPCQX_TYPE_STRING:
        case OPCQX_TYPE_BYTESTRING: return true;
        case OPCQX_TYPE_BOOL: return BoolFits(valueText);
        default: break;
    }
    const TCoreContext* core = tag.Node ? &tag.Node->Context : nullptr;
    const int precision = core ? core->Settings.FPPrecisionKoefficient.load() : 6;
    const int decimals = core ? core->Shell.DisplayFloatDecimals.load() : 6;
    // What the node thread would refuse to hand over (no number, outside the
    // tag's bounds, no time) is refused here already.
    if (ConvertWriteValue(tag, valueText, precision, decimals).Kind == TDeviceWriteValue::TKind::Refused)
        return false;
    // A date that is no number would be read as day 0.
    if (tag.Type == OPCQX_TYPE_DATETIME)
        return valueText.find(',') != std::string::npos || ParseDecimalNumber(valueText).has_value();
    const auto number = ParseDecimalNumber(valueText);
    return number && NumberFits(tag, *number, valueText);
}

}  // namespace qrv
