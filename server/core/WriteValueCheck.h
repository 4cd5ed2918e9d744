#pragma once
// Whether a written value text is one the tag can hold, decided before any
// side confirms the write to its peer: a write confirmed and then dropped by
// the node thread, or stored wrapped or saturated, would be a lie to it.
#include <string>

#include "core/CoreTypes.h"

namespace qrv {

// The tag's write conversion (ConvertWriteValue) with the precision of its
// node's run settings gives a value for the device.
bool WriteValueFits(const TTeg& tag, const std::string& valueText);

}  // namespace qrv
