/*
 * Finds time stamps in the in-memory history of one tag by binary search, which relies on the
 * records being in ascending order. The three public functions hand their search to SearchHistory,
 * which runs it under HdaHistoryLock and only on a history that has records. Their return value
 * says just whether there was a tag line; what was found is in the output argument, which each of
 * them resets first.
 */
#include "serving/hda/HDAHistoryStamps.h"

#include <algorithm>

#include "core/CoreContext.h"
#include "core/ZaprosFT.h"
#include "runtime/RunTimeLists.h"

namespace qrv::serving {

namespace {

using TRecords = std::deque<HDARecord>;
using TPosition = TRecords::const_iterator;

uint64_t Ticks(const win::FILETIME& time) { return win::FileTimeToUInt64(time); }

// The first record not earlier than the time, and the first later one;
// the records ascend.
TPosition NotBefore(const TRecords& records, uint64_t time) {
    // With stamps 10, 20, 20, 30 and the time 20, NotBefore gives index 1 and After index 3, so
    // the two enclose all records of that time.
    return std::lower_bound(records.begin(), records.end(), time,
                            [](const HDARecord& r, uint64_t t) { return Ticks(r.TimeStamp) < t; });
}
TPosition After(const TRecords& records, uint64_t time) {
    return std::upper_bound(records.begin(), records.end(), time,
                            [](uint64_t t, const HDARecord& r) { return t < Ticks(r.TimeStamp); });
}

// Runs `search` over the tag's records under the history lock; false
// without a line.
template <class Search>
bool SearchHistory(TCoreContext& core, const THDATagLine* line, Search search) {
    if (!line) return false;
    // Set when the record is made and never changed.
    const THdaHistory* history = line->Record->KeepsHistory() ? line->Record->History.get() : nullptr;
    // A tag that keeps no history is still a known tag: the answer is true with nothing found.
    if (!history) return true;
    win::CriticalSectionLock lock(core.HdaHistoryLock);
    // The searches may use front() and back() because an empty history never reaches them.
    if (!history->Records.empty()) search(history->Records);
    return true;
}

}  // namespace

bool CollectHdaTimeStamps(TCoreContext& core, const THDATagLine* line, const win::FILETIME* start,
                          const win::FILETIME* end, uint32_t maximum, bool bounds, win::FILETIME* stamps,
                          size_t& count) {
    count = 0;
    return SearchHistory(core, line, [&](const TRecords& records) {
        const uint64_t s = start ? Ticks(*start) : Ticks(records.front().TimeStamp);
        const uint64_t e = end ? Ticks(*end) : Ticks(records.back().TimeStamp);
        // Equal times count as forward; without `bounds` that range is empty.
        const bool forward = s <= e;
        // Forward [first, last) ascending, backward down from last to first.
        const TPosition first = forward ? NotBefore(records, s) : (bounds ? NotBefore(records, e) : After(records, e));
        // The end is left out in both directions unless `bounds` is set. With stamps 10, 20, 30,
        // 40, a start of 10 and an end of 30 give 10, 20; a start of 40 and an end of 20 give 40,
        // 30.
        const TPosition last = forward ? (bounds ? After(records, e) : NotBefore(records, e)) : After(records, s);
        count = size_t(last - first);
        // The limit keeps the records nearest the start: the earliest going forward, the latest
        // going backward.
        if (maximum != 0) count = std::min<size_t>(count, maximum);
        // Null `stamps` only counts. Otherwise the array must have room for `count` entries.
        for (size_t i = 0; stamps && i < count; ++i)
            stamps[i] = forward ? first[std::ptrdiff_t(i)].TimeStamp : last[-std::ptrdiff_t(i) - 1].TimeStamp;
    });
}

bool PreviousHdaTimeStamp(TCoreContext& core, const THDATagLine* line,
                          const win::FILETIME& time, std::optional<win::FILETIME>& found) {
    found.reset();
    return SearchHistory(core, line, [&](const TRecords& records) {
        // A record at the time itself does not count. With stamps 10, 20, 30, the time 20 gives
        // 10, 25 gives 20, and 10 gives none.
        const TPosition it = NotBefore(records, Ticks(time));
        if (it != records.begin()) found = std::prev(it)->TimeStamp;
    });
}

bool NextHdaTimeStamp(TCoreContext& core, const THDATagLine* line,
                      const win::FILETIME& time, std::optional<win::FILETIME>& found) {
    found.reset();
    return SearchHistory(core, line, [&](const TRecords& records) {
        // The mirror case: with the same stamps, 20 gives 30 and 30 gives none.
        const TPosition it = After(records, Ticks(time));
        if (it != records.end()) found = it->TimeStamp;
    });
}

}  // namespace qrv::serving
