#pragma once
// FILETIME values as "YYYY-MM-DD hh:mm:ss.mmm", the calendar time of the UTC
// count without any time-zone shift.
#include <cstdint>

#include "Texts.h"

namespace qrv {

// All fields 0 when the value has no calendar time (past year 30827).
CText FileTimeText(uint64_t fileTime);
// Fields that cannot be read stay 0; fields Windows would reject (year
// outside 1601..30827, month 0, 31 February, hour 24 ...) give 0.
uint64_t FileTimeFromText(const char* text);

}  // namespace qrv
