#pragma once
// The seven date-time words of a history record, from a FILETIME in UTC.
#include <cstdint>

#include "win/Time.h"

namespace qrv {

struct TDateTimeWords {
    uint16_t Year = 0;
    uint16_t Month = 0;  // 1 to 12
    uint16_t Day = 0;    // of the month
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Millisecond = 0;
};

// 0 with the record filled; -1 without a record, or with the record zeroed
// for a FILETIME past the last year a FILETIME converts to (30827).
int FileTimeToDateTimeWords(TDateTimeWords* record, const win::FILETIME& time);

}  // namespace qrv
