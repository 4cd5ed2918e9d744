#pragma once
// OpcQX_FILETIME as one 64-bit count of 100-ns units since 1601 (UTC).
#include <cstdint>

#include "qrvPlugin.h"
#include "win/Time.h"

namespace qrv {

inline uint64_t ToUInt64(const OpcQX_FILETIME& ft) {
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

inline OpcQX_FILETIME ToFileTime(uint64_t value) {
    return OpcQX_FILETIME{uint32_t(value & 0xFFFFFFFFu), uint32_t(value >> 32)};
}

inline uint64_t NowFileTime() { return win::FileTimeToUInt64(win::GetSystemTimeAsFileTime()); }

// The given time stamp, or the current time for null.
inline uint64_t StampOrNow(const OpcQX_FILETIME* timeStamp) {
    return timeStamp ? ToUInt64(*timeStamp) : NowFileTime();
}

}  // namespace qrv
