#pragma once
// What the OPC HDA side reads of the tags' in-memory histories: the list of
// historized tags with their data-type names and descriptions, a raw read of
// a time range, and the record at one exact time.
//
// Lock: every history list is guarded by the run's history lock
// (TCoreContext::HdaHistoryLock). ReadTagHistoryRaw expects the caller to
// hold it; ReadTagHistoryAt takes it itself. Nothing here takes a request
// record's lock while it holds the history lock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/HdaHistory.h"
#include "win/Time.h"

namespace qrv {

class TCoreContext;
struct TRunTimeLists;
struct THDATagLine;
struct _ZaprosFT;

void LockHdaHistory(TCoreContext& core);
void UnlockHdaHistory(TCoreContext& core);

// One list of historized tags.
int GetHdaListCount();

// The HDA data-type name of a TagDataType code; "FLOAT" for a code without
// one.
const char* HdaTypeName(int typeCode);

// Appends, for each line of HDATagList in order, its full name, the HDA
// type name of its record's type and the record's comment. Returns the
// number of lines.
int GetHdaTagLists(const TRunTimeLists& lists, std::vector<std::string>& names,
                   std::vector<std::string>& typeNames, std::vector<std::string>& descriptions);

// Continuation point text of a time: the high and the low 32 bits in
// decimal, each followed by "l" ("7l,5l").
std::string FormatHdaContinuation(const win::FILETIME& time);
// Reads it back: split at the last ",", each part a decimal number (leading
// spaces and a sign allowed) ending at its first non-digit; without a ","
// the whole text is both parts.
win::FILETIME ParseHdaContinuation(std::string_view text);

// With the history lock held. Appends to `records` the records of the
// range from `start` to `end` (a forward read when start is not later than
// end, else backward) and a copy of each one's time to `times`. No start or
// end means the first or the last record. Without `bounds` a forward read
// returns [start, end) and a backward one (end, start]; with `bounds` also
// the nearest record beyond each end. `maximum` 0 is no limit.
// `continuation` (null: none) is read as the time to go on from when not
// empty, and is always left telling where a further read would start.
// The records point into the history list and stay valid only while the
// lock is held; `times` outlive it.
bool ReadTagHistoryRaw(const _ZaprosFT& record, const std::optional<win::FILETIME>& start,
                       const std::optional<win::FILETIME>& end, uint32_t maximum, bool bounds,
                       std::vector<win::FILETIME>& times, std::string* continuation,
                       std::vector<const HDARecord*>& records);

// The first line of HDATagList named exactly `name`; null when none.
const THDATagLine* FindHdaTagLine(const TRunTimeLists& lists, std::string_view name);

// Takes the history lock. The first line of HDATagList named exactly
// `name`; in its history, a copy of the first record of these seconds and
// milliseconds goes to `found` (none when there is none). True when found.
bool ReadTagHistoryAt(const TRunTimeLists& lists, std::string_view name, uint32_t seconds,
                      uint16_t milliseconds, std::optional<HDARecord>& found);
// The same in the history of a line already found.
bool ReadTagHistoryAt(const THDATagLine& line, uint32_t seconds, uint16_t milliseconds,
                      std::optional<HDARecord>& found);

}  // namespace qrv
