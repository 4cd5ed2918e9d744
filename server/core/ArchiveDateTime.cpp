/*
 * Converts dates between calendar records, Windows time structures and a 32-bit count of seconds.
 * The count is zero at 1971-06-16 00:00:00 and runs out on 2107-07-23 at 06:28:15; dates outside
 * wrap around. Milliseconds are not part of the count and travel separately.
 */
#include "core/ArchiveDateTime.h"

namespace qrv {

void DateTimeRecFromWords(const TDateTimeWords& words, ArchiveDateTime& record) {
    record.Milliseconds = words.Millisecond;
    // Narrowed to a byte, which holds any valid calendar value; larger numbers would lose their
    // high bits.
    record.Second = uint8_t(words.Second);
    record.Minute = uint8_t(words.Minute);
    record.Hour = uint8_t(words.Hour);
    record.Day = uint8_t(words.Day);
    record.Month = uint8_t(words.Month);
    record.Year = words.Year;
}

void DateTimeRecToWords(const ArchiveDateTime& record, TDateTimeWords& words) {
    words.Year = record.Year;
    words.Month = record.Month;
    words.Day = record.Day;
    words.Hour = record.Hour;
    words.Minute = record.Minute;
    words.Second = record.Second;
    words.Millisecond = record.Milliseconds;
}

void FileTimeToArchiveSeconds(const win::FILETIME& time, uint32_t& seconds, uint16_t& milliseconds) {
    TDateTimeWords words;
    FileTimeToDateTimeWords(&words, time);
    ArchiveDateTime date;
    DateTimeRecFromWords(words, date);
    seconds = DateTimeRecToSeconds(date);
    milliseconds = date.Milliseconds;
}

uint32_t DateTimeRecToSeconds(const ArchiveDateTime& record) {
    uint32_t y = record.Year;
    uint32_t m = record.Month;
    // Years are counted from March, so a leap day falls at the end: January and February become
    // months 10 and 11 of the year before.
    if (m > 2) {
        m -= 3;
    } else {
        m += 9;
        y -= 1;
    }
    // 146097 days make 400 years and 1461 make four. For 1971-06-16, m is 3: 92 + 693960 + 25932 +
    // 16 = 720000, the day the count starts from.
    const uint32_t days =
        (m * 153 + 2) / 5 + ((y / 100) * 146097) / 4 + ((y % 100) * 1461) / 4 + record.Day;
    return (uint32_t(record.Hour) * 60 + record.Minute) * 60 + (days - 720000) * 86400 +
           record.Second;
}

// Undoes DateTimeRecToSeconds but leaves Milliseconds untouched. For t = 0, e is 19, c is 71 and q
// is 3, giving June 1971, and the remainder 78 gives day (78 + 5) / 5 = 16.
void SecondsToDateTimeRec(uint32_t t, ArchiveDateTime& record) {
    const uint32_t a = (t / 86400) * 4 + 2879999;
    const uint32_t e = a / 146097;
    uint32_t b = ((a - e * 146097) / 4) * 4;
    const uint32_t c = (b + 3) / 1461;
    b = ((b - c * 1461 + 7) / 4) * 5;
    const uint32_t q = (b - 3) / 153;
    // Months 10 and 11 are January and February, which belong to the next calendar year.
    const bool late = q >= 10;
    record.Month = uint8_t(late ? q - 9 : q + 3);
    record.Year = uint16_t(c + e * 100 + (late ? 1 : 0));
    record.Day = uint8_t(((b - 3) % 153 + 5) / 5);
    record.Hour = uint8_t((t % 86400) / 3600);
    record.Minute = uint8_t((t % 86400) / 60 % 60);
    record.Second = uint8_t(t % 60);
}

uint16_t DateTimeRecToSystemTime(const ArchiveDateTime& record, win::SYSTEMTIME& time) {
    time.wYear = record.Year;
    time.wMonth = record.Month;
    // The weekday is not worked out; do not read it from the result.
    time.wDayOfWeek = 0;
    time.wDay = record.Day;
    time.wHour = record.Hour;
    time.wMinute = record.Minute;
    time.wSecond = record.Second;
    time.wMilliseconds = record.Milliseconds;
    return record.Milliseconds;
}

// Answers 0 as soon as a step fails; local is passed only to the last step, so an earlier failure
// leaves it unchanged.
int SystemTimeUtcToLocal(const win::SYSTEMTIME& utc, win::SYSTEMTIME& local) {
    win::FILETIME utcTime;
    win::FILETIME localTime;
    if (!win::SystemTimeToFileTime(utc, utcTime)) return 0;
    if (!win::FileTimeToLocalFileTime(utcTime, localTime)) return 0;
    return win::FileTimeToSystemTime(localTime, local) ? 1 : 0;
}

}  // namespace qrv
