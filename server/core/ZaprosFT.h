#pragma once
// _ZaprosFT: the request record of one tag, owned by its TTeg. It holds the
// tag's current and previous value in one slot per type, the value text that
// every writer fills before the conversion, quality and time stamps, and
// the tag's history list.
//
// Lock: `Lock` guards every field below it. The node thread holds it while
// it converts or copies a value; any other thread that reads or writes the
// record (scripts of other nodes, the serving side) takes it too. It is
// re-entrant. A holder may go on to take the history lock, never the
// other way round.
//
// The record is extended by the run-time builder's subsystem; keep the field
// groups in this order.
#include <cstdint>
#include <memory>
#include <string>

#include "core/CoreTypes.h"
#include "core/HdaHistory.h"
#include "win/Sync.h"
#include "win/Time.h"

namespace qrv {

// Quality words of a read.
inline constexpr int32_t kQualityNeverRead = 0xFFFE;
inline constexpr int32_t kQualityEmpty = 0xFFFF;
inline constexpr int32_t kQualityOutOfService = 28;
// Bad, configuration error: what the tags of a failed script get, and
// its name in the window's lists (the standard words have none for it).
inline constexpr int32_t kQualityConfigError = 4;
inline constexpr const char* kQualityConfigErrorName = "CONFIG_ERROR";

struct _ZaprosFT {
    win::TCriticalSection Lock;

    // With StampSupplied set the next text conversion takes its quality and
    // time stamp from SuppliedQuality and SuppliedTime (once) and sets
    // TimeStampSet.
    bool StampSupplied = false;
    int32_t SuppliedQuality = 0;
    win::FILETIME SuppliedTime{};
    // The time stamp is already set for the next distribution.
    bool TimeStampSet = false;

    // Null when the tag keeps no history; HistoryMax 0 or less also means
    // none.
    std::unique_ptr<THdaHistory> History;
    int32_t HistoryMax = 0;

    // Value slots. The 32-bit integer slots hold any 32-bit number: a value
    // is never limited to its type's range.
    int32_t ValueSByte = 0;
    uint32_t ValueByte = 0;
    int32_t ValueInt16 = 0;
    uint32_t ValueUInt16 = 0;
    int32_t ValueInt32 = 0;
    uint32_t ValueUInt32 = 0;
    int64_t ValueInt64 = 0;
    uint64_t ValueUInt64 = 0;
    float ValueFloat = 0;
    double ValueDouble = 0;
    double ValueDate = 0;  // OLE Automation date of a datetime value
    int32_t ValueBool = 0;  // 0 or 1
    std::u16string ValueString;    // string and bytestring values
    std::u16string ValueDateText;  // datetime values

    win::FILETIME PrevTimeStamp{};
    // Previous-value slots; the 64-bit ones keep the whole value, so an undo
    // restores it exactly.
    int32_t PrevSByte = 0;
    uint32_t PrevByte = 0;
    int32_t PrevInt16 = 0;
    uint32_t PrevUInt16 = 0;
    int32_t PrevInt32 = 0;
    uint32_t PrevUInt32 = 0;
    int64_t PrevInt64 = 0;
    uint64_t PrevUInt64 = 0;
    float PrevFloat = 0;
    double PrevDouble = 0;
    int32_t PrevBool = 0;
    std::u16string PrevString;
    double PrevDate = 0;
    std::u16string PrevDateText;

    // UTC time of the current value.
    win::FILETIME TimeStamp{};
    // The value as UTF-8 text; writers put it here before the conversion.
    std::string PrevValueText;
    std::string ValueText;
    uint8_t TypeCode = 0;  // the tag's TagDataType code
    int32_t Quality = kQualityNeverRead;
    int32_t PrevQuality = kQualityNeverRead;

    // The write pass distributed the value its tag record held then, with
    // the record's quality and time stamp; the next copy of the record
    // finding both unchanged is the same change and is not distributed
    // again. Cleared by that copy.
    bool WrittenAwaitingRead = false;
    int32_t WrittenRecordQuality = 0;
    uint64_t WrittenRecordStamp = 0;

    std::string TagFullName;
    std::string TagComment;
    // Local time of the current value, "%04u-%02u-%02u %2u:%02u:%02u.%04u".
    std::string TimeText;
    TTeg* Tag = nullptr;

    // The record keeps a history list and room for it.
    bool KeepsHistory() const { return History && HistoryMax > 0; }
};

}  // namespace qrv
