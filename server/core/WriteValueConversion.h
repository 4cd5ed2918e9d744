#pragma once
// A written value text in the device's terms: the one conversion that the
// check before any side confirms a write and the node thread's handover
// both run, so that what is confirmed is what the device gets. Numbers are
// rounded to P decimals and tested against the tag's bounds in engineering
// units, scaled back with (x - KoffB) / KoffA, and the raw value is tested
// against the tag's type. Texts that give no value, and values the tag or
// its device cannot hold, are refused: they must never reach the device.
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

// `precision` is P (FPPrecisionKoefficient).
//   bool: "true"/"false" (either case of the first letter) or a whole
//     number, unchanged;
//   string, bytestring: the text unchanged;
//   datetime: "high,low" FILETIME words, else a number read as an OLE
//     Automation date (to the second, no time-zone shift);
//   integer types: a finite decimal number (blanks, sign, exponent allowed),
//     its engineering value truncated within what the tag's value slot
//     holds, handed over as the raw whole number (the scaled value rounded
//     to P decimals, then truncated toward zero) within the type's range;
//     a whole number text of a 64-bit tag stays exact;
//   float, double: a decimal number ("inf" and "nan" stand for themselves),
//     engineering and raw values within the type;
//   any other type code (no tag is built with one): refused.
TDeviceWriteValue ConvertWriteValue(const TTeg& tag, const std::string& valueText, int precision);

}  // namespace qrv
