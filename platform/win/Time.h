#pragma once
// Windows time types and conversions. FILETIME counts 100-ns units since
// 1601-01-01 UTC; OLE DATE counts days since 1899-12-30 (the fraction is
// always the positive time of day, so 1899-12-29 06:00 is -1.25).
// Local time follows the process time zone (TZ).
#include <cstdint>

namespace win {

struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;  // 0 is Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

constexpr uint64_t kFileTimeTicksPerMs = 10000;
constexpr uint64_t kFileTimeTicksPerSecond = 10000000;
// FILETIME of 1970-01-01 00:00:00 UTC.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ULL;

inline uint64_t FileTimeToUInt64(const FILETIME& ft) {
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME UInt64ToFileTime(uint64_t v) {
    return FILETIME{uint32_t(v & 0xFFFFFFFFu), uint32_t(v >> 32)};
}

// Days since 1970-01-01 of a proleptic Gregorian date (any year).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);

// Current UTC time.
FILETIME GetSystemTimeAsFileTime();
SYSTEMTIME GetSystemTime();
SYSTEMTIME GetLocalTime();

// Fields are checked as Windows does (year 1601..30827, month 1..12, a day
// of that month, hour < 24, minute and second < 60, ms < 1000); no
// normalisation. wDayOfWeek is ignored on input. False on a bad field.
bool SystemTimeToFileTime(const SYSTEMTIME& st, FILETIME& ft);
// False when the FILETIME is past year 30827.
bool FileTimeToSystemTime(const FILETIME& ft, SYSTEMTIME& st);

// UTC <-> local, with the offset in force at that instant.
bool FileTimeToLocalFileTime(const FILETIME& utc, FILETIME& local);
bool LocalFileTimeToFileTime(const FILETIME& local, FILETIME& utc);
bool SystemTimeToTzSpecificLocalTime(const SYSTEMTIME& utc, SYSTEMTIME& local);
bool TzSpecificLocalTimeToSystemTime(const SYSTEMTIME& local, SYSTEMTIME& utc);

// OLE DATE, exact to the millisecond.
double FileTimeToOleDate(uint64_t fileTime);
// False for a date outside 1601..30827 or not finite.
bool OleDateToFileTime(double date, uint64_t& fileTime);
bool SystemTimeToVariantTime(const SYSTEMTIME& st, double& date);
bool VariantTimeToSystemTime(double date, SYSTEMTIME& st);

// Milliseconds since an arbitrary start; the 32-bit count wraps.
uint32_t GetTickCount();
uint64_t GetTickCount64();

void Sleep(uint32_t ms);

}  // namespace win
