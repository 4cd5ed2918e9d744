/*
 * Answers a read by settling the times, asking the host for a value at each, and handing the
 * filled arrays to the record. The arrays stay with a CClientBlocks until HandOver, which comes
 * after the last step that can fail, so an early return leaves the record unwritten. Where a read
 * has a context, the host sets it in an early call and gets it back in the later ones. In raw,
 * processed and at-time reads a value the host fails to give becomes a quality, though
 * OPC_E_NOT_AVAIL ends a processed read; in attribute reads one failure ends the read. Updates and
 * deletes return the host's own result.
 */
#include "RequestProcessing.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ClientBlocks.h"
#include "HostNotifications.h"
#include "WtHDAsvrApp.h"

namespace hda {

namespace {

using namespace com;

// Upper limit on the stamps, and so the values, of one attribute history read.
constexpr size_t kAttributeStamps = 5000;
// Asked for more values than this, a raw read first asks the host how many
// there are, so its working list is never larger than what can be found.
constexpr size_t kDirectCapacity = 65536;

uint64_t Value(FILETIME time) { return win::FileTimeToUInt64(time); }
bool Later(FILETIME a, FILETIME b) { return Value(a) > Value(b); }
bool Same(FILETIME a, FILETIME b) { return Value(a) == Value(b); }

// The stamps a host gives; never more than the list holds.
struct TStampList {
    struct TFree {
        void operator()(FILETIME* list) const { std::free(list); }
    };
    std::unique_ptr<FILETIME[], TFree> Stamps;
    size_t Capacity = 0;
    size_t Count = 0;

    // Uninitialised: a large list stays untouched where the host writes nothing.
    bool Allocate(size_t capacity) {
        // The division guards the multiplication below against overflow. A capacity of 0 still
        // allocates one element, since malloc(0) may return null and would pass for a lack of
        // memory.
        Capacity = capacity;
        Stamps.reset(capacity <= SIZE_MAX / sizeof(FILETIME)
                         ? static_cast<FILETIME*>(std::malloc(std::max<size_t>(capacity, 1) * sizeof(FILETIME)))
                         : nullptr);
        return Stamps != nullptr;
    }
    void Fetch(CDaDEZCallback* host, HDAItemHandle item, const FILETIME* start, const FILETIME* end,
               DWORD& context) {
        // The host takes pointers to non-const times, so it gets copies and the caller's stay
        // unchanged. A missing time is passed on as null.
        FILETIME s = start ? *start : FILETIME{};
        FILETIME e = end ? *end : FILETIME{};
        int got = host->GetTimeStamps(item, start ? &s : nullptr, end ? &e : nullptr,
                                      int(std::min<size_t>(Capacity, INT_MAX)), Stamps.get(), &context);
        // A negative answer counts as no stamps, and one above the capacity is cut to it, so Count
        // can be trusted as an index limit.
        Count = std::clamp<size_t>(size_t(std::max(got, 0)), 0, Capacity);
    }
    FILETIME& operator[](size_t i) const { return Stamps[i]; }
};

// How many stamps the host has from start to end.
size_t CountStamps(CDaDEZCallback* host, HDAItemHandle item, const FILETIME* start, const FILETIME* end,
                   DWORD& context) {
    FILETIME s = start ? *start : FILETIME{};
    FILETIME e = end ? *end : FILETIME{};
    // A maximum of 0 with no list asks the host for the number alone.
    int count = host->GetTimeStamps(item, start ? &s : nullptr, end ? &e : nullptr, 0, nullptr, &context);
    return count > 0 ? size_t(count) : 0;
}

// The working list's size for a raw read; 0 when the host has nothing.
size_t RawCapacity(CDaDEZCallback* host, HDAItemHandle item, const FILETIME* start, const FILETIME* end,
                   DWORD numValues, DWORD& context) {
    // The three spare slots leave room for both bounding stamps and still one free, which later
    // shows that nothing was left behind. With 500 stamps found, numValues 0 or 100000 gives 503
    // slots, of which at most 502 are used; numValues 200 gives 200 without asking.
    if (numValues > 0 && numValues <= kDirectCapacity) return numValues;
    const size_t available = CountStamps(host, item, start, end, context);
    if (available == 0) return 0;
    return numValues == 0 ? available + 3 : std::min<size_t>(numValues, available + 3);
}

// A bounding stamp from the host: the stamp, or `missing` with quality 16.
struct TBound {
    FILETIME Stamp;
    DWORD Quality = 0;
};

TBound FindBound(CDaDEZCallback* host, HDAItemHandle item, FILETIME at, bool next, DWORD context) {
    TBound bound;
    HRESULT found = next ? host->GetNextTimeStamp(item, at, &bound.Stamp, context)
                         : host->GetPreviousTimeStamp(item, at, &bound.Stamp, context);
    // Without a bound the Stamp has no meaning. The nonzero quality tells ProcessReadRaw to report
    // the requested start or end in its place.
    if (found != S_OK) bound.Quality = kHDAQualityNoBound;
    return bound;
}

// Adds the stamps just outside start and end, each unless the list already
// begins at the start or ends at the end. Forward the front one is the
// host's previous stamp and the back one its next; backward the reverse.
void AddBounds(CDaDEZCallback* host, HDAItemHandle item, TStampList& list, FILETIME start, FILETIME end,
               bool backward, DWORD context, DWORD& qFirst, DWORD& qLast, bool& lastAdded) {
    // Needs at least one stamp in the list. When the list is full, the shift drops its last stamp
    // to make room: with three slots, 10 20 30 becomes front 10 20.
    if (!Same(list[0], start)) {
        std::memmove(&list[1], &list[0], std::min(list.Count, list.Capacity - 1) * sizeof(FILETIME));
        if (list.Count < list.Capacity) ++list.Count;
        TBound front = FindBound(host, item, start, backward, context);
        list[0] = front.Stamp;
        qFirst = front.Quality;
    }
    // In a full list the back bound replaces the last stamp instead of being appended, so the
    // client's limit on the number of values also covers the bounds.
    if (list.Capacity > 2 && !Same(list[list.Count - 1], end)) {
        if (list.Count < list.Capacity) ++list.Count;
        TBound back = FindBound(host, item, end, !backward, context);
        list[list.Count - 1] = back.Stamp;
        qLast = back.Quality;
        lastAdded = true;
    }
}

// Whether the host has more stamps than a full list took.
bool HasMoreData(CDaDEZCallback* host, HDAItemHandle item, FILETIME lastRaw, FILETIME end, bool backward,
                 DWORD context) {
    FILETIME found;
    // A stamp exactly at the end still belongs to the range. Forward with lastRaw 50 and end 80, a
    // next stamp of 80 means more data and 81 does not; backward the comparison is mirrored.
    if (backward) return host->GetPreviousTimeStamp(item, lastRaw, &found, context) == S_OK && !Later(end, found);
    return host->GetNextTimeStamp(item, lastRaw, &found, context) == S_OK && !Later(found, end);
}

// The three value arrays of an item record.
struct TValueArrays {
    FILETIME* Stamps = nullptr;
    DWORD* Qualities = nullptr;
    VARIANT* Values = nullptr;

    bool Allocate(CClientBlocks& blocks, size_t count) {
        Stamps = blocks.Array<FILETIME>(count);
        Qualities = blocks.Array<DWORD>(count);
        Values = blocks.Array<VARIANT>(count);
        // One check covers all three arrays, so no pointer may be used before it.
        return !blocks.Failed();
    }
    void HandTo(CClientBlocks& blocks, OPCHDA_ITEM& record, size_t count) {
        // Ownership passes here; the caller must have no failing step left after this call.
        blocks.HandOver();
        record.dwCount = DWORD(count);
        record.pftTimeStamps = Stamps;
        record.pdwQualities = Qualities;
        record.pvDataValues = Values;
    }
};

// The value at the time from the host; quality 32 when the host fails.
void ReadValueAt(CDaDEZCallback* host, HDAItemHandle item, FILETIME time, VARIANT& value, DWORD& quality,
                 DWORD context) {
    DWORD read = 0;
    quality = host->ReadAt(item, time, &value, &read, context) == S_OK ? read : kHDAQualityReadFailed;
}

FILETIME Step(FILETIME time, uint64_t interval, bool backward) {
    const uint64_t value = Value(time);
    // Stops at 0 or at the largest value instead of wrapping: 100 back by 30 is 70, but 20 back by
    // 30 is 0.
    if (backward) return win::UInt64ToFileTime(value > interval ? value - interval : 0);
    return win::UInt64ToFileTime(value < UINT64_MAX - interval ? value + interval : UINT64_MAX);
}

HRESULT ReadCurrentAttribute(CDaDEZCallback* host, HDAItemHandle item, DWORD attribute, OPCHDA_ATTRIBUTE& record,
                             bool withEnd) {
    CClientBlocks blocks;
    auto* stamp = blocks.Array<FILETIME>(1);
    auto* value = blocks.Array<VARIANT>(1);
    if (blocks.Failed()) return E_OUTOFMEMORY;
    if (host->ReadCurrentAttribute(item, attribute, stamp, value) != S_OK) {
        // The host may have stored something in the value before it failed; freeing the array
        // alone would not release a string or interface held there.
        VariantClear(value);
        return E_FAIL;
    }
    blocks.HandOver();
    record.dwNumValues = 1;
    record.dwAttributeID = attribute;
    record.ftTimeStamps = stamp;
    record.vAttributeValues = value;
    // Given an end, the client asked for a range, and this success code tells it that only the
    // current value came back.
    return withEnd ? OPC_S_CURRENTVALUE : S_OK;
}

// The stamps of an attribute's values from start to end: the host's, and
// going forward the one in force at the start before them.
bool AttributeStamps(CDaDEZCallback* host, HDAItemHandle item, FILETIME start, FILETIME end, DWORD& context,
                     TStampList& list) {
    // False has two meanings, which the caller tells apart by Stamps: null means no memory,
    // otherwise the host has no stamp to offer.
    if (!list.Allocate(kAttributeStamps)) return false;
    list.Fetch(host, item, &start, &end, context);
    // Nothing changed within the range, so the value already in force at the start stands for all
    // of it.
    if (list.Count == 0) {
        if (host->GetPreviousTimeStamp(item, start, &list[0], context) != S_OK) return false;
        list.Count = 1;
        return true;
    }
    FILETIME previous;
    // The count test keeps a slot free for the shift. With start 10 and stamps 12 15, a previous
    // stamp of 7 gives 7 12 15; if the first stamp is 10 itself, nothing is put before it.
    if (!Later(start, end) && !Same(list[0], start) && list.Count < kAttributeStamps &&
        host->GetPreviousTimeStamp(item, start, &previous, context) == S_OK) {
        std::memmove(&list[1], &list[0], list.Count * sizeof(FILETIME));
        list[0] = previous;
        ++list.Count;
    }
    return true;
}

HRESULT ReadAttributeHistory(CDaDEZCallback* host, HDAItemHandle item, DWORD attribute, OPCHDA_ATTRIBUTE& record,
                             FILETIME start, FILETIME end) {
    DWORD context = 0;
    TStampList list;
    if (!AttributeStamps(host, item, start, end, context, list)) return list.Stamps ? E_FAIL : E_OUTOFMEMORY;
    CClientBlocks blocks;
    auto* stamps = blocks.Array<FILETIME>(list.Count);
    auto* values = blocks.Array<VARIANT>(list.Count);
    if (blocks.Failed()) return E_OUTOFMEMORY;
    for (size_t i = 0; i < list.Count; ++i) {
        if (host->ReadAttributeAt(item, attribute, list[i], &values[i], context) != S_OK) {
            // Clears the values read so far and the failed one too, since the host may have
            // written part of it.
            for (size_t k = 0; k <= i; ++k) VariantClear(&values[k]);
            return E_FAIL;
        }
        stamps[i] = list[i];
    }
    blocks.HandOver();
    record.dwNumValues = DWORD(list.Count);
    record.dwAttributeID = attribute;
    record.ftTimeStamps = stamps;
    record.vAttributeValues = values;
    return S_OK;
}

}  // namespace

HRESULT ProcessReadRaw(CDaDEZCallback* host, HDAItemHandle item, OPCHDA_ITEM& record, const FILETIME* start,
                       const FILETIME* end, DWORD numValues, bool bounds) {
    if (!host) return OPC_S_NODATA;
    DWORD context = 0;
    // This one flag decides the side on which each bound is sought and the direction of the later
    // search for more data.
    const bool backward = !start || (end && Later(*start, *end));
    const size_t capacity = RawCapacity(host, item, start, end, numValues, context);
    if (capacity == 0) return OPC_S_NODATA;
    TStampList list;
    if (!list.Allocate(capacity)) return E_OUTOFMEMORY;
    list.Fetch(host, item, start, end, context);
    if (list.Count == 0) return OPC_S_NODATA;
    DWORD qFirst = 0, qLast = 0;
    bool lastAdded = false;
    const bool bounded = bounds && start && end;
    if (bounded) AddBounds(host, item, list, *start, *end, backward, context, qFirst, qLast, lastAdded);
    const size_t n = list.Count;
    CClientBlocks blocks;
    TValueArrays arrays;
    if (!arrays.Allocate(blocks, n)) return E_OUTOFMEMORY;
    for (size_t i = 0; i < n; ++i) {
        // Quality 0 here means that the stamp is real and its value is still to be read; a nonzero
        // one marks a bound the host could not find.
        DWORD quality = i == 0 ? qFirst : 0;
        if (i == n - 1 && lastAdded) quality = qLast;
        if (quality == 0) {
            arrays.Stamps[i] = list[i];
            ReadValueAt(host, item, list[i], arrays.Values[i], arrays.Qualities[i], context);
        } else {
            arrays.Stamps[i] = i == 0 ? *start : *end;
            arrays.Qualities[i] = quality;
        }
    }
    arrays.HandTo(blocks, record, n);
    // A list with a free slot already took everything there was, so the host is not asked again.
    if (capacity <= 2 || n < capacity || !start || !end) return S_OK;
    const FILETIME lastRaw = list[bounds ? n - 2 : n - 1];
    return HasMoreData(host, item, lastRaw, *end, backward, context) ? OPC_S_MOREDATA : S_OK;
}

uint64_t CountIntervals(FILETIME start, FILETIME end, FILETIME interval) {
    // The early return also avoids a division by zero. From 0 to 100 with an interval of 30, three
    // fit and the remainder of 10 adds a fourth; an equal start and end with a nonzero interval
    // gives 0.
    const uint64_t step = Value(interval);
    if (step == 0) return 1;
    const uint64_t distance = Later(start, end) ? Value(start) - Value(end) : Value(end) - Value(start);
    return distance / step + (distance % step ? 1 : 0);
}

// ProcessReadProcessed does not check the limit itself, so this has to be called before it.
// FILETIME counts in 100 ns units: one day by the second is 86400 intervals and passes, two days
// are 172800 and are refused.
bool IntervalCountAllowed(std::string_view method, FILETIME start, FILETIME end, FILETIME interval) {
    const uint64_t count = CountIntervals(start, end, interval);
    if (count <= kMaxProcessedIntervals) return true;
    SendEventMessage(std::string(method) + " refused: " + std::to_string(count) + " intervals, at most " +
                     std::to_string(kMaxProcessedIntervals));
    return false;
}

HRESULT ProcessReadProcessed(CDaDEZCallback* host, HDAItemHandle item, OPCHDA_ITEM& record, DWORD aggregate,
                             FILETIME start, FILETIME end, FILETIME interval) {
    if (!host) return OPC_S_NODATA;
    DWORD context = 0;
    host->PrepareAggregates(item, aggregate, start, end, interval, &context);
    const uint64_t n = CountIntervals(start, end, interval);
    const bool backward = Later(start, end);
    const uint64_t step = Value(interval);
    FILETIME from = start;
    FILETIME to = Step(start, step, backward);
    DWORD quality = 0;
    // The first answer waits aside until the arrays are there.
    VARIANT first;
    VariantInit(&first);
    HRESULT result = n > 0 ? host->ReadProcessed(item, aggregate, &from, &to, &first, &quality, context) : S_OK;
    CClientBlocks blocks;
    TValueArrays arrays;
    // The order of the test matters: for an aggregate the host lacks, Allocate is not reached.
    // Other failures go on and become the quality of the first interval.
    if (result == OPC_E_NOT_AVAIL || !arrays.Allocate(blocks, size_t(n))) {
        VariantClear(&first);
        return result == OPC_E_NOT_AVAIL ? result : E_OUTOFMEMORY;
    }
    for (uint64_t i = 0; i < n; ++i) {
        if (i == 0) {
            // A plain copy moves ownership of the contents to the array, so `first` must not be
            // cleared after this.
            arrays.Values[0] = first;
        } else {
            quality = 0;
            result = host->ReadProcessed(item, aggregate, &from, &to, &arrays.Values[i], &quality, context);
        }
        if (result == OPC_E_NOT_AVAIL) {
            // Reached only after the first interval, when values from earlier ones may already
            // hold memory.
            for (uint64_t k = 0; k <= i; ++k) VariantClear(&arrays.Values[k]);
            return OPC_E_NOT_AVAIL;
        }
        arrays.Stamps[i] = from;
        arrays.Qualities[i] = result == S_OK ? quality : kHDAQualityReadFailed;
        // Each interval begins where the one before ended, in either direction.
        from = to;
        to = Step(to, step, backward);
    }
    arrays.HandTo(blocks, record, size_t(n));
    record.haAggregate = aggregate;
    return S_OK;
}

HRESULT ProcessReadAtTime(CDaDEZCallback* host, HDAItemHandle item, OPCHDA_ITEM& record, DWORD count,
                          const FILETIME* times) {
    if (!host) return OPC_S_NODATA;
    CClientBlocks blocks;
    TValueArrays arrays;
    if (!arrays.Allocate(blocks, count)) return E_OUTOFMEMORY;
    // The results keep the order of the requested times, duplicates included, and a failed one
    // keeps its place with a failure quality. The context is 0 because no earlier call supplied
    // one.
    for (DWORD i = 0; i < count; ++i) {
        arrays.Stamps[i] = times[i];
        ReadValueAt(host, item, times[i], arrays.Values[i], arrays.Qualities[i], 0);
    }
    arrays.HandTo(blocks, record, count);
    return S_OK;
}

HRESULT ProcessReadAttribute(CDaDEZCallback* host, HDAItemHandle item, DWORD attribute, OPCHDA_ATTRIBUTE& record,
                             FILETIME start, const FILETIME* end) {
    // Looked up before the host is tested, so an unknown attribute gives OPC_E_INVALIDATTRID even
    // without a host.
    auto definition = App().Tables().FindAttribute(attribute);
    if (!definition) return OPC_E_INVALIDATTRID;
    if (!host) return E_FAIL;
    if (!end || !definition->HasHistory) return ReadCurrentAttribute(host, item, attribute, record, end != nullptr);
    return ReadAttributeHistory(host, item, attribute, record, start, *end);
}

HRESULT ProcessValueUpdate(CDaDEZCallback* host, TValueUpdate kind, const char* user, HDAItemHandle item,
                           FILETIME time, VARIANT* value, DWORD quality) {
    if (!host) return E_FAIL;
    switch (kind) {
        case TValueUpdate::Insert: return host->Insert(user, item, time, value, quality);
        case TValueUpdate::Replace: return host->Replace(user, item, time, value, quality);
        case TValueUpdate::InsertReplace: return host->InsertReplace(user, item, time, value, quality);
    }
    // Reached only by a kind outside the enumeration.
    return E_FAIL;
}

HRESULT ProcessDeleteRaw(CDaDEZCallback* host, const char* user, HDAItemHandle item, OPCHDA_TIME* start,
                         OPCHDA_TIME* end) {
    return host ? host->DeleteRaw(user, item, start, end) : E_FAIL;
}

HRESULT ProcessDeleteAtTime(CDaDEZCallback* host, const char* user, HDAItemHandle item, FILETIME time) {
    return host ? host->DeleteAtTime(user, item, time) : E_FAIL;
}

HRESULT ProcessQueryCapabilities(CDaDEZCallback* host, OPCHDA_UPDATECAPABILITIES* capabilities) {
    return host ? host->QueryUpdateCapabilities(capabilities) : E_FAIL;
}

}  // namespace hda
