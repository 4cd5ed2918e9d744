#pragma once
// The time a tag takes from its plug-in tag record. A record the plug-in
// never stamped holds 0, which is no time (it would show as 1601): the tag
// keeps the time it had.
#include "qrvPlugin.h"
#include "win/Time.h"

namespace qrv {

inline win::FILETIME TimeFromTagRecord(const OpcQX_FILETIME& stamp, const win::FILETIME& kept) {
    if (stamp.dwLowDateTime == 0 && stamp.dwHighDateTime == 0) return kept;
    return win::FILETIME{stamp.dwLowDateTime, stamp.dwHighDateTime};
}

}  // namespace qrv
