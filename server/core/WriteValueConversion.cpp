#include "core/WriteValueConversion.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/DoubleTexts.h"
#include "core/HdaHistory.h"
#include "core/NumberParsing.h"
#include "core/Teg.h"

namespace qrv {

namespace {

using Real = long double;
using TKind = TDeviceWriteValue::TKind;

// x rounded to P decimals, halves away from zero. 10^P is exact (P is at
// most 15), so a value on a bound stays on it.
Real RoundToPrecision(Real x, int precision) {
    const Real scale = std::pow(10.0L, Real(precision));
    return std::trunc(x * scale + (x < 0 ? -0.5L : 0.5L)) / scale;
}

bool OutOfBounds(const TTeg& tag, Real x) {
    return (tag.IsBoundMin && x < Real(tag.BoundMin)) || (tag.IsBoundMax && x > Real(tag.BoundMax));
}

// Blanks, an optional "+" and at least one digit, as "%lu" reads a 32-bit
// word; none for a value beyond 32 bits or a sign "-".
std::optional<uint32_t> ReadWord(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    uint64_t value = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + uint64_t(text[digits] - '0');
        if (value > UINT32_MAX) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    return uint32_t(value);
}

TDeviceWriteValue DateTimeValue(win::FILETIME value) {
    TDeviceWriteValue out;
    out.Kind = TKind::DateTime;
    out.DateTime = value;
    return out;
}

TDeviceWriteValue DateTimeFromWords(std::string_view text) {
    const auto high = ReadWord(text);
    if (!high || text.empty() || text.front() != ',') return {};
    text.remove_prefix(1);
    const auto low = ReadWord(text);
    if (!low) return {};
    return DateTimeValue(win::FILETIME{*low, *high});
}

TDeviceWriteValue DateTimeFromDate(const std::string& text) {
    uint64_t fileTime = 0;
    if (!win::OleDateToFileTime(ParseDoubleText(text), fileTime)) return {};
    // Calendar time has a resolution of one second.
    const uint64_t second = win::kFileTimeTicksPerSecond;
    return DateTimeValue(win::UInt64ToFileTime((fileTime + second / 2) / second * second));
}

TDeviceWriteValue NumberValue(const TTeg& tag, const std::string& text, int precision,
                              int displayDecimals) {
    const auto number = ParseDecimalNumber(text);
    if (!number) return {};
    const bool real = tag.Type == OPCQX_TYPE_FLOAT || tag.Type == OPCQX_TYPE_DOUBLE;
    // An integer register would get 0 or garbage from an infinite value.
    if (!real && !std::isfinite(*number)) return {};
    Real x = RoundToPrecision(Real(*number), precision);
    if (OutOfBounds(tag, x)) return {};
    if (tag.TegCalculation && tag.KoffA != 0) {
        const Real a = RoundToPrecision(Real(tag.KoffA), precision);
        const Real b = RoundToPrecision(Real(tag.KoffB), precision);
        // A factor that rounds to 0 leaves the value unscaled.
        if (a != 0) x = (x - b) / a;
    }
    TDeviceWriteValue out;
    if (tag.Type == OPCQX_TYPE_FLOAT) {
        out.Kind = TKind::Float;
        out.Float = float(x);
    } else if (tag.Type == OPCQX_TYPE_DOUBLE) {
        out.Kind = TKind::Double;
        out.Double = double(x);
    } else {
        out.Kind = TKind::Text;
        out.Text = FormatDisplayFloat(double(x), displayDecimals);
    }
    return out;
}

}  // namespace

TDeviceWriteValue ConvertWriteValue(const TTeg& tag, const std::string& valueText, int precision,
                                    int displayDecimals) {
    if (precision < 0 || precision > 15) precision = 6;
    switch (tag.Type) {
        case OPCQX_TYPE_BYTESTRING:
        case OPCQX_TYPE_BOOL:
        case OPCQX_TYPE_STRING: {
            TDeviceWriteValue out;
            out.Kind = TKind::Text;
            out.Text = valueText;
            return out;
        }
        case OPCQX_TYPE_DATETIME:
            if (valueText.find(',') != std::string::npos) return DateTimeFromWords(valueText);
            return DateTimeFromDate(valueText);
        default: return NumberValue(tag, valueText, precision, displayDecimals);
    }
}

}  // namespace qrv
