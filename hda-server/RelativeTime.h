#pragma once
// Start and end times of requests: an absolute FILETIME, or a text such as
// "DAY-1D+6H": a keyword naming the current time truncated to a unit
// (NOW, SECOND, MINUTE, HOUR, DAY, WEEK, MONTH, YEAR; upper case), then
// signed offsets in S, M, H, D, W, MO and Y. An offset without its own
// sign takes the direction of the one before.
#include "com/OpcHda.h"

namespace hda {

// True when the record names a time; a text is resolved against `now`
// (UTC) into the record's ftTime. False leaves the record as it was.
bool ResolveHdaTime(com::OPCHDA_TIME& record, com::FILETIME now);

}  // namespace hda
