#pragma once
// A written value text in the device's terms: rounded to P decimals, tested
// against the tag's bounds in engineering units, scaled back with
// (x - KoffB) / KoffA, and typed as the tag record takes it. Texts that give
// no value, and values outside the bounds, are refused: they must never
// reach the device.
#include <string>

#include "core/CoreTypes.h"
#include "win/Time.h"

namespace qrv {

struct TDeviceWriteValue {
    enum class TKind { Refused, Text, Float, Double, DateTime };
    TKind Kind = TKind::Refused;
    std::string Text;  // Text: for qrv_setTagAsString
    float Float = 0;
    double Double = 0;
    win::FILETIME DateTime{};
};

// `precision` is P (FPPrecisionKoefficient); `displayDecimals` is N of the
// display format "0." + N zeros in which integer types get their text.
//   bool, string, bytestring: the text unchanged;
//   datetime: "high,low" FILETIME words, else an OLE Automation date (to
//     the second, no time-zone shift);
//   all others: a decimal number (blanks, sign, exponent allowed); integer
//     types refuse one that is not finite.
TDeviceWriteValue ConvertWriteValue(const TTeg& tag, const std::string& valueText, int precision,
                                    int displayDecimals);

}  // namespace qrv
