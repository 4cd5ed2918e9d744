/*
 * Lists the tags that keep a history and reads that history, either as a range or at one exact
 * time. A range read goes through TRawRead, which finds a start position, walks the records in
 * either direction and leaves in the continuation text the time from which the next call goes on.
 * ReadTagHistoryRaw takes no lock and returns pointers into the history, so its caller must hold
 * the history lock until it has finished with them. ReadTagHistoryAt locks for itself and returns
 * a copy.
 */
#include "runtime/HdaAccess.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "core/CoreContext.h"
#include "core/ZaprosFT.h"
#include "runtime/RunTimeLists.h"

namespace qrv {

namespace {

constexpr uint64_t kOneMs = win::kFileTimeTicksPerMs;
// One day is 86,400 seconds of 10,000,000 ticks, a tick being 100 ns.
constexpr uint64_t k365Days = 365ULL * 864000000000ULL;

uint64_t Ticks(const win::FILETIME& time) { return win::FileTimeToUInt64(time); }

// Saturating: a continuation must never wrap round to the other end of the
// history.
uint64_t Later(uint64_t time, uint64_t by) { return time > UINT64_MAX - by ? UINT64_MAX : time + by; }
uint64_t Earlier(uint64_t time, uint64_t by) { return time < by ? 0 : time - by; }

void WriteTime(std::string* continuation, uint64_t time) {
    if (continuation) *continuation = FormatHdaContinuation(win::UInt64ToFileTime(time));
}

void EmptyContinuation(std::string* continuation) {
    if (continuation) continuation->clear();
}

// Leading spaces, a sign, then digits up to the first other character; a
// magnitude beyond 32 bits counts as the largest one, a minus wraps as an
// unsigned conversion does.
uint32_t ReadDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint64_t value = 0;
    // Clamping at each digit keeps the 64-bit product from overflowing: "5000000000" gives
    // 4294967295. "12l" stops at the letter and gives 12, "-1" gives 4294967295, and a text
    // without digits gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<uint64_t>(value * 10 + uint64_t(text[i] - '0'), UINT32_MAX);
    return negative ? uint32_t(0) - uint32_t(value) : uint32_t(value);
}

// Continuation of a read of a record without history or with an empty one.
void WriteForNoRecords(bool hasList, const std::optional<win::FILETIME>& start,
                       const std::optional<win::FILETIME>& end, std::string* continuation) {
    if (!hasList) {
        if (start) WriteTime(continuation, Ticks(*start));
        else EmptyContinuation(continuation);
        return;
    }
    // With both ends given the earlier one is used, whatever the direction of the read. Without a
    // start the time lies 365 days before the end, or before now if there is no end either.
    if (start && end) WriteTime(continuation, std::min(Ticks(*start), Ticks(*end)));
    else if (start) WriteTime(continuation, Ticks(*start));
    else if (end) WriteTime(continuation, Earlier(Ticks(*end), k365Days));
    else WriteTime(continuation, Earlier(Ticks(win::GetSystemTimeAsFileTime()), k365Days));
}

// One raw read over a non-empty history. Positions are signed so that a
// backward walk ends below the first record; -1 is no position.
class TRawRead {
public:
    using Position = std::ptrdiff_t;

    // The order of the two times sets the direction; equal times read forward. The object keeps
    // references to its arguments, so it may not outlive the call that made it.
    TRawRead(const std::deque<HDARecord>& list, uint64_t start, uint64_t end, uint32_t maximum,
             bool bounds, std::vector<win::FILETIME>& times, std::string* continuation,
             std::vector<const HDARecord*>& records)
        : list_(list), s_(start), e_(end), forward_(start <= end), maximum_(maximum),
          bounds_(bounds), times_(times), continuation_(continuation), records_(records) {}

    // A non-empty continuation takes the place of the start time; the end and the direction still
    // come from the arguments.
    void Run() {
        const bool continued = continuation_ && !continuation_->empty();
        const Position from = continued ? ContinuedPosition() : StartPosition();
        if (from < 0) NoStart(continued);
        else Walk(from);
    }

private:
    Position Size() const { return Position(list_.size()); }
    uint64_t TimeAt(Position i) const { return Ticks(list_[size_t(i)].TimeStamp); }

    template <typename Match>
    Position First(Match match) const {
        for (Position i = 0; i < Size(); ++i)
            if (match(TimeAt(i))) return i;
        return -1;
    }
    template <typename Match>
    Position Last(Match match) const {
        for (Position i = Size() - 1; i >= 0; --i)
            if (match(TimeAt(i))) return i;
        return -1;
    }

    // Looks for the nearest record in reading direction, not for an exact match, as the record
    // that was named may have been dropped since. With records at 10, 20 and 30, a continuation of
    // 15 goes on at 20 forward and at 10 backward.
    Position ContinuedPosition() const {
        const uint64_t c = Ticks(ParseHdaContinuation(*continuation_));
        if (forward_) return First([c](uint64_t t) { return t >= c; });
        return Last([c](uint64_t t) { return t <= c; });
    }

    // Finds the first record to return, or -1. With records at 10, 20 and 30 and a forward range
    // of 15 to 25, the start is 20, or 10 when bounds are asked for. A backward range of 25 to 15
    // starts at 20, or at 30 with bounds.
    Position StartPosition() const {
        const uint64_t s = s_, e = e_;
        if (forward_) {
            Position i = First([s, e](uint64_t t) { return t >= s && t <= e; });
            // With nothing in range, the last record before the start serves as the bound: a range
            // of 22 to 28 starts at 20.
            if (i < 0) return bounds_ ? Last([s](uint64_t t) { return t < s; }) : -1;
            if (bounds_ && TimeAt(i) != s && i > 0) --i;
            return i;
        }
        Position i = Last([s, e](uint64_t t) { return t >= e && t <= s; });
        if (i >= 0 && bounds_ && TimeAt(i) != s && i + 1 < Size()) ++i;
        return i;
    }

    void Return(Position i) {
        const HDARecord& record = list_[size_t(i)];
        times_.push_back(record.TimeStamp);
        records_.push_back(&record);
        // Clearing the text here removes the time that a continued call came with, and lets Walk
        // see at its end whether a new one has been written.
        EmptyContinuation(continuation_);
    }

    void NoStart(bool continued) {
        // This is the earlier end of the range in both directions.
        uint64_t next = forward_ ? s_ : e_;
        if (bounds_) {
            const Position end = forward_ ? 0 : Size() - 1;
            Return(end);
            next = forward_ ? Later(TimeAt(end), kOneMs) : Earlier(TimeAt(end), kOneMs);
        }
        // Without bounds, a continued read that finds nothing keeps its text, so the same call can
        // be repeated when newer records have come in.
        if (!continued) WriteTime(continuation_, next);
    }

    // The start belongs to the range and the end does not: 10 to 30 forward takes 10 but not 30,
    // and 30 to 10 backward takes 30 but not 10.
    bool InRange(uint64_t t) const { return forward_ ? t < e_ : t <= s_ && t > e_; }
    bool PastEnd(uint64_t t) const { return forward_ ? t >= e_ : t <= e_; }

    void Walk(Position from) {
        const Position step = forward_ ? 1 : -1;
        uint32_t n = 0;
        bool taken = false;
        Position last = from;
        for (Position i = from; i >= 0 && i < Size(); i += step) {
            last = i;
            const uint64_t t = TimeAt(i);
            // Tested before the record is returned, so its time becomes the continuation and the
            // next call begins with it. With records at 10, 20 and 30 and a maximum of 2, 10 and
            // 20 are returned and 30 is written. A maximum of 0 sets no limit.
            if (maximum_ != 0 && n == maximum_) {
                WriteTime(continuation_, t);
                break;
            }
            if (bounds_) {
                Return(i);
                ++n;
                // The record at or past the end is still returned, as the closing bound, before
                // the walk stops.
                if (PastEnd(t)) break;
            } else if (InRange(t)) {
                Return(i);
                ++n;
                taken = true;
            } else if (taken) {
                // Records ahead of the range are passed over, but once one has been taken, the
                // first record outside the range ends the walk.
                break;
            }
        }
        // Empty here means that the maximum did not cut the walk short. The next call then goes on
        // one millisecond beyond the last record visited, so that this record is not returned
        // twice.
        if (continuation_ && continuation_->empty()) {
            const uint64_t t = TimeAt(last);
            WriteTime(continuation_, forward_ ? Later(t, kOneMs) : Earlier(t, kOneMs));
        }
    }

    const std::deque<HDARecord>& list_;
    const uint64_t s_, e_;
    const bool forward_;
    const uint32_t maximum_;
    const bool bounds_;
    std::vector<win::FILETIME>& times_;
    std::string* continuation_;
    std::vector<const HDARecord*>& records_;
};

}  // namespace

void LockHdaHistory(TCoreContext& core) { core.LockHdaHistory(); }
void UnlockHdaHistory(TCoreContext& core) { core.UnlockHdaHistory(); }

int GetHdaListCount() { return 1; }

const char* HdaTypeName(int typeCode) {
    switch (typeCode) {
        case 1: return "BOOLEAN";
        case 2: return "SBYTE";
        case 3: return "BYTE";
        case 4: return "INTEGER16";
        case 5: return "UINTEGER16";
        case 6: return "INTEGER32";
        case 7: return "UINTEGER32";
        case 8: return "INTEGER64";
        case 9: return "UINTEGER64";
        case 11: return "DOUBLE";
        case 12: return "STRING";
        case 13: return "QRVDATETIME";
        case 15: return "BYTESTRING";
        // Codes without a case of their own, 10 and 14 among them, also end up here.
        default: return "FLOAT";
    }
}

// Appends to three parallel vectors without clearing them. The result counts the tags listed,
// which equals the vectors' size only if they came in empty.
int GetHdaTagLists(const TRunTimeLists& lists, std::vector<std::string>& names,
                   std::vector<std::string>& typeNames, std::vector<std::string>& descriptions) {
    // Type and comment are set when the record is made and never change.
    for (const THDATagLine& line : lists.HDATagList) {
        names.push_back(line.FullName);
        descriptions.push_back(line.Record->TagComment);
        typeNames.push_back(HdaTypeName(line.Record->TypeCode));
    }
    return int(lists.HDATagList.size());
}

// Writes the high and low halves in decimal, each followed by "l": high 7 and low 5 give "7l,5l".
std::string FormatHdaContinuation(const win::FILETIME& time) {
    return std::to_string(time.dwHighDateTime) + "l," + std::to_string(time.dwLowDateTime) + "l";
}

// ReadDecimal stops at the "l", so a formatted time reads back unchanged. A text without a comma
// serves for both halves: "7" gives high 7 and low 7.
win::FILETIME ParseHdaContinuation(std::string_view text) {
    const size_t comma = text.rfind(',');
    const std::string_view high = comma == std::string_view::npos ? text : text.substr(0, comma);
    const std::string_view low = comma == std::string_view::npos ? text : text.substr(comma + 1);
    win::FILETIME time;
    time.dwHighDateTime = ReadDecimal(high);
    time.dwLowDateTime = ReadDecimal(low);
    return time;
}

bool ReadTagHistoryRaw(const _ZaprosFT& record, const std::optional<win::FILETIME>& start,
                       const std::optional<win::FILETIME>& end, uint32_t maximum, bool bounds,
                       std::vector<win::FILETIME>& times, std::string* continuation,
                       std::vector<const HDARecord*>& records) {
    // The history pointer and its capacity are set when the record is made;
    // the record's own lock may not be taken under the history lock.
    const bool hasList = record.KeepsHistory();
    // The empty history must be handled first, since front() and back() below need at least one
    // record.
    if (!hasList || record.History->Records.empty()) {
        WriteForNoRecords(hasList, start, end, continuation);
        return true;
    }
    const std::deque<HDARecord>& list = record.History->Records;
    // A missing start or end is taken from the oldest or newest record before the direction is
    // set. A lone start later than the newest record therefore gives a backward read.
    const uint64_t s = start ? Ticks(*start) : Ticks(list.front().TimeStamp);
    const uint64_t e = end ? Ticks(*end) : Ticks(list.back().TimeStamp);
    TRawRead(list, s, e, maximum, bounds, times, continuation, records).Run();
    return true;
}

// Returns the first exact match, as a pointer into HDATagList that holds only while the list is
// unchanged.
const THDATagLine* FindHdaTagLine(const TRunTimeLists& lists, std::string_view name) {
    const auto line = std::find_if(lists.HDATagList.begin(), lists.HDATagList.end(),
                                   [name](const THDATagLine& l) { return l.FullName == name; });
    return line == lists.HDATagList.end() ? nullptr : &*line;
}

bool ReadTagHistoryAt(const TRunTimeLists& lists, std::string_view name, uint32_t seconds,
                      uint16_t milliseconds, std::optional<HDARecord>& found) {
    // Cleared here as well, so that an unknown name also leaves the result empty.
    found.reset();
    const THDATagLine* line = FindHdaTagLine(lists, name);
    return line && ReadTagHistoryAt(*line, seconds, milliseconds, found);
}

// Finds a record by its exact key, the seconds shifted by 16 bits with the milliseconds below
// them: 2 s and 500 ms give 2 * 65536 + 500 = 131572. The shift leaves room for any 16-bit
// millisecond value.
bool ReadTagHistoryAt(const THDATagLine& line, uint32_t seconds, uint16_t milliseconds,
                      std::optional<HDARecord>& found) {
    found.reset();
    THdaHistory* history = nullptr;
    {
        // The inner block releases the record's lock before the history lock is taken, so the two
        // are never held together here.
        win::CriticalSectionLock recordLock(line.Record->Lock);
        if (!line.Record->KeepsHistory()) return false;
        history = line.Record->History.get();
    }
    // The records ascend by key, one per key. A copy: the list may drop the
    // record as soon as the lock is left.
    const uint64_t key = (uint64_t(seconds) << 16) | milliseconds;
    win::CriticalSectionLock lock(history->Lock());
    const auto& records = history->Records;
    const auto at = std::lower_bound(records.begin(), records.end(), key,
                                     [](const HDARecord& r, uint64_t k) { return r.Key() < k; });
    // lower_bound also stops at the next later record, so the key is compared again: a time
    // between two records finds nothing.
    if (at == records.end() || at->Key() != key) return false;
    found = *at;
    return true;
}

}  // namespace qrv
