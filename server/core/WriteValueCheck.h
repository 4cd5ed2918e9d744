#pragma once
// Whether a written value text is one the tag can hold, decided before any
// side confirms the write to its peer: a write confirmed and then dropped by
// the node thread, or stored wrapped or saturated, would be a lie to it.
#include <string>

#include "core/CoreTypes.h"

namespace qrv {

// bool: "true"/"false" (either case of the first letter) or a whole number;
// integer types: a finite number whose whole part lies in the type's range;
// float and double: a number that does not overflow the type (the texts
// "inf" and "nan" stand for themselves); datetime: a text the write turns
// into a FILETIME; numeric types also within the tag's bounds; string and
// bytestring: any text.
bool WriteValueFits(const TTeg& tag, const std::string& valueText);

}  // namespace qrv
