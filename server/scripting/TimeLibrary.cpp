/*
 * Provides the script functions that convert between time numbers, packed time stamps, calendar
 * fields and text, and that add years down to seconds to a time. Calendar work is done in local
 * time through localtime_r and mktime, and times and counts from the script are first reduced to
 * 32-bit whole numbers. The checking helpers push a message and return -1 for a wrong argument,
 * and their callers must return at once. Two fixed lists at the end expose the functions and a
 * subset of their names.
 */
#include "scripting/TimeLibrary.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/TimeStamp.h"

namespace qrv {

namespace {

const TScriptMessages& Messages(lua_State* L) { return ScriptContextOf(L).Messages; }

// Tests the real Lua type, so a numeric string such as "12" does not pass as a number, nor a
// number as a string.
bool IsNumber(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
bool IsString(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }

int32_t WholeArgument(lua_State* L, int index) { return ScriptNumberToInt32(lua_tonumber(L, index)); }

// prefix : <argument phrase> <type word><hint>
int FailArgument(lua_State* L, const char* prefix, int position, TScriptMessage type,
                 const char* hint = "") {
    return FailWith(L, std::string(prefix) + " : " + Messages(L).ArgumentMust(position, type) + hint);
}

int FailNotTime(lua_State* L, const char* prefix) {
    return FailArgument(L, prefix, 1, TScriptMessage::Number, " os.time()");
}

bool LocalFields(time_t time, std::tm& fields) { return localtime_r(&time, &fields) != nullptr; }

// Local calendar fields to a time, daylight saving decided by the
// conversion.
time_t LocalFieldsToTime(int year, int month, int day, int hour, int minute, int second) {
    // mktime carries fields that are out of range into the next larger one, so month 13 becomes
    // January of the following year. Callers that want such input refused must check it first, as
    // PackTime does.
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return mktime(&fields);
}

bool IsGregorianLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month 0 to 11
int MonthLength(int month, bool leap) {
    static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 1 && leap ? 29 : kLengths[month];
}

std::string FormatLocal(const std::tm& f) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.tm_year + 1900, f.tm_mon + 1,
                  f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
    return text;
}

void PushText(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }

int TimeNow(lua_State* L) {
    lua_pushnumber(L, double(time(nullptr)));
    return 1;
}

int TimeStampNow(lua_State* L) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm f{};
    time_t time = now.tv_sec;
    // The seconds go through local fields and back; if the split into fields fails, the clock's
    // own seconds are used.
    if (LocalFields(now.tv_sec, f))
        time = LocalFieldsToTime(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
    PushText(L, MakeTimeStamp(int32_t(time), uint32_t(now.tv_nsec / 1000000)));
    return 1;
}

// The local hour minus the UTC hour of one clock reading, corrected by 24
// when the two readings fall on different dates.
int OffsetLocalTime(lua_State* L) {
    // Both conversions use one reading of the clock, so an hour change between them cannot distort
    // the difference.
    const time_t now = time(nullptr);
    std::tm utc{}, local{};
    gmtime_r(&now, &utc);
    localtime_r(&now, &local);
    int offset = local.tm_hour - utc.tm_hour;
    // The factor 400 is larger than any day of the year, so dates stay in order across New Year:
    // 31 December 2024 gives 124 * 400 + 365 = 49965 and the next day 125 * 400 = 50000.
    const int localDay = local.tm_year * 400 + local.tm_yday;
    const int utcDay = utc.tm_year * 400 + utc.tm_yday;
    // With 22 h in UTC and 1 h local on the next date, 1 - 22 = -21 becomes 3.
    if (localDay > utcDay) offset += 24;
    if (localDay < utcDay) offset -= 24;
    lua_pushnumber(L, offset);
    return 1;
}

int TimeToString(lua_State* L) {
    if (!IsNumber(L, 1)) return FailNotTime(L, "TimeToString");
    std::tm f{};
    // A time that cannot be split into local fields gives an empty string, not an error.
    PushText(L, LocalFields(WholeArgument(L, 1), f) ? FormatLocal(f) : std::string());
    return 1;
}

int UnpackTime(lua_State* L) {
    if (!IsNumber(L, 1)) return FailNotTime(L, "UnpackTime");
    std::tm f{};
    if (!LocalFields(WholeArgument(L, 1), f)) {
        // Falls back to 1970-01-01 00:00:00. The day has to be set because a cleared tm holds day
        // 0, while month 0 already means January.
        f = std::tm{};
        f.tm_year = 70;
        f.tm_mday = 1;
    }
    // The same order and ranges as the arguments of PackTime, with the full year and months from
    // 1.
    const int fields[] = {f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec};
    lua_createtable(L, 6, 0);
    for (int i = 0; i < 6; ++i) {
        lua_pushnumber(L, fields[i]);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

int PushPackResult(lua_State* L, int code, double time) {
    lua_pushnumber(L, code);
    lua_pushnumber(L, time);
    return 2;
}

// Returns a code and a time. Code 0 means success; a number out of range gives its argument
// position plus 1 and time 0, so month 13 gives 3. An argument that is not a number is a failure
// with a message instead. Checking stops at the first bad argument.
int PackTime(lua_State* L) {
    static const char* const kHints[] = {" 1970-2037", " 1-12", " 1 - end mon", " 0 - 23", " 0 - 59", " 0 - 59"};
    int values[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (!IsNumber(L, i + 1)) return FailArgument(L, "PackTime", i + 1, TScriptMessage::Number, kHints[i]);
        values[i] = WholeArgument(L, i + 1);
        const int v = values[i];
        bool inRange = true;
        switch (i) {
            case 0: inRange = v >= 1970 && v <= 2037; break;
            case 1: inRange = v >= 1 && v <= 12; break;
            // Year and month have already passed their checks, so the month index is valid and the
            // leap year is known. For February 2023 the limit is 28, and day 29 returns code 4.
            case 2: inRange = v >= 1 && v <= MonthLength(values[1] - 1, IsGregorianLeap(values[0])); break;
            case 3: inRange = v >= 0 && v <= 23; break;
            // Covers both minutes and seconds.
            default: inRange = v >= 0 && v <= 59; break;
        }
        if (!inRange) return PushPackResult(L, i + 2, 0);
    }
    const time_t time = LocalFieldsToTime(values[0], values[1], values[2], values[3], values[4], values[5]);
    return PushPackResult(L, 0, double(time));
}

int TimeToTimeStamp(lua_State* L) {
    if (!IsNumber(L, 1)) return FailNotTime(L, "TimeToTimeStamp");
    if (!IsNumber(L, 2)) return FailWith(L, "TimeToTimeStamp : второй аргумент доджен быть числом ");
    PushText(L, MakeTimeStamp(WholeArgument(L, 1), uint32_t(WholeArgument(L, 2))));
    return 1;
}

// The stamp argument of prefix, or a failure pushed (result -1).
int CheckStampArgument(lua_State* L, const char* prefix, std::string_view& stamp) {
    if (!IsString(L, 1)) return FailArgument(L, prefix, 1, TScriptMessage::String);
    size_t length = 0;
    const char* bytes = lua_tolstring(L, 1, &length);
    if (length != kTimeStampLength)
        return FailWith(L, std::string(prefix) + " : " + Messages(L).Text(TScriptMessage::StringLength8));
    // The view points into Lua's own string and copies nothing, so it may be used only while
    // argument 1 stays on the stack.
    stamp = std::string_view(bytes, length);
    return 0;
}

int TimeStampToTime(lua_State* L) {
    std::string_view stamp;
    if (CheckStampArgument(L, "TimeStampToTime", stamp) < 0) return -1;
    lua_pushnumber(L, TimeStampTime(stamp));
    lua_pushnumber(L, TimeStampMilliseconds(stamp));
    return 2;
}

int TimeStampToString(lua_State* L) {
    std::string_view stamp;
    if (CheckStampArgument(L, "TimeStampToString", stamp) < 0) return -1;
    std::tm f{};
    if (!LocalFields(TimeStampTime(stamp), f)) {
        PushText(L, std::string());
        return 1;
    }
    char millis[8];
    // Padded to three digits, so 7 ms appear as ".007".
    std::snprintf(millis, sizeof millis, ".%03u", TimeStampMilliseconds(stamp));
    PushText(L, FormatLocal(f) + millis);
    return 1;
}

bool ParseWhole(std::string_view text, int& value) {
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must have been used: "12a" and " 7" both fail, as does a number too large for
    // int.
    return error == std::errc() && end == text.data() + text.size();
}

// Takes the part up to the separator off the front of the text.
bool TakePart(std::string_view& text, char separator, int& value) {
    const size_t at = text.find(separator);
    // An empty part fails too, so a text starting with the separator is refused. On failure the
    // text is left where it was.
    if (at == std::string_view::npos || !ParseWhole(text.substr(0, at), value)) return false;
    text.remove_prefix(at + 1);
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

int StringToTimeStamp(lua_State* L) {
    if (!IsString(L, 1)) return FailArgument(L, "StringToTimeStamp", 1, TScriptMessage::String);
    size_t length = 0;
    const char* bytes = lua_tolstring(L, 1, &length);
    std::string_view text(bytes, length);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    // Each step removes its part, so the order must follow "year-month-day
    // hour:minute:second.millis". Only the last part may have blanks around it, and it is read as
    // a whole number: ".5" means 5 ms, not 500.
    const bool parsed = TakePart(text, '-', year) && TakePart(text, '-', month) && TakePart(text, ' ', day) &&
                        TakePart(text, ':', hour) && TakePart(text, ':', minute) &&
                        TakePart(text, '.', second) && ParseWhole(TrimBlanks(text), millis);
    if (!parsed)
        return FailWith(L, "StringToTimeStamp : " + Messages(L).Text(TScriptMessage::StringFormatError));
    // The fields are not checked for range, so mktime carries them over: 30 February 2024 becomes
    // 1 March.
    const time_t time = LocalFieldsToTime(year, month, day, hour, minute, second);
    PushText(L, MakeTimeStamp(int32_t(time), uint32_t(millis)));
    return 1;
}

// Checks (time, count) of an addition; -1 with the message pushed.
int CheckAddArguments(lua_State* L, const char* prefix, int32_t& time, int32_t& count) {
    // Also the argument check for the functions built on AddToLocalFields; time and count are set
    // only if both arguments are numbers.
    if (!IsNumber(L, 1)) return FailNotTime(L, prefix);
    if (!IsNumber(L, 2)) return FailArgument(L, prefix, 2, TScriptMessage::Number);
    time = WholeArgument(L, 1);
    count = WholeArgument(L, 2);
    return 0;
}

int PushTime(lua_State* L, double time) {
    lua_pushnumber(L, time);
    return 1;
}

int TimeAddYear(lua_State* L) {
    int32_t t = 0, n = 0;
    if (CheckAddArguments(L, "TimeAddYear", t, n) < 0) return -1;
    // A count beyond 100 in either direction is replaced by a single year in that direction.
    if (n > 100) n = 1;
    if (n < -100) n = -1;
    std::tm f{};
    if (n == 0 || !LocalFields(t, f)) return PushTime(L, t);
    int month = f.tm_mon, year = f.tm_year + 1900;
    int64_t days = 0;
    // Adds up month lengths. Going forward, the current month is counted before stepping on; going
    // back, the step comes first. From 15 January 2024 one year forward includes the 29 days of
    // February and makes 366 days.
    for (int i = 0; i < 12 * (n > 0 ? n : -n); ++i) {
        if (n < 0 && --month < 0) month = 11, --year;
        days += MonthLength(month, year % 4 == 0);
        if (n > 0 && ++month > 11) month = 0, ++year;
    }
    // The days count as 86400 seconds each, so the local hour can shift when a clock change lies
    // in between.
    return PushTime(L, double(t) + double(n > 0 ? days : -days) * 86400.0);
}

int TimeAddMonthSmart(lua_State* L) {
    if (!IsNumber(L, 1))
        return FailWith(L, "TimeAddMonth : первый аргумент доджен быть числом в формате os.time()");
    if (!IsNumber(L, 2)) return FailWith(L, "TimeAddMonth : второй аргумент доджен быть числом ");
    const int32_t t = WholeArgument(L, 1);
    const int32_t n = WholeArgument(L, 2);
    std::tm f{};
    // A zero or negative count returns the time unchanged; this function only moves forward.
    if (n <= 0 || !LocalFields(t, f)) return PushTime(L, t);
    int month = f.tm_mon;
    int64_t days = 0;
    for (int i = 0; i < n; ++i) {
        // Steps before adding, so the lengths counted are those of the months after the starting
        // one, with February as 28 days. From January, a count of 2 adds 28 + 31 = 59 days.
        month = (month + 1) % 12;
        days += MonthLength(month, false);
    }
    return PushTime(L, double(t) + double(days) * 86400.0);
}

// Local fields of t changed by `change`, converted back with t's daylight
// saving state.
template <class Change>
int AddToLocalFields(lua_State* L, const char* prefix, Change change) {
    int32_t t = 0, n = 0;
    if (CheckAddArguments(L, prefix, t, n) < 0) return -1;
    std::tm f{};
    if (!LocalFields(t, f)) return PushTime(L, t);
    // The change may push fields out of range, since mktime below brings them back in order.
    // tm_isdst keeps what localtime_r found, whereas LocalFieldsToTime sets it to -1.
    change(f, n);
    return PushTime(L, double(mktime(&f)));
}

int TimeAddMonth(lua_State* L) {
    return AddToLocalFields(L, "TimeAddMonth", [](std::tm& f, int32_t n) {
        // Counts months in 64 bits, so a large count cannot overflow. From 31 January 2024, one
        // month more gives 124 * 12 + 0 + 1 = 1489, which is year 124 and month 1.
        const int64_t months = int64_t(f.tm_year) * 12 + f.tm_mon + n;
        // Division in C++ rounds toward zero, so negative totals are shifted by 11 to round down.
        // A total of -1 gives year -1 and month 11, keeping the month within 0 to 11 for
        // MonthLength.
        const int64_t year = months >= 0 ? months / 12 : (months - 11) / 12;
        f.tm_year = int(year);
        f.tm_mon = int(months - year * 12);
        const int length = MonthLength(f.tm_mon, IsGregorianLeap(f.tm_year + 1900));
        // Without this limit mktime would carry the extra days into the next month; 31 January
        // 2024 plus one month stays in February, on the 29th.
        if (f.tm_mday > length) f.tm_mday = length;
    });
}

int TimeAddDay(lua_State* L) {
    // The carry is left to mktime: 30 January plus 3 days is day 33, which becomes 2 February. The
    // hour, minute and second versions rely on the same.
    return AddToLocalFields(L, "TimeAddDay", [](std::tm& f, int32_t n) { f.tm_mday += n; });
}
int TimeAddHour(lua_State* L) {
    return AddToLocalFields(L, "TimeAddHour", [](std::tm& f, int32_t n) { f.tm_hour += n; });
}
int TimeAddMin(lua_State* L) {
    return AddToLocalFields(L, "TimeAddMin", [](std::tm& f, int32_t n) { f.tm_min += n; });
}
int TimeAddSec(lua_State* L) {
    return AddToLocalFields(L, "TimeAddSec", [](std::tm& f, int32_t n) { f.tm_sec += n; });
}

const luaL_Reg kTimeFunctions[] = {
    {"StringToTimeStamp", ScriptEntry<StringToTimeStamp>},
    {"TimeStampToString", ScriptEntry<TimeStampToString>},
    {"TimeToTimeStamp", ScriptEntry<TimeToTimeStamp>},
    {"TimeStampToTime", ScriptEntry<TimeStampToTime>},
    {"TimeNow", ScriptEntry<TimeNow>},
    {"TimeStampNow", ScriptEntry<TimeStampNow>},
    {"TimeToString", ScriptEntry<TimeToString>},
    {"PackTime", ScriptEntry<PackTime>},
    {"UnpackTime", ScriptEntry<UnpackTime>},
    {"TimeAddYear", ScriptEntry<TimeAddYear>},
    {"TimeAddMonth", ScriptEntry<TimeAddMonth>},
    {"TimeAddMonthSmart", ScriptEntry<TimeAddMonthSmart>},
    {"TimeAddDay", ScriptEntry<TimeAddDay>},
    {"TimeAddHour", ScriptEntry<TimeAddHour>},
    {"TimeAddMin", ScriptEntry<TimeAddMin>},
    {"TimeAddSec", ScriptEntry<TimeAddSec>},
    {"OffsetLocalTime", ScriptEntry<OffsetLocalTime>},
    {nullptr, nullptr},
};

// These names must match entries of kTimeFunctions exactly; the null pointer marks the end, as no
// length is passed along.
const char* const kServerNames[] = {"StringToTimeStamp", "TimeStampToString", "TimeToTimeStamp",
                                    "TimeStampToTime", nullptr};

}  // namespace

const luaL_Reg* TimeFunctions() { return kTimeFunctions; }

const char* const* TimeFunctionsOfServer() { return kServerNames; }

}  // namespace qrv
