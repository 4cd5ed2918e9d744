#pragma once
// The conversion of a tag's value text into its typed value slot, with the
// tag's scaling (KoffA, KoffB) and bounds, stamped with the supplied or the
// default quality and time. Numbers are read with "." whatever the process
// locale. The conversion holds the request record's lock.
#include <string>

#include "core/CoreTypes.h"
#include "win/Time.h"

namespace qrv {

// Converts the request record's ValueText by the tag's Type, with quality
// 192 and the time `now` unless the record carries a supplied stamp.
// `precision` is the FPPrecisionKoefficient P (outside 0 to 15: 6). A text
// that does not convert leaves the previous value; the stamp stays.
void SetTagValueFromText(TTeg& tag, int precision, const win::FILETIME& now);
// The same with P of the tag's run settings and the current time.
void SetTagValueFromText(TTeg& tag);
// The typed conversion of ValueText alone (no stamp), with the KoffA/KoffB
// scaling only when `scale` is set; bounds as always.
void ConvertValueText(TTeg& tag, int precision, bool scale);

// Puts the text into the request record's slot of its TypeCode without
// scaling, bounds or stamp; a text that does not read stores 0.
void StoreTypedValueFromText(const std::string& text, _ZaprosFT& record);

}  // namespace qrv
