#pragma once
// The in-memory history of a tag: HDARecord values in ascending key order
// (seconds count, then milliseconds), at most one per key and at most the
// tag's HistoryMax, and the operations that add, read and format them.
//
// Lock: every list is guarded by the one history lock of the run
// (TCoreContext::HdaHistoryLock), which the list keeps a reference to.
// Nothing here takes a request record's lock while it holds the history
// lock.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "win/Sync.h"
#include "win/Time.h"

namespace qrv {

struct HDARecord {
    win::FILETIME TimeStamp{};  // UTC, the record's TimeStamp when made, whole ms
    uint8_t Valid = 1;
    uint32_t Seconds = 0;  // DateTimeRecToSeconds of the time stamp
    uint16_t Milliseconds = 0;
    uint16_t Quality = 0;   // low 16 bits of the quality
    uint16_t TypeCode = 0;  // TagDataType
    union {
        uint8_t Bool;  // 0 or 1
        int32_t Int32;
        uint32_t UInt32;
        int64_t Int64;
        uint64_t UInt64;
        float Float;
        double Double;
    } Value{};
    // UTF-8 copy of the string, bytestring or datetime text.
    std::string Text;

    uint64_t Key() const { return (uint64_t(Seconds) << 16) | Milliseconds; }
};

class THdaHistory {
public:
    explicit THdaHistory(win::TCriticalSection& lock) : lock_(lock) {}
    THdaHistory(const THdaHistory&) = delete;
    THdaHistory& operator=(const THdaHistory&) = delete;

    win::TCriticalSection& Lock() const { return lock_; }

    // With the lock held: stores the record in key order, replacing one of
    // the same key; a list already holding `max` records first drops its
    // oldest.
    void Insert(HDARecord record, int32_t max);

    // Guarded by Lock().
    std::deque<HDARecord> Records;

private:
    win::TCriticalSection& lock_;
};

// A history record of the request record's value, quality, type and time
// stamp, read under the request record's lock.
HDARecord MakeHDARecord(_ZaprosFT& record);

// 1 when stored; 0 when the record keeps no history.
int AddHDARecord(_ZaprosFT& record);

// Texts of every record later than `start` (0: of all records); `start` is
// local time unless `utc`. `last` gets the time stamp of the last record
// returned (local unless `utc`). -1 without history, else the count.
// `displayDecimals` is N of the display format "0." + N zeros.
int ReadHDARecordFromTime(_ZaprosFT& record, const win::FILETIME& start,
                          std::vector<std::string>& values, std::vector<std::string>& qualities,
                          std::vector<std::string>& times, bool utc, win::FILETIME* last,
                          int displayDecimals);

// Value, quality (a number) and time texts of one record; 1, or 0 when the
// time stamp cannot be converted.
int FormatHDARecordText(const HDARecord& record, std::string& value, std::string& quality,
                        std::string& time, bool utc, int displayDecimals);

// For the history view: the record at `index` with its local time appended
// to `time`, the value (bools as "true"/"false") and the quality's name.
// An index outside the list changes nothing.
void FormatHDARecord(const THdaHistory& list, int index, std::string& value, std::string& quality,
                     std::string& time, int displayDecimals);

// "GOOD", "BAD", ..., "CONFIG_ERROR" for the tags of a failed script, or
// the quality in decimal.
std::string HdaQualityName(uint32_t quality);

// The value text of a record by its type; none for a type without one.
std::optional<std::string> FormatHdaValue(const HDARecord& record, int displayDecimals,
                                          bool boolWords);

// A floating-point value with `decimals` fixed decimals and ".".
std::string FormatDisplayFloat(double value, int decimals);

}  // namespace qrv
