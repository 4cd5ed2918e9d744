/*
 * Turns a client's time record into an absolute FILETIME, in place. ResolveHdaTime passes a text
 * first to BaseTime, which finds the leading keyword and cuts the current time down to it, and
 * then to ApplyOffsets, which adds or subtracts the signed amounts that follow. At 10:30 on the
 * 15th, "DAY-1D+8H" starts from midnight, goes back to the 14th and ends at 08:00 that day. Times
 * are counted in ticks of 100 ns as unsigned numbers, so each subtraction and addition of ticks is
 * checked before it is done.
 */
#include "RelativeTime.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace hda {

namespace {

using win::FILETIME;
using win::SYSTEMTIME;

constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr uint64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// The upper limit for numbers and sums; staying at or below it also lets a number be cast to
// int64_t without changing sign.
constexpr uint64_t kLastTime = uint64_t(INT64_MAX);

enum class TBase { Now, Second, Minute, Hour, Day, Week, Month, Year };

struct TKeyword {
    std::u16string_view Text;
    TBase Base;
};

// Matching is case sensitive. No keyword is the beginning of another, so the order of the table
// does not matter.
constexpr TKeyword kKeywords[] = {
    {u"NOW", TBase::Now},   {u"SECOND", TBase::Second}, {u"MINUTE", TBase::Minute}, {u"HOUR", TBase::Hour},
    {u"DAY", TBase::Day},   {u"WEEK", TBase::Week},     {u"MONTH", TBase::Month},   {u"YEAR", TBase::Year},
};

// Truncates the calendar time to the base; the days a week start lies
// before the first of the month are left to take off afterwards.
uint64_t Truncate(TBase base, SYSTEMTIME& time) {
    if (base == TBase::Now) return 0;
    time.wMilliseconds = 0;
    if (base == TBase::Second) return 0;
    time.wSecond = 0;
    if (base == TBase::Minute) return 0;
    time.wMinute = 0;
    if (base == TBase::Hour) return 0;
    time.wHour = 0;
    if (base == TBase::Week && time.wDayOfWeek != 0) {
        // Weeks start on Sunday, day 0. Wednesday the 10th has day 3 and becomes the 7th;
        // Wednesday the 2nd would fall below 1, so the 3 days are returned and taken off once the
        // date is a tick count.
        if (time.wDay > time.wDayOfWeek) {
            time.wDay = uint16_t(time.wDay - time.wDayOfWeek);
            return 0;
        }
        return time.wDayOfWeek;
    }
    if (base == TBase::Month || base == TBase::Year) time.wDay = 1;
    if (base == TBase::Year) time.wMonth = 1;
    return 0;
}

// The base time of the text and the length of its keyword.
std::optional<uint64_t> BaseTime(std::u16string_view text, FILETIME now, size_t& keywordLength) {
    SYSTEMTIME calendar;
    if (!win::FileTimeToSystemTime(now, calendar)) return std::nullopt;
    // A text without a keyword counts from now, so "-1H" means the same as "NOW-1H".
    TBase base = TBase::Now;
    keywordLength = 0;
    for (const auto& keyword : kKeywords)
        if (text.substr(0, keyword.Text.size()) == keyword.Text) {
            base = keyword.Base;
            keywordLength = keyword.Text.size();
            break;
        }
    // The calendar form holds nothing finer than milliseconds, so even the Now base loses the
    // ticks below one.
    const uint64_t daysBack = Truncate(base, calendar);
    FILETIME truncated;
    if (!win::SystemTimeToFileTime(calendar, truncated)) return std::nullopt;
    const uint64_t value = win::FileTimeToUInt64(truncated);
    // Without this test a week start before the earliest time would wrap to a huge value.
    if (value < daysBack * kTicksPerDay) return std::nullopt;
    return value - daysBack * kTicksPerDay;
}

uint64_t UnitLength(char16_t unit) {
    switch (unit) {
        case u'S': return kTicksPerSecond;
        case u'M': return 60 * kTicksPerSecond;
        case u'H': return 3'600 * kTicksPerSecond;
        case u'D': return kTicksPerDay;
        case u'W': return 7 * kTicksPerDay;
        // Zero tells the caller that the letter is no unit of fixed length; months and years vary
        // in length and are handled in the calendar.
        default: return 0;
    }
}

// The time `months` or `years` away in the calendar; the time as it was
// when that date does not exist (31 April).
uint64_t MoveInCalendar(uint64_t value, bool minus, int64_t months, int64_t years) {
    SYSTEMTIME calendar;
    if (!win::FileTimeToSystemTime(win::UInt64ToFileTime(value), calendar)) return value;
    int64_t month = calendar.wMonth;
    int64_t year = calendar.wYear;
    if (minus) {
        // Five months back from March: 3 is not above 5, so the year drops by one and the month
        // becomes 3 + 12 - 5 = 10, October. A move by years passes 0 months, which leaves the
        // month alone and carries nothing.
        if (month > months) {
            month -= months;
        } else {
            --year;
            month = month + 12 - months;
        }
        year -= years;
    } else {
        if (month + months <= 12) {
            month += months;
        } else {
            ++year;
            month = month + months - 12;
        }
        year += years;
    }
    // Tested while the numbers are still 64 bits wide; the casts below would otherwise fold a
    // large one into a month or year that looks valid.
    if (month < 1 || month > 12 || year < 1601 || year > 30827) return value;
    calendar.wMonth = uint16_t(month);
    calendar.wYear = uint16_t(year);
    FILETIME moved;
    if (!win::SystemTimeToFileTime(calendar, moved)) return value;
    return win::FileTimeToUInt64(moved);
}

// Reads the offsets after the base into `value`; false for a text that is
// not a time.
bool ApplyOffsets(std::u16string_view text, uint64_t& value) {
    // The direction outlives its unit while signMark does not, so "-1D2H" subtracts both the day
    // and the two hours.
    enum class TDirection { None, Minus, Plus } direction = TDirection::None;
    bool signMark = false;
    uint64_t pending = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u' ') {
            ++i;
        } else if (c == u'-' || c == u'+') {
            // A second sign before a unit has used up the first is refused, as in "--1H" or
            // "-1+2H".
            if (signMark) return false;
            direction = c == u'-' ? TDirection::Minus : TDirection::Plus;
            signMark = true;
            ++i;
        } else if (c >= u'0' && c <= u'9') {
            // A number needs a sign somewhere before it, and a second number may not follow one
            // that still waits for its unit, as in "+1 2H".
            if (direction == TDirection::None || pending != 0) return false;
            for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
                // Tested before the multiplication, so pending stays within kLastTime even after
                // the next digit is added.
                if (pending > (kLastTime - 9) / 10) return false;
                pending = pending * 10 + uint64_t(text[i] - u'0');
            }
        } else {
            // Zero stands for no number, so "+H" and "+0H" are both refused.
            if (pending == 0) return false;
            const bool minus = direction == TDirection::Minus;
            // MO has to be tried before the single letters, since M alone means minutes. The extra
            // step skips the M, and the common one below skips the O.
            if (c == u'M' && i + 1 < text.size() && text[i + 1] == u'O') {
                value = MoveInCalendar(value, minus, int64_t(pending), 0);
                ++i;
            } else if (c == u'Y') {
                SYSTEMTIME calendar;
                // A year count that would reach year 0 or earlier makes the whole text invalid.
                if (minus && win::FileTimeToSystemTime(win::UInt64ToFileTime(value), calendar) &&
                    calendar.wYear <= pending)
                    return false;
                value = MoveInCalendar(value, minus, 0, int64_t(pending));
            } else if (uint64_t unit = UnitLength(c)) {
                // Dividing the limit by the unit shows whether the product would exceed it without
                // computing that product.
                if (pending > kLastTime / unit) return false;
                const uint64_t offset = pending * unit;
                // The offset is compared first because the unsigned result would wrap below zero
                // or pass kLastTime.
                if (minus ? offset > value : offset > kLastTime - value) return false;
                value = minus ? value - offset : value + offset;
            } else {
                ++i;
                // Jumps past the reset below, so the number and its sign stay in force for the
                // next unit.
                continue;
            }
            pending = 0;
            signMark = false;
            ++i;
        }
    }
    return true;
}

}  // namespace

bool ResolveHdaTime(com::OPCHDA_TIME& record, com::FILETIME now) {
    SYSTEMTIME calendar;
    // An absolute time is only checked for being convertible to a calendar date; the record stays
    // as it is.
    if (!record.bString) return win::FileTimeToSystemTime(record.ftTime, calendar);
    if (!record.szTime || !record.szTime[0]) return false;
    std::u16string_view text(record.szTime);
    // Answered directly, which keeps the full precision of now that the calendar conversion would
    // cut to milliseconds.
    if (text == u"NOW") {
        record.ftTime = now;
        return true;
    }
    size_t keywordLength = 0;
    auto value = BaseTime(text, now, keywordLength);
    // The record is written only after both steps succeed, so a text that is refused leaves ftTime
    // as the client gave it.
    if (!value || !ApplyOffsets(text.substr(keywordLength), *value)) return false;
    record.ftTime = win::UInt64ToFileTime(*value);
    return true;
}

}  // namespace hda

