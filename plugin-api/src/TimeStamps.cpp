// FILETIME time stamps: the current time and moves by calendar units.
#include "FileTimeValue.h"

namespace {

// FILETIME counts ticks of 100 nanoseconds, so a millisecond is 10,000 of them. The larger units
// build on it, up to 864,000,000,000 ticks a day.
constexpr uint64_t kMillisecond = 10000;
constexpr uint64_t kSecond = 1000 * kMillisecond;
constexpr uint64_t kMinute = 60 * kSecond;
constexpr uint64_t kHour = 60 * kMinute;
constexpr uint64_t kDay = 24 * kHour;

// Adds count units; the arithmetic wraps modulo 2^64 like the 64-bit sum it
// stands for.
OpcQX_FILETIME* AddUnits(OpcQX_FILETIME* timeStamp, OpcQX_Int32 count, uint64_t unit) {
    if (!timeStamp) return nullptr;
    // Sign-extending before the unsigned multiplication lets negative counts move back: -1 second
    // becomes 2^64 - 10,000,000, and adding that wraps to 10,000,000 ticks less.
    const uint64_t delta = uint64_t(int64_t(count)) * unit;
    *timeStamp = qrv::ToFileTime(qrv::ToUInt64(*timeStamp) + delta);
    return timeStamp;
}

}  // namespace

extern "C" {

// Returns the pointer it was given, so null comes back as null.
OpcQX_FILETIME* qrv_getTimeStamp(OpcQX_FILETIME* timeStamp) {
    if (timeStamp) *timeStamp = qrv::ToFileTime(qrv::NowFileTime());
    return timeStamp;
}

OpcQX_Int32 qrv_getSizeOfTimeStamp(void) { return OpcQX_Int32(sizeof(OpcQX_FILETIME)); }

// A day here is 24 hours of ticks, without regard to time zones or clock changes.
OpcQX_FILETIME* qrv_addDay(OpcQX_FILETIME* timeStamp, OpcQX_Int32 count) { return AddUnits(timeStamp, count, kDay); }
OpcQX_FILETIME* qrv_addHour(OpcQX_FILETIME* timeStamp, OpcQX_Int32 count) { return AddUnits(timeStamp, count, kHour); }
OpcQX_FILETIME* qrv_addMinute(OpcQX_FILETIME* timeStamp, OpcQX_Int32 count) {
    return AddUnits(timeStamp, count, kMinute);
}
OpcQX_FILETIME* qrv_addSecond(OpcQX_FILETIME* timeStamp, OpcQX_Int32 count) {
    return AddUnits(timeStamp, count, kSecond);
}
OpcQX_FILETIME* qrv_addMSecond(OpcQX_FILETIME* timeStamp, OpcQX_Int32 count) {
    return AddUnits(timeStamp, count, kMillisecond);
}

int _libinit(void) { return 1; }

}  // extern "C"
