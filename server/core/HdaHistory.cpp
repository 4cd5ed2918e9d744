#include "core/HdaHistory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/ArchiveDateTime.h"
#include "core/ZaprosFT.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

// TagDataType codes.
enum : uint16_t {
    kBool = 1, kSByte, kByte, kInt16, kUInt16, kInt32, kUInt32, kInt64, kUInt64,
    kFloat, kDouble, kString, kDateTime, kByteString = 15
};

void FillValue(HDARecord& out, const _ZaprosFT& record) {
    switch (record.TypeCode) {
        case kBool: out.Value.Bool = record.ValueBool != 0 ? 1 : 0; break;
        case kSByte: out.Value.Int32 = record.ValueSByte; break;
        case kByte: out.Value.UInt32 = record.ValueByte; break;
        case kInt16: out.Value.Int32 = record.ValueInt16; break;
        case kUInt16: out.Value.UInt32 = record.ValueUInt16; break;
        case kInt32: out.Value.Int32 = record.ValueInt32; break;
        case kUInt32: out.Value.UInt32 = record.ValueUInt32; break;
        case kInt64: out.Value.Int64 = record.ValueInt64; break;
        case kUInt64: out.Value.UInt64 = record.ValueUInt64; break;
        case kFloat: out.Value.Float = record.ValueFloat; break;
        case kDouble: out.Value.Double = record.ValueDouble; break;
        case kString:
        case kByteString: out.Text = win::Utf16ToUtf8(record.ValueString); break;
        case kDateTime: out.Text = win::Utf16ToUtf8(record.ValueDateText); break;
        default: break;
    }
}

std::string FormatCalendar(const win::SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.wYear, t.wMonth,
                  t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

bool ToSystemTime(const win::FILETIME& time, bool utc, win::SYSTEMTIME& out) {
    win::FILETIME shown = time;
    if (!utc && !win::FileTimeToLocalFileTime(time, shown)) return false;
    return win::FileTimeToSystemTime(shown, out);
}

template <typename T>
std::string Decimal(T value) {
    return std::to_string(value);
}

}  // namespace

void THdaHistory::Insert(HDARecord record, int32_t max) {
    const uint64_t key = record.Key();
    auto same = std::lower_bound(Records.begin(), Records.end(), key,
                                 [](const HDARecord& r, uint64_t k) { return r.Key() < k; });
    if (same != Records.end() && same->Key() == key) {
        *same = std::move(record);
        return;
    }
    while (!Records.empty() && Records.size() >= size_t(std::max(max, 1))) Records.pop_front();
    if (Records.empty() || Records.back().Key() < key) {
        Records.push_back(std::move(record));
        return;
    }
    if (key < Records.front().Key()) {
        Records.push_front(std::move(record));
        return;
    }
    auto above = std::upper_bound(Records.begin(), Records.end(), key,
                                  [](uint64_t k, const HDARecord& r) { return k < r.Key(); });
    Records.insert(above, std::move(record));
}

HDARecord MakeHDARecord(_ZaprosFT& record) {
    win::CriticalSectionLock lock(record.Lock);
    HDARecord out;
    // The key holds whole milliseconds, and so do the stamps handed out and
    // given back as start times: a record's own time is cut to the same
    // resolution, or a reader resuming from a returned stamp would get the
    // record again (or miss the next one within the same millisecond).
    const uint64_t ticks = win::FileTimeToUInt64(record.TimeStamp);
    out.TimeStamp = win::UInt64ToFileTime(ticks - ticks % win::kFileTimeTicksPerMs);
    FileTimeToArchiveSeconds(record.TimeStamp, out.Seconds, out.Milliseconds);
    out.Quality = uint16_t(record.Quality);
    out.TypeCode = record.TypeCode;
    FillValue(out, record);
    return out;
}

int AddHDARecord(_ZaprosFT& record) {
    try {
        win::CriticalSectionLock recordLock(record.Lock);
        if (!record.KeepsHistory()) return 0;
        HDARecord made = MakeHDARecord(record);
        THdaHistory& history = *record.History;
        win::CriticalSectionLock lock(history.Lock());
        history.Insert(std::move(made), record.HistoryMax);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int ReadHDARecordFromTime(_ZaprosFT& record, const win::FILETIME& start,
                          std::vector<std::string>& values, std::vector<std::string>& qualities,
                          std::vector<std::string>& times, bool utc, win::FILETIME* last,
                          int displayDecimals) {
    THdaHistory* history = nullptr;
    {
        win::CriticalSectionLock recordLock(record.Lock);
        if (!record.KeepsHistory()) return -1;
        history = record.History.get();
    }
    uint64_t from = win::FileTimeToUInt64(start);
    if (from != 0 && !utc) {
        win::FILETIME utcStart;
        if (!win::LocalFileTimeToFileTime(start, utcStart)) return 0;
        from = win::FileTimeToUInt64(utcStart);
    }
    win::CriticalSectionLock lock(history->Lock());
    int count = 0;
    for (const HDARecord& r : history->Records) {
        if (from != 0 && win::FileTimeToUInt64(r.TimeStamp) <= from) continue;
        std::string value, quality, time;
        if (!FormatHDARecordText(r, value, quality, time, utc, displayDecimals)) continue;
        values.push_back(std::move(value));
        qualities.push_back(std::move(quality));
        times.push_back(std::move(time));
        if (last) {
            *last = r.TimeStamp;
            if (!utc) win::FileTimeToLocalFileTime(r.TimeStamp, *last);
        }
        ++count;
    }
    return count;
}

std::string FormatDisplayFloat(double value, int decimals) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char text[400];
    auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "0";
    return std::string(text, result.ptr);
}

std::optional<std::string> FormatHdaValue(const HDARecord& r, int displayDecimals, bool boolWords) {
    switch (r.TypeCode) {
        case kBool:
            if (boolWords) return std::string(r.Value.Bool ? "true" : "false");
            return std::string(r.Value.Bool ? "1" : "0");
        case kSByte:
        case kInt16:
        case kInt32: return Decimal(r.Value.Int32);
        case kByte:
        case kUInt16:
        case kUInt32: return Decimal(r.Value.UInt32);
        case kInt64: return Decimal(r.Value.Int64);
        case kUInt64: return Decimal(r.Value.UInt64);
        case kFloat: return FormatDisplayFloat(r.Value.Float, displayDecimals);
        case kDouble: return FormatDisplayFloat(r.Value.Double, displayDecimals);
        case kString:
        case kDateTime:
        case kByteString: return r.Text;
        default: return std::nullopt;
    }
}

int FormatHDARecordText(const HDARecord& record, std::string& value, std::string& quality,
                        std::string& time, bool utc, int displayDecimals) {
    try {
        win::SYSTEMTIME shown;
        if (!ToSystemTime(record.TimeStamp, utc, shown)) return 0;
        time = FormatCalendar(shown);
        if (auto text = FormatHdaValue(record, displayDecimals, false)) value = std::move(*text);
        quality = Decimal(record.Quality);
        return 1;
    } catch (...) {
        return 0;
    }
}

void FormatHDARecord(const THdaHistory& list, int index, std::string& value, std::string& quality,
                     std::string& time, int displayDecimals) {
    win::CriticalSectionLock lock(list.Lock());
    if (index < 0 || size_t(index) >= list.Records.size()) return;
    try {
        const HDARecord& record = list.Records[size_t(index)];
        ArchiveDateTime date;
        date.Milliseconds = record.Milliseconds;
        SecondsToDateTimeRec(record.Seconds, date);
        win::SYSTEMTIME utcTime;
        DateTimeRecToSystemTime(date, utcTime);
        win::SYSTEMTIME local;
        if (!SystemTimeUtcToLocal(utcTime, local)) return;
        time += FormatCalendar(local) + " ";
        if (auto text = FormatHdaValue(record, displayDecimals, true)) value = std::move(*text);
        quality = HdaQualityName(record.Quality);
    } catch (...) {
        // The view shows what was formatted so far.
    }
}

std::string HdaQualityName(uint32_t quality) {
    switch (quality) {
        case 0: return "BAD";
        case uint32_t(kQualityConfigError): return kQualityConfigErrorName;
        case 8: return "NOT_CONNECTED";
        case 12: return "DEVICE_FAILURE";
        case 16: return "SENSOR_FAILURE";
        case 20: return "LAST_KNOWN";
        case 24: return "COMM_FAILURE";
        case 28: return "OUT_OF_SERVICE";
        case 32: return "SENSOR_CAL";
        case 64: return "UNCERTAIN";
        case 192: return "GOOD";
        case 65535: return "VT_EMPTY";
        default: return std::to_string(quality);
    }
}

}  // namespace qrv
