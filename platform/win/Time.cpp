/*
 * Keeps Windows time types on top of the system clocks. The FILETIME tick count since 1601 is the
 * common form: calendar fields, local time and OLE dates are converted to or from it, and the
 * longer conversions chain the shorter ones. Calendar arithmetic goes through day numbers counted
 * from 1970-01-01. Conversions that can fail return false and leave their output as it was.
 */
#include "win/Time.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace win {

namespace {

constexpr int64_t kTicksPerDay = 864000000000LL;
// Days from 1601-01-01 to 1970-01-01 and to 1899-12-30.
constexpr int64_t kDays1601To1970 = 134774;
constexpr int64_t kDays1601To1899 = 109205;
// FILETIME of 30828-01-01, past the last year Windows accepts.
constexpr int kMaxYear = 30827;


// Inverse of DaysFromCivil. Years are counted from March, which puts the leap day last, and in
// eras of 400 years, which all have 146097 days. Day 0 becomes 719468: era 4, day 135080 of the
// era, year 369 and day 306 of that year, which is month 10 after March, so 1970-01-01.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    y = int64_t(yoe) + era * 400 + (m <= 2);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The month is checked before the day because DaysInMonth indexes its table with it. wDayOfWeek is
// not looked at.
bool ValidSystemTime(const SYSTEMTIME& st) {
    if (st.wYear < 1601 || st.wYear > kMaxYear) return false;
    if (st.wMonth < 1 || st.wMonth > 12) return false;
    if (st.wDay < 1 || st.wDay > DaysInMonth(st.wYear, st.wMonth)) return false;
    return st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

uint64_t MaxFileTime() {
    // The last tick of year 30827, one before 30828-01-01.
    return uint64_t(DaysFromCivil(kMaxYear + 1, 1, 1) + kDays1601To1970) * kTicksPerDay - 1;
}

// Offset of local time from UTC, in seconds, at the UTC instant t.
int64_t LocalOffsetAt(int64_t unixSeconds) {
    time_t t = time_t(unixSeconds);
    struct tm local{};
    // When the system cannot convert the instant, local time is taken to be UTC.
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

int64_t FileTimeToUnixSeconds(uint64_t ft) {
    // Each quotient is made signed before subtracting, so instants before 1970 come out negative
    // instead of wrapping.
    return int64_t(ft / kFileTimeTicksPerSecond) - int64_t(kUnixEpochFileTime / kFileTimeTicksPerSecond);
}

}  // namespace

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before. For 1970-01-01 the year
    // is 1969, the day of the year 306 and the result 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

FILETIME GetSystemTimeAsFileTime() {
    using namespace std::chrono;
    const auto now = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // A tick is 100 nanoseconds.
    return UInt64ToFileTime(kUnixEpochFileTime + uint64_t(now / 100));
}

SYSTEMTIME GetSystemTime() {
    SYSTEMTIME st;
    FileTimeToSystemTime(GetSystemTimeAsFileTime(), st);
    return st;
}

SYSTEMTIME GetLocalTime() {
    FILETIME local;
    SYSTEMTIME st;
    FileTimeToLocalFileTime(GetSystemTimeAsFileTime(), local);
    FileTimeToSystemTime(local, st);
    return st;
}

bool SystemTimeToFileTime(const SYSTEMTIME& st, FILETIME& ft) {
    if (!ValidSystemTime(st)) return false;
    const int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kDays1601To1970;
    const uint64_t ms = uint64_t(((st.wHour * 60 + st.wMinute) * 60 + st.wSecond)) * 1000 + st.wMilliseconds;
    ft = UInt64ToFileTime(uint64_t(days) * kTicksPerDay + ms * kFileTimeTicksPerMs);
    return true;
}

bool FileTimeToSystemTime(const FILETIME& ft, SYSTEMTIME& st) {
    const uint64_t v = FileTimeToUInt64(ft);
    // Also keeps the year small enough for the 16-bit field.
    if (v > MaxFileTime()) return false;
    const int64_t days = int64_t(v / kTicksPerDay);
    // Ticks below a millisecond are dropped, so a round trip through SYSTEMTIME may lose up to
    // 9999 of them.
    const uint64_t msOfDay = (v % kTicksPerDay) / kFileTimeTicksPerMs;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days - kDays1601To1970, y, m, d);
    st.wYear = uint16_t(y);
    st.wMonth = uint16_t(m);
    st.wDay = uint16_t(d);
    // 1601-01-01 was a Monday.
    st.wDayOfWeek = uint16_t((days + 1) % 7);
    st.wHour = uint16_t(msOfDay / 3600000);
    st.wMinute = uint16_t(msOfDay / 60000 % 60);
    st.wSecond = uint16_t(msOfDay / 1000 % 60);
    st.wMilliseconds = uint16_t(msOfDay % 1000);
    return true;
}

bool FileTimeToLocalFileTime(const FILETIME& utc, FILETIME& local) {
    const uint64_t v = FileTimeToUInt64(utc);
    const int64_t shifted = int64_t(v) + LocalOffsetAt(FileTimeToUnixSeconds(v)) * int64_t(kFileTimeTicksPerSecond);
    // In a zone west of UTC the first hours of 1601 would fall before the FILETIME origin.
    if (shifted < 0) return false;
    local = UInt64ToFileTime(uint64_t(shifted));
    return true;
}

bool LocalFileTimeToFileTime(const FILETIME& local, FILETIME& utc) {
    const int64_t v = int64_t(FileTimeToUInt64(local));
    const int64_t secs = FileTimeToUnixSeconds(uint64_t(v));
    // The offset at the guessed instant, corrected once for a change of offset
    // between the guess and the answer.
    int64_t offset = LocalOffsetAt(secs);
    // Say the zone goes from +2 to +3 hours at 01:00 UTC. Local 02:30, read as if it were UTC,
    // lies after the change and gives +3; three hours earlier, at 23:30 UTC, the offset is +2, and
    // the answer is 00:30 UTC.
    offset = LocalOffsetAt(secs - offset);
    const int64_t shifted = v - offset * int64_t(kFileTimeTicksPerSecond);
    if (shifted < 0) return false;
    utc = UInt64ToFileTime(uint64_t(shifted));
    return true;
}

bool SystemTimeToTzSpecificLocalTime(const SYSTEMTIME& utc, SYSTEMTIME& local) {
    FILETIME u, l;
    // The steps run in order and stop at the first failure, so local is written only when all
    // succeed.
    return SystemTimeToFileTime(utc, u) && FileTimeToLocalFileTime(u, l) && FileTimeToSystemTime(l, local);
}

bool TzSpecificLocalTimeToSystemTime(const SYSTEMTIME& local, SYSTEMTIME& utc) {
    FILETIME l, u;
    return SystemTimeToFileTime(local, l) && LocalFileTimeToFileTime(l, u) && FileTimeToSystemTime(u, utc);
}

double FileTimeToOleDate(uint64_t fileTime) {
    const int64_t ms = int64_t(fileTime / kFileTimeTicksPerMs) - kDays1601To1899 * 86400000LL;
    const int64_t msPerDay = 86400000LL;
    // Days count away from zero while the time of day stays positive.
    int64_t days = ms >= 0 ? ms / msPerDay : -((-ms + msPerDay - 1) / msPerDay);
    // For 1899-12-29 06:00, ms is -64800000 and days is -1, which leaves 21600000 ms, a quarter of
    // a day. The fraction is then subtracted, giving -1.25.
    const int64_t msOfDay = ms - days * msPerDay;
    const double fraction = double(msOfDay) / double(msPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

bool OleDateToFileTime(double date, uint64_t& fileTime) {
    // The integer part is the day, the fraction the positive time of day:
    // -1.25 is 1899-12-29 06:00.
    const double maxDays = double(MaxFileTime() / kTicksPerDay + 1 - kDays1601To1899);
    // Refuses NaN, infinities and days outside 1601 to 30827 before the conversion to an integer,
    // which is undefined for a double out of range.
    if (!std::isfinite(date) || date <= -double(kDays1601To1899 + 1) || date >= maxDays) return false;
    const double whole = std::trunc(date);
    // The sign of the fraction is dropped, so -0.25 and 0.25 both mean 06:00 on 1899-12-30.
    // Rounding may give a full 86400000 ms, which the sum below carries into the next day.
    const int64_t msOfDay = std::llround(std::fabs(date - whole) * 86400000.0);
    const int64_t ms = (int64_t(whole) + kDays1601To1899) * 86400000LL + msOfDay;
    if (ms < 0) return false;
    fileTime = uint64_t(ms) * kFileTimeTicksPerMs;
    return true;
}

bool SystemTimeToVariantTime(const SYSTEMTIME& st, double& date) {
    FILETIME ft;
    if (!SystemTimeToFileTime(st, ft)) return false;
    date = FileTimeToOleDate(FileTimeToUInt64(ft));
    return true;
}

bool VariantTimeToSystemTime(double date, SYSTEMTIME& st) {
    uint64_t ft;
    return OleDateToFileTime(date, ft) && FileTimeToSystemTime(UInt64ToFileTime(ft), st);
}

// Wraps to 0 after 2^32 ms, about 49.7 days; an unsigned 32-bit difference of two readings stays
// right across one wrap.
uint32_t GetTickCount() { return uint32_t(GetTickCount64()); }

uint64_t GetTickCount64() {
    using namespace std::chrono;
    // The steady clock never runs backwards and ignores changes of the system time, so these
    // values suit intervals, not dates.
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Unlike TThread::SleepUnlessTerminated, this pause runs its full time even after Terminate.
void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace win
