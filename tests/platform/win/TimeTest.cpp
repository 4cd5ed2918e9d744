/*
 * Checks conversions between calendar fields, 64-bit file times and OLE dates, then local time and
 * the running clocks. Calendar fields are turned into a file time, that into an OLE date, and both
 * are turned back, so each step is tested against the others as well as against fixed values.
 * Fields out of range must be refused, not carried over into the next unit.
 */
#include "win/Time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/TimeZone.h"

using namespace win;

namespace {

// Fills all fields but the day of the week, which the conversion from a file time works out by
// itself. Arguments must fit 16 bits, as the casts would cut them silently.
SYSTEMTIME St(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    SYSTEMTIME st;
    st.wYear = uint16_t(y);
    st.wMonth = uint16_t(mo);
    st.wDay = uint16_t(d);
    st.wHour = uint16_t(h);
    st.wMinute = uint16_t(mi);
    st.wSecond = uint16_t(s);
    st.wMilliseconds = uint16_t(ms);
    return st;
}

// Leaves out wDayOfWeek, because values made by St do not set it while converted ones do.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

}  // namespace

// A zero in fileTime or oleDate means that no fixed value is given, except in the rows where zero
// is the true result: 1601 for the file time and 1899 for the date.
struct TimeCase {
    SYSTEMTIME st;
    uint64_t fileTime;
    double oleDate;
};

TEST(Time, FileTimeAndOleDateRoundTripsExactToTheMillisecond) {
    const TimeCase cases[] = {
        {St(1601, 1, 1), 0, -109205.0},
        {St(1899, 12, 30), 94353120000000000ULL, 0.0},
        {St(1899, 12, 29, 6), 94352472000000000ULL, -1.25},
        {St(1970, 1, 1), kUnixEpochFileTime, 25569.0},
        {St(2038, 1, 20, 3, 14, 8, 1), 137920436480010000ULL, 50425.134814826389},
        {St(2026, 12, 21, 23, 59, 59, 999), 0, 0},
        {St(9999, 12, 31, 23, 59, 59, 999), 0, 0},
        {St(30827, 12, 31, 23, 59, 59, 999), 0, 0},
    };
    for (const auto& c : cases) {
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(c.st, ft)) << c.st.wYear;
        // Lets the real zero of 1601-01-01 be checked while rows without a fixed value go through
        // the round trip only.
        if (c.fileTime || c.st.wYear == 1601) {
            EXPECT_EQ(FileTimeToUInt64(ft), c.fileTime) << c.st.wYear;
        }
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(ft, back));
        EXPECT_TRUE(SameTime(back, c.st)) << c.st.wYear;

        const double date = FileTimeToOleDate(FileTimeToUInt64(ft));
        if (c.oleDate != 0.0 || c.st.wYear == 1899) {
            // The tolerance is 1e-9 of a day, about 0.09 ms, finer than the millisecond the fields
            // can express.
            EXPECT_NEAR(date, c.oleDate, 1e-9) << c.st.wYear;
        }
        uint64_t fromDate;
        ASSERT_TRUE(OleDateToFileTime(date, fromDate)) << c.st.wYear;
        // Must match exactly although a double cannot hold each instant. Near the year 30827 the
        // date is about 10.5 million days and neighbouring doubles lie some 0.16 ms apart, so the
        // way back has to round to whole milliseconds.
        EXPECT_EQ(fromDate, FileTimeToUInt64(ft)) << c.st.wYear;
        SYSTEMTIME viaVariant;
        ASSERT_TRUE(VariantTimeToSystemTime(date, viaVariant));
        EXPECT_TRUE(SameTime(viaVariant, c.st)) << c.st.wYear;
    }
}

TEST(Time, NegativeOleDateHasPositiveTimeOfDay) {
    SYSTEMTIME st;
    // The whole part counts days back from 1899-12-30 and the fraction counts forward within that
    // day: -1.25 is one day back, the 29th, plus 0.25 of a day, 06:00. Treating it as a plain
    // number would give 18:00 on the 28th.
    ASSERT_TRUE(VariantTimeToSystemTime(-1.25, st));
    EXPECT_TRUE(SameTime(st, St(1899, 12, 29, 6)));
    ASSERT_TRUE(VariantTimeToSystemTime(-2.5, st));
    EXPECT_TRUE(SameTime(st, St(1899, 12, 28, 12)));
    double date;
    ASSERT_TRUE(SystemTimeToVariantTime(St(1899, 12, 28, 18), date));
    EXPECT_DOUBLE_EQ(date, -2.75);
}

TEST(Time, BadFieldsAreRefusedWithoutNormalising) {
    // Each entry breaks one limit: the year on both sides of 1601 to 30827, the month, a day its
    // month lacks, or a time field one past its end.
    const SYSTEMTIME bad[] = {
        St(1600, 12, 31), St(30828, 1, 1), St(2024, 0, 1), St(2024, 13, 1), St(2023, 2, 29),
        St(2024, 4, 31), St(2024, 1, 0), St(2024, 1, 1, 24), St(2024, 1, 1, 0, 60),
        St(2024, 1, 1, 0, 0, 60), St(2024, 1, 1, 0, 0, 0, 1000),
    };
    for (const auto& st : bad) {
        FILETIME ft{123, 456};
        EXPECT_FALSE(SystemTimeToFileTime(st, ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    }
    FILETIME ft;
    EXPECT_TRUE(SystemTimeToFileTime(St(2024, 2, 29), ft));
    SYSTEMTIME st;
    EXPECT_FALSE(FileTimeToSystemTime(UInt64ToFileTime(~0ULL), st));
    uint64_t v;
    // One day before 1601-01-01, which is -109205.0, so the file time would be negative.
    EXPECT_FALSE(OleDateToFileTime(-109206.0, v));
    EXPECT_FALSE(OleDateToFileTime(1e300, v));
    // NaN fails every ordered comparison, so a range test has to be written such that NaN falls on
    // the refused side.
    EXPECT_FALSE(OleDateToFileTime(std::nan(""), v));
}

TEST(Time, DayOfWeek) {
    FILETIME ft;
    SYSTEMTIME st;
    ASSERT_TRUE(SystemTimeToFileTime(St(2026, 12, 21), ft));  // a Monday
    ASSERT_TRUE(FileTimeToSystemTime(ft, st));
    EXPECT_EQ(st.wDayOfWeek, 1);
    // The first day of the file time scale is a Monday too, which checks the weekday at a day
    // count of zero.
    ASSERT_TRUE(SystemTimeToFileTime(St(1601, 1, 1), ft));
    ASSERT_TRUE(FileTimeToSystemTime(ft, st));
    EXPECT_EQ(st.wDayOfWeek, 1);
}

TEST(Time, LocalTimeFollowsProcessTimeZone) {
    // POSIX zone strings count hours west of Greenwich, so "MSK-3" is three hours ahead and 22:30
    // becomes 01:30 on the next day. The EST5EDT rows take 12:00 to 08:00 in July and 07:00 in
    // January, showing that daylight saving is applied by date.
    struct { const char* tz; SYSTEMTIME utc; SYSTEMTIME local; } cases[] = {
        {"MSK-3", St(2026, 12, 21, 22, 30, 0, 250), St(2026, 12, 22, 1, 30, 0, 250)},
        {"UTC0", St(2026, 12, 21, 22, 30), St(2026, 12, 21, 22, 30)},
        {"EST5EDT,M3.2.0,M11.1.0", St(2026, 7, 1, 12), St(2026, 7, 1, 8)},
        {"EST5EDT,M3.2.0,M11.1.0", St(2026, 1, 1, 12), St(2026, 1, 1, 7)},
    };
    for (const auto& c : cases) {
        // Has to exist before the conversions below, which follow the zone of the process.
        const qrvtest::TTimeZone tz(c.tz);
        SYSTEMTIME local, utc;
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(c.utc, local));
        EXPECT_TRUE(SameTime(local, c.local)) << c.tz << " " << local.wHour;
        ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(c.local, utc));
        EXPECT_TRUE(SameTime(utc, c.utc)) << c.tz << " " << utc.wHour;
    }
}

TEST(Time, ClocksMoveForward) {
    const uint64_t t0 = GetTickCount64();
    const uint64_t f0 = FileTimeToUInt64(GetSystemTimeAsFileTime());
    Sleep(20);
    // Allows 19 for a sleep of 20 ms, because both counts are cut to whole milliseconds.
    EXPECT_GE(GetTickCount64() - t0, 19u);
    EXPECT_GT(FileTimeToUInt64(GetSystemTimeAsFileTime()), f0);
    // The 32-bit count is the low half of the 64-bit one.
    const uint64_t wide = GetTickCount64();
    const uint32_t narrow = GetTickCount();
    // The unsigned difference stays right when the low half wraps: 0xFFFFFFFF followed by 0 still
    // gives 1. One millisecond may pass between the two reads.
    EXPECT_LE(uint32_t(narrow - uint32_t(wide)), 1u);
}
