/*
 * Checks the conversion of millisecond timestamps to the 7-octet CP56 and 3-octet CP24 time tags
 * and back, the validity check on both, and the system clock they are fed from. The tests share no
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "iec104/TimeTags.h"

namespace {

// The tag stores the year as two digits, 26 for 2026, while months and days count from 1.
TEST(TimeTags, Cp56ShowsTheCalendarFieldsOfTheTimestamp) {
    sCP56Time2a t;
    ASSERT_EQ(CP56Time2a_createFromMsTimestamp(&t, 1797888645123ULL),
              &t);  // 2026-12-21 21:30:45.123
    EXPECT_EQ(CP56Time2a_getYear(&t), 26);
    EXPECT_EQ(CP56Time2a_getMonth(&t), 12);
    EXPECT_EQ(CP56Time2a_getDayOfMonth(&t), 21);
    EXPECT_EQ(CP56Time2a_getHour(&t), 21);
    EXPECT_EQ(CP56Time2a_getMinute(&t), 30);
    EXPECT_EQ(CP56Time2a_getSecond(&t), 45);
    EXPECT_EQ(CP56Time2a_getMillisecond(&t), 123);
    EXPECT_EQ(CP56Time2a_toMsTimestamp(&t), 1797888645123ULL);
}

TEST(TimeTags, Cp56RoundTripsAcrossYearsAndLeapDays) {
    // The first and last values are the ends of the range that a two-digit year can express from
    // 2000 on. 2000 is a leap year although it is a century, because it is divisible by 400.
    for (uint64_t ms : {946684800000ULL /* 2000-01-01 */, 951782400000ULL /* 2000-02-29 */,
                        4102444799999ULL /* 2099-12-31 23:59:59.999 */}) {
        sCP56Time2a t;
        CP56Time2a_setFromMsTimestamp(&t, ms);
        EXPECT_TRUE(iec104::isValidTime(t));
        EXPECT_EQ(CP56Time2a_toMsTimestamp(&t), ms);
    }
}

// The first two octets hold the milliseconds within the minute, low octet first: 0x5f, 0xea is
// 59999, the last valid value, and 0x60, 0xea is 60000. The last case sets the summer-time bit
// above the hour and the day of week above the day, which must be masked off before the range
// checks.
TEST(TimeTags, ValidityAtTheLimitsOfEachField) {
    struct Case {
        const char* name;
        sCP56Time2a time;
        bool valid;
    };
    // Milliseconds low and high, minute, hour, day, month, year.
    const Case cases[] = {
        {"last moment of a day", {{0x5f, 0xea, 59, 23, 31, 12, 99}}, true},
        {"60000 ms", {{0x60, 0xea, 0, 0, 1, 1, 26}}, false},
        {"minute 60", {{0, 0, 60, 0, 1, 1, 26}}, false},
        {"hour 24", {{0, 0, 0, 24, 1, 1, 26}}, false},
        {"day 0", {{0, 0, 0, 0, 0, 1, 26}}, false},
        {"month 0", {{0, 0, 0, 0, 1, 0, 26}}, false},
        {"month 13", {{0, 0, 0, 0, 1, 13, 26}}, false},
        {"29 February of a leap year", {{0, 0, 0, 0, 29, 2, 24}}, true},
        {"29 February of another year", {{0, 0, 0, 0, 29, 2, 25}}, false},
        {"summer time and day of week", {{0, 0, 59, 0x80 | 23, 0xe0 | 31, 12, 26}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(iec104::isValidTime(c.time), c.valid) << c.name;

    // CP24 has the same millisecond octets and a minute but no date, so only these two limits
    // apply.
    const std::pair<sCP24Time2a, bool> cp24[] = {{{{0x5f, 0xea, 59}}, true},
                                                  {{{0x60, 0xea, 59}}, false},
                                                  {{{0x5f, 0xea, 60}}, false}};
    for (const auto& [time, valid] : cp24)
        EXPECT_EQ(iec104::isValidTime(time), valid) << CP24Time2a_getMinute(&time);
}

TEST(TimeTags, Cp24HoldsMinuteSecondAndMillisecond) {
    sCP24Time2a t;
    CP24Time2a_setMinute(&t, 59);
    CP24Time2a_setSecond(&t, 58);
    CP24Time2a_setMillisecond(&t, 999);
    EXPECT_EQ(CP24Time2a_getMinute(&t), 59);
    EXPECT_EQ(CP24Time2a_getSecond(&t), 58);
    EXPECT_EQ(CP24Time2a_getMillisecond(&t), 999);
    // Seconds and milliseconds share one 16-bit number, here 58 * 1000 + 999 = 58999. Clearing the
    // milliseconds must leave 58000 and not wipe the second.
    CP24Time2a_setMillisecond(&t, 0);
    EXPECT_EQ(CP24Time2a_getSecond(&t), 58);
    EXPECT_EQ(t.encodedValue[0] | (t.encodedValue[1] << 8), 58000);
}

TEST(TimeTags, HalTimeIsUtcMilliseconds) {
    // time() drops the fraction of the second, so now may be up to 999 ms ahead of before; the
    // rest of the margins allows for a slow run.
    const uint64_t before = static_cast<uint64_t>(time(nullptr)) * 1000;
    const uint64_t now = Hal_getTimeInMs();
    EXPECT_GE(now + 1000, before);
    EXPECT_LE(now, before + 2000);
}

}  // namespace
