/*
 * Runs small Lua chunks against the time functions and compares their results, joined with "|",
 * with literal texts; a few C++ helpers are called directly. A stamp made by one function is fed
 * to another in several tests, so both directions of a conversion are checked together. Where the
 * expected text depends on local time, the test calls UseZone before its first Run, because the
 * literal seconds hold for that zone alone.
 */
#include <cstdlib>
#include <ctime>
#include <string>

#include "ScriptTestState.h"
#include "scripting/TimeStamp.h"

namespace {

// Runs each test in the time zone its fixture names.
class TimeZoneTest : public ScriptStateTest {
protected:
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // stop being valid once the variable changes. tzset makes the C library reload its zone data,
    // which lets one test switch zones between two Run calls.
    void UseZone(const char* zone) {
        const char* old = std::getenv("TZ");
        savedZone_ = old ? old : "";
        hadZone_ = old != nullptr;
        setenv("TZ", zone, 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ScriptStateTest::TearDown();
    }

private:
    std::string savedZone_;
    // Tells an absent TZ from an empty one. The C library treats the two differently, so TearDown
    // has to choose between unsetenv and setenv.
    bool hadZone_ = false;
};

using TimeLibrary = TimeZoneTest;

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // The unsigned loop variable keeps c >> 4 within 0 to 15. With a signed char, a byte such as
    // E8 would give a negative index into kDigits.
    for (unsigned char c : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

TEST_F(TimeLibrary, TimeToTimeStampBytesAndBack) {
    // 16909060 is 0x01020304 and 1000 is 0x0003E8: four bytes of seconds, then three of
    // milliseconds, high byte first, then a closing 0A.
    EXPECT_EQ(Hex(Run("return time.TimeToTimeStamp(16909060, 1000)")), "01 02 03 04 00 03 E8 0A");
    EXPECT_EQ(Run("return time.TimeStampToTime(time.TimeToTimeStamp(16909060, 1000))"), "16909060|1000");
    // The seconds come back signed, so -2 survives. Milliseconds keep 24 bits: 16777217 is 2^24 +
    // 1 and returns as 1. The function is reachable through the server table too.
    EXPECT_EQ(Run("return server.TimeStampToTime(time.TimeToTimeStamp(-2, 16777217))"), "-2|1");
}

TEST_F(TimeLibrary, StampHelpers) {
    char bytes[4] = {};
    qrv::ReverseBytes(0x0A0B0C, 3, bytes);
    EXPECT_EQ(qrv::ReadBigEndian(bytes, 3), 0x0A0B0Cu);
    EXPECT_EQ(qrv::ReadBigEndian(bytes, 5), 0u);
    // 1704164645 is 2024-01-02 03:04:05 in UTC. No zone is set here, so the conversion must not go
    // through local time.
    const win::SYSTEMTIME st = qrv::TimeStampToSystemTime(qrv::MakeTimeStamp(1704164645, 678));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 2);
    EXPECT_EQ(st.wHour, 3);
    EXPECT_EQ(st.wMinute, 4);
    EXPECT_EQ(st.wSecond, 5);
    EXPECT_EQ(st.wMilliseconds, 678);
    // The fraction is cut towards zero and the low 32 bits are kept: 4294967297 is 2^32 + 1, which
    // leaves 1.
    EXPECT_EQ(qrv::ScriptNumberToInt32(4294967297.7), 1);
    EXPECT_EQ(qrv::ScriptNumberToInt32(-1.9), -1);
}

TEST_F(TimeLibrary, PackTimeCodes) {
    UseZone("UTC");
    struct Case {
        const char* arguments;
        const char* result;
    };
    // The first result is 0 or the code of the first bad field, from 2 for the year to 7 for the
    // seconds, with a time of 0. Fields are checked in order: 1900-02-29 fails on the year, not
    // the day, and "2024,13" fails on the month before the absent day can raise an error.
    const Case cases[] = {
        {"2024,2,29,0,0,0", "0|1709164800"}, {"2023,2,29,0,0,0", "4|0"},  {"2000,2,29,12,0,0", "0|951825600"},
        {"1900,2,29,0,0,0", "2|0"},          {"1969,1,1,0,0,0", "2|0"},   {"2038,1,1,0,0,0", "2|0"},
        {"2024,13,1,0,0,0", "3|0"},          {"2024,1,1,24,0,0", "5|0"},  {"2024,1,1,0,60,0", "6|0"},
        {"2024,1,1,0,0,60", "7|0"},          {"2024,13", "3|0"},          {"2024,4,31,0,0,0", "4|0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(std::string("return time.PackTime(") + c.arguments + ")"), c.result) << c.arguments;
}

TEST_F(TimeLibrary, ErrorTexts) {
    struct Case {
        const char* call;
        const char* message;
    };
    // A wrong type or an absent argument raises an error instead of returning a code. Numeric text
    // such as '2024' is refused as well, although Lua could convert it.
    const Case cases[] = {
        {"time.PackTime(2024, 1)", "PackTime : третий аргумент должен быть числом 1 - end mon"},
        {"time.PackTime('2024')", "PackTime : первый аргумент должен быть числом 1970-2037"},
        {"time.PackTime(2024, 1, 1, 0, 0)", "PackTime : шестой аргумент должен быть числом 0 - 59"},
        {"time.UnpackTime()", "UnpackTime : первый аргумент должен быть числом os.time()"},
        {"time.TimeToTimeStamp(1, 'x')", "TimeToTimeStamp : второй аргумент доджен быть числом "},
        {"time.TimeAddDay(1)", "TimeAddDay : второй аргумент должен быть числом"},
        {"time.TimeAddSec('a', 1)", "TimeAddSec : первый аргумент должен быть числом os.time()"},
        {"time.TimeAddMonthSmart('a', 1)", "TimeAddMonth : первый аргумент доджен быть числом в формате os.time()"},
        {"time.TimeAddMonthSmart(1)", "TimeAddMonth : второй аргумент доджен быть числом "},
        {"time.TimeStampToTime(5)", "TimeStampToTime : первый аргумент должен быть строкой"},
        {"time.TimeStampToString('1234567')", "TimeStampToString : длина строки должна быть 8 символов"},
        {"time.StringToTimeStamp('2024-01-02 03:04:05')", "StringToTimeStamp : ошибка в формате строки"},
        {"time.StringToTimeStamp('2024-01-02 03:x:05.1')", "StringToTimeStamp : ошибка в формате строки"},
    };
    // Texts are compared byte for byte, trailing spaces included, and must arrive without a source
    // position in front.
    for (const Case& c : cases)
        EXPECT_EQ(Run(std::string("return pcall(function() return ") + c.call + " end)"),
                  std::string("false|") + c.message)
            << c.call;
}

TEST_F(TimeLibrary, MalformedStampTexts) {
    // These cover absent parts, letters, a wrong or doubled separator, an extra tail and a year
    // too large for 32 bits.
    for (const char* text : {"", "2024", "2024-01", "2024-01-02", "2024-01-02 03", "2024-01-02 03:04",
                             "2024-01-02 03:04:05.", "2024-01-02 03:04:05.x", "a-b-c d:e:f.g", "2024-01-02T03:04:05.6",
                             "2024--01-02 03:04:05.6", "2024-01-02 03:04:05.6.7", "99999999999-1-1 0:0:0.0"})
        EXPECT_EQ(Run(std::string("return pcall(time.StringToTimeStamp, '") + text + "')"),
                  "false|StringToTimeStamp : ошибка в формате строки")
            << text;
}

TEST_F(TimeLibrary, StringAndStampRoundTrip) {
    UseZone("Europe/Moscow");
    EXPECT_EQ(Run("return time.TimeStampToString(time.StringToTimeStamp('2024-01-02 03:04:05.678'))"),
              "2024-01-02 03:04:05.678");
    // Blanks around the milliseconds are accepted, and the digits are a whole count: "7" means 7
    // ms, not 700. Moscow is three hours ahead, so 03:04:05 there is 00:04:05 UTC.
    EXPECT_EQ(Run("return time.TimeStampToTime(time.StringToTimeStamp('2024-01-02 03:04:05. 7 '))"),
              "1704153845|7");
}

TEST_F(TimeLibrary, LocalCalendarInTwoZones) {
    UseZone("Europe/Moscow");
    EXPECT_EQ(Run("return time.TimeToString(0)"), "1970-01-01 03:00:00");
    // select(2, ...) skips the result code. Local midnight in Moscow is 1704067200 - 3 * 3600 =
    // 1704056400; in New York, below, five hours are added instead.
    EXPECT_EQ(Run("return select(2, time.PackTime(2024,1,1,0,0,0))"), "1704056400");
    EXPECT_EQ(Run("local t = time.UnpackTime(1704056400) return t[1], t[2], t[3], t[4], t[5], t[6]"),
              "2024|1|1|0|0|0");
    EXPECT_EQ(Run("return time.OffsetLocalTime()"), "3");
    UseZone("America/New_York");
    EXPECT_EQ(Run("return time.TimeToString(0)"), "1969-12-31 19:00:00");
    EXPECT_EQ(Run("return select(2, time.PackTime(2024,1,1,0,0,0))"), "1704085200");
    EXPECT_EQ(Run("return time.TimeStampToString(time.TimeToTimeStamp(1704085200, 5))"), "2024-01-01 00:00:00.005");
    UseZone("Asia/Tokyo");
    EXPECT_EQ(Run("return time.OffsetLocalTime()"), "9");
}

TEST_F(TimeLibrary, DayAdditionAcrossDaylightSaving) {
    UseZone("America/New_York");
    // 2024-03-09 12:00 EST; the clocks go forward the next night.
    EXPECT_EQ(Run("return time.TimeAddDay(1710003600, 1) - 1710003600"), "86400");
    EXPECT_EQ(Run("return time.TimeAddHour(1710003600, 24) - 1710003600"), "86400");
    EXPECT_EQ(Run("return time.TimeAddMin(1710003600, -90) - 1710003600"), "-5400");
    EXPECT_EQ(Run("return time.TimeAddSec(1710003600, 5) - 1710003600"), "5");
}

TEST_F(TimeLibrary, MonthAndYearAdditions) {
    UseZone("UTC");
    const std::string jan31 = "1675166400";  // 2023-01-31 12:00
    // The distance from the end of the month is kept. January 31 is the last day, so it lands on
    // February 28 and March 31; January 15 is 16 days before the end, so it lands on 28 - 16 =
    // February 12.
    EXPECT_EQ(Run("return time.TimeToString(time.TimeAddMonthSmart(" + jan31 + ", 1))"), "2023-02-28 12:00:00");
    EXPECT_EQ(Run("return time.TimeToString(time.TimeAddMonthSmart(" + jan31 + ", 2))"), "2023-03-31 12:00:00");
    EXPECT_EQ(Run("return time.TimeToString(time.TimeAddMonthSmart(1673784000, 1))"), "2023-02-12 12:00:00");
    EXPECT_EQ(Run("return time.TimeAddMonthSmart(" + jan31 + ", 0) == " + jan31), "true");
    // Here the day number is kept and cut to the length of the target month: January 31 becomes
    // February 29 in 2024. Negative counts cross years, as -13 shows.
    EXPECT_EQ(Run("return time.TimeToString(time.TimeAddMonth(1706702400, 1))"), "2024-02-29 12:00:00");
    EXPECT_EQ(Run("return time.TimeToString(time.TimeAddMonth(1711886400, -1))"), "2024-02-29 12:00:00");
    EXPECT_EQ(Run("return time.TimeToString(time.TimeAddMonth(1706702400, -13))"), "2022-12-31 12:00:00");
    const std::string t = "1710000000";
    EXPECT_EQ(Run("return time.TimeAddYear(" + t + ", 0) == " + t), "true");
    // A count as far out as 150 acts as a single year in its own direction, while -2 is taken as
    // given.
    EXPECT_EQ(Run("return time.TimeAddYear(" + t + ", 150) == time.TimeAddYear(" + t + ", 1)"), "true");
    EXPECT_EQ(Run("return time.TimeAddYear(" + t + ", -150) == time.TimeAddYear(" + t + ", -1)"), "true");
    EXPECT_EQ(Run("return time.TimeToString(time.TimeAddYear(" + t + ", -2))"), "2022-03-09 16:00:00");
    EXPECT_EQ(Run("return time.TimeToString(time.TimeAddYear(" + t + ", 1))"), "2025-03-09 16:00:00");
}

TEST_F(TimeLibrary, NowFunctions) {
    // The two clocks are read one after the other, so a second may tick over between them.
    EXPECT_EQ(Run("local n = time.TimeNow() return math.abs(n - os.time()) <= 1"), "true");
    EXPECT_EQ(Run("local s = time.TimeStampNow() local t = time.TimeStampToTime(s)"
                  " return #s, s:byte(8), math.abs(t - os.time()) <= 1"),
              "8|10|true");
}

}  // namespace
