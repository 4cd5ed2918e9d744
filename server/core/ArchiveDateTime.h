#pragma once
// ArchiveDateTime: the compact date-time of the history, and its seconds
// count (day 0 is 1971-06-16), which keys the history records.
#include <cstdint>

#include "core/DateTimeWords.h"
#include "win/Time.h"

namespace qrv {

#pragma pack(push, 1)
struct ArchiveDateTime {
    uint16_t Milliseconds = 0;
    uint8_t Second = 0;
    uint8_t Minute = 0;
    uint8_t Hour = 0;
    uint8_t Day = 0;
    uint8_t Month = 0;
    uint16_t Year = 0;
};
#pragma pack(pop)

void DateTimeRecFromWords(const TDateTimeWords& words, ArchiveDateTime& record);
void DateTimeRecToWords(const ArchiveDateTime& record, TDateTimeWords& words);
uint32_t DateTimeRecToSeconds(const ArchiveDateTime& record);
// The seconds count and milliseconds of a UTC time: the key of a history
// record made at that time.
void FileTimeToArchiveSeconds(const win::FILETIME& time, uint32_t& seconds, uint16_t& milliseconds);
// Fills year to second; the milliseconds stay.
void SecondsToDateTimeRec(uint32_t seconds, ArchiveDateTime& record);
// Day of week 0; returns the milliseconds.
uint16_t DateTimeRecToSystemTime(const ArchiveDateTime& record, win::SYSTEMTIME& time);
// 1 when the local time was produced, else 0.
int SystemTimeUtcToLocal(const win::SYSTEMTIME& utc, win::SYSTEMTIME& local);

}  // namespace qrv
