/*
 * Resolves the time texts and absolute times of requests against a fixed current time and compares
 * the result in ticks. Texts pass through one helper that turns a refusal into an empty optional,
 * while the refusal tests call the resolver directly to see that the record is left as it was.
 */
#include <gtest/gtest.h>

#include <optional>

#include "RelativeTime.h"
#include "support/HdaClient.h"

using namespace com;
using hdatest::Ticks;

namespace {

// Ticks are the 100 ns units of FILETIME: 3,600 s x 10,000,000 = 36,000,000,000.
constexpr uint64_t kHour = 36'000'000'000ULL;
constexpr uint64_t kDay = 24 * kHour;

uint64_t At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
            uint16_t second = 0, uint16_t ms = 0) {
    // The 0 after the month is the day of the week, which is left at 0 for each date.
    win::SYSTEMTIME calendar{year, month, 0, day, hour, minute, second, ms};
    FILETIME time;
    EXPECT_TRUE(win::SystemTimeToFileTime(calendar, time));
    return Ticks(time);
}

std::optional<uint64_t> Resolve(const char16_t* text, uint64_t now) {
    OPCHDA_TIME record = hdatest::TextTime(text);
    if (!hda::ResolveHdaTime(record, hdatest::Time(now))) return std::nullopt;
    return Ticks(record.ftTime);
}

struct TCase {
    const char16_t* Text;
    uint64_t Now;
    std::optional<uint64_t> Expected;
};

// No part of this time is zero, so a keyword that cuts off too little or too much shows in the
// result.
const uint64_t kNow = At(2026, 3, 10, 14, 25, 36, 789);

}  // namespace

TEST(RelativeTime, KeywordsTruncateAndOffsetsMoveTheTime) {
    // HOUR cuts 14:25:36.789 to 14:00, and +30M then gives 14:30. In -1D2H the sign also holds for
    // 2H, which makes 26 hours. WEEK goes back to Sunday, or stays on it. An offset whose target
    // day does not exist, such as 31 March less one month, leaves the time unmoved, and so does
    // the unknown unit X.
    const TCase cases[] = {
        {u"NOW", kNow, kNow},
        {u"DAY", kNow, At(2026, 3, 10)},
        {u"DAY-1D+6H", kNow, At(2026, 3, 9, 6)},
        {u"NOW-1D2H", kNow, kNow - 26 * kHour},
        {u"-1D", kNow, kNow - kDay},
        {u"NOW - 1H", kNow, kNow - kHour},
        {u"HOUR+30M", kNow, At(2026, 3, 10, 14, 30)},
        {u"SECOND", kNow, At(2026, 3, 10, 14, 25, 36)},
        {u"MINUTE-2S", kNow, At(2026, 3, 10, 14, 24, 58)},
        {u"YEAR", kNow, At(2026, 1, 1)},
        {u"NOW-1W", kNow, kNow - 7 * kDay},
        {u"NOW+1Y", kNow, At(2027, 3, 10, 14, 25, 36, 789)},
        {u"NOW-1X", kNow, kNow},
        {u"NOW-1MO", At(2026, 3, 31, 12), At(2026, 3, 31, 12)},
        {u"NOW-1Y", At(2024, 2, 29), At(2024, 2, 29)},
        {u"MONTH+1MO", At(2025, 11, 12, 8), At(2025, 12, 1)},
        {u"MONTH+2MO", At(2025, 11, 12, 8), At(2026, 1, 1)},
        {u"MONTH-3MO", kNow, At(2025, 12, 1)},
        {u"WEEK", At(2025, 12, 3, 9), At(2025, 11, 30)},
        {u"WEEK", At(2025, 11, 12, 9), At(2025, 11, 9)},
        {u"WEEK", At(2025, 11, 30, 9), At(2025, 11, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text)));
        EXPECT_EQ(Resolve(c.Text, c.Now), c.Expected);
    }
}

TEST(RelativeTime, TextsThatAreNoTimeAreRefusedAndLeaveTheRecord) {
    // Counts need a sign, a unit and a whole number above zero, and keywords are upper case.
    // 1,000,000 days are about 2,738 years, more than have passed since 1601, where FILETIME
    // begins.
    const char16_t* refused[] = {u"NOW-0D",  u"NOW-D",      u"NOW--1D", u"NOW-1.5H",
                                 u"now",     u"1D",         u"NOW-1MONTH", u"YEAR-2026Y",
                                 u"",        u"NOW-1000000D", u"NOW+99999999999999999999S"};
    for (const char16_t* text : refused) {
        SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
        OPCHDA_TIME record = hdatest::TextTime(text);
        // A marker time, to show that a refused text does not write a partial result.
        record.ftTime = hdatest::Time(12345);
        EXPECT_FALSE(hda::ResolveHdaTime(record, hdatest::Time(kNow)));
        EXPECT_EQ(Ticks(record.ftTime), 12345u);
    }
    OPCHDA_TIME missing = hdatest::TextTime(nullptr);
    EXPECT_FALSE(hda::ResolveHdaTime(missing, hdatest::Time(kNow)));
}

TEST(RelativeTime, AbsoluteTimesAreTakenBelowTheHighBit) {
    OPCHDA_TIME plain = hdatest::AbsoluteTime(At(2020, 5, 6));
    EXPECT_TRUE(hda::ResolveHdaTime(plain, hdatest::Time(kNow)));
    EXPECT_EQ(Ticks(plain.ftTime), At(2020, 5, 6));
    // Exactly 2^63, which would be negative as a signed 64-bit number.
    OPCHDA_TIME highBit = hdatest::AbsoluteTime(1ULL << 63);
    EXPECT_FALSE(hda::ResolveHdaTime(highBit, hdatest::Time(kNow)));
}
