/*
 * Tests the value history of HDA tags and the conversions of ArchiveDateTime. The history tests
 * fill the one request record of a tag and call AddHDARecord, which stores a copy under its time
 * stamp, then read the list directly or through the reading and formatting functions. Tests that
 * compare local time set a fixed time zone first, so that the result does not depend on the
 * machine. The archive tests go from fields to seconds or words and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "DeviceFixture.h"
#include "core/ArchiveDateTime.h"
#include "core/HdaHistory.h"
#include "support/TimeZone.h"

namespace qrv::test {
namespace {

// FILETIME of a UTC calendar time.
win::FILETIME Utc(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                  uint16_t second, uint16_t ms = 0) {
    // The 0 is the day of the week, which stands between month and day in SYSTEMTIME and plays no
    // part in the conversion.
    win::SYSTEMTIME st{year, month, 0, day, hour, minute, second, ms};
    win::FILETIME ft;
    EXPECT_TRUE(win::SystemTimeToFileTime(st, ft));
    return ft;
}

class HistoryTest : public ::testing::Test {
protected:
    // The last argument makes T1 an HDA tag, so its request record owns a history.
    HistoryTest() : tag(fixture.AddTag(fixture.AddDevice("D1"), "T1", 6, true)) {}

    _ZaprosFT& Record() { return *tag.RequestRecord; }

    // Reuses the same request record for every entry. That works because the history keeps its own
    // copies: earlier values remain when the next call overwrites the fields.
    void Add(int32_t value, const win::FILETIME& time, int32_t quality = 192) {
        Record().ValueInt32 = value;
        Record().Quality = quality;
        Record().TimeStamp = time;
        EXPECT_EQ(AddHDARecord(Record()), 1);
    }

    std::vector<int32_t> Values() {
        std::vector<int32_t> values;
        for (const HDARecord& r : Record().History->Records) values.push_back(r.Value.Int32);
        return values;
    }

    // Has to stand before tag: members are initialised in this order, and the initialiser of tag
    // uses the fixture.
    TDeviceFixture fixture;
    TTeg& tag;
};

// The key is the time stamp with its milliseconds. Value 3 has the same stamp as value 1 and takes
// its place at the front, so the list is 3, 2 and not 1, 2, 3.
TEST_F(HistoryTest, SameKeyReplacesTheEarlierRecord) {
    Add(1, Utc(2024, 3, 5, 10, 0, 0, 250));
    Add(2, Utc(2024, 3, 5, 10, 0, 1));
    Add(3, Utc(2024, 3, 5, 10, 0, 0, 250));
    EXPECT_EQ(Values(), (std::vector<int32_t>{3, 2}));
}

TEST_F(HistoryTest, KeepsKeyOrderForRecordsInFrontAndInTheMiddle) {
    Add(20, Utc(2024, 3, 5, 10, 0, 20));
    Add(40, Utc(2024, 3, 5, 10, 0, 40));
    Add(10, Utc(2024, 3, 5, 10, 0, 10));
    Add(30, Utc(2024, 3, 5, 10, 0, 30));
    // One millisecond after value 30 is a different key, so 35 is inserted behind it and replaces
    // nothing.
    Add(35, Utc(2024, 3, 5, 10, 0, 30, 1));
    EXPECT_EQ(Values(), (std::vector<int32_t>{10, 20, 30, 35, 40}));
}

TEST_F(HistoryTest, FullListDropsItsOldestEvenForAnOlderRecord) {
    Record().HistoryMax = 3;
    Add(20, Utc(2024, 3, 5, 10, 0, 20));
    Add(30, Utc(2024, 3, 5, 10, 0, 30));
    Add(40, Utc(2024, 3, 5, 10, 0, 40));
    Add(50, Utc(2024, 3, 5, 10, 0, 50));
    EXPECT_EQ(Values(), (std::vector<int32_t>{30, 40, 50}));
    // The oldest record goes before the new one is put in: 30, 40, 50 loses 30, and then 10 is
    // placed in front. Dropping after the insertion would have removed 10 itself.
    Add(10, Utc(2024, 3, 5, 10, 0, 10));
    EXPECT_EQ(Values(), (std::vector<int32_t>{10, 40, 50}));
}

TEST_F(HistoryTest, CapacityOneKeepsOnlyTheLastRecord) {
    Record().HistoryMax = 1;
    Add(1, Utc(2024, 3, 5, 10, 0, 1));
    Add(2, Utc(2024, 3, 5, 10, 0, 2));
    // The new record is an hour older than the stored one and still replaces it, since room is
    // made before the insertion.
    Add(0, Utc(2024, 3, 5, 9, 0, 0));
    EXPECT_EQ(Values(), (std::vector<int32_t>{0}));
}

TEST_F(HistoryTest, ReadFromATime) {
    // In this POSIX notation the sign is reversed: UTC-3 is three hours ahead of UTC, so 10:00 UTC
    // is 13:00 local time.
    const qrvtest::TTimeZone zone("UTC-3");
    Add(1, Utc(2024, 3, 5, 10, 0, 1, 5));
    Add(2, Utc(2024, 3, 5, 10, 0, 2));
    Add(3, Utc(2024, 3, 5, 10, 0, 3), 0);
    std::vector<std::string> values, qualities, times;
    win::FILETIME last{};
    // A zero start time selects the whole history, including the record with quality 0, and last
    // receives the stamp of the newest record returned.
    EXPECT_EQ(ReadHDARecordFromTime(Record(), win::FILETIME{}, values, qualities, times, true, &last, 6), 3);
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(qualities, (std::vector<std::string>{"192", "192", "0"}));
    EXPECT_EQ(times.front(), "2024-03-05 10:00:01.005");
    EXPECT_EQ(win::FileTimeToUInt64(last), win::FileTimeToUInt64(Utc(2024, 3, 5, 10, 0, 3)));

    values.clear();
    // The start itself is excluded: beginning at the stamp of record 3 finds nothing. The returned
    // last can therefore serve as the next start without delivering a record twice.
    EXPECT_EQ(ReadHDARecordFromTime(Record(), Utc(2024, 3, 5, 10, 0, 3), values, qualities, times, true, &last, 6), 0);

    // The same start given in local time selects the same records, and the
    // texts and the last time stamp come back in local time.
    values.clear();
    times.clear();
    // 13:00:01.005 local is 10:00:01.005 UTC, exactly the stamp of record 1, which is excluded, so
    // 2 and 3 remain.
    EXPECT_EQ(ReadHDARecordFromTime(Record(), Utc(2024, 3, 5, 13, 0, 1, 5), values, qualities, times, false, &last, 6), 2);
    EXPECT_EQ(values, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(times.back(), "2024-03-05 13:00:03.000");
    EXPECT_EQ(win::FileTimeToUInt64(last), win::FileTimeToUInt64(Utc(2024, 3, 5, 13, 0, 3)));
}

TEST_F(HistoryTest, ValueTextsByType) {
    struct Case {
        int type;
        void (*fill)(_ZaprosFT&);
        std::string text;
        std::string view;
    };
    // The raw text and the view text differ only for type 1, where the stored 5 becomes "1" in one
    // and "true" in the other. Infinite and undefined numbers have fixed upper-case texts.
    const Case cases[] = {
        {1, [](_ZaprosFT& r) { r.ValueBool = 5; }, "1", "true"},
        {2, [](_ZaprosFT& r) { r.ValueSByte = -5; }, "-5", "-5"},
        {7, [](_ZaprosFT& r) { r.ValueUInt32 = 4000000000u; }, "4000000000", "4000000000"},
        {8, [](_ZaprosFT& r) { r.ValueInt64 = -5000000000; }, "-5000000000", "-5000000000"},
        {10, [](_ZaprosFT& r) { r.ValueFloat = 2.5f; }, "2.500000", "2.500000"},
        {11, [](_ZaprosFT& r) { r.ValueDouble = -0.125; }, "-0.125000", "-0.125000"},
        {11, [](_ZaprosFT& r) { r.ValueDouble = std::nan(""); }, "NAN", "NAN"},
        {10, [](_ZaprosFT& r) { r.ValueFloat = INFINITY; }, "INF", "INF"},
        {11, [](_ZaprosFT& r) { r.ValueDouble = -INFINITY; }, "-INF", "-INF"},
        {12, [](_ZaprosFT& r) { r.ValueString = u"Привет"; }, "Привет", "Привет"},
        {13, [](_ZaprosFT& r) { r.ValueDateText = u"2024-01-01"; }, "2024-01-01", "2024-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Every case starts with an empty list, so index 0 below is the record just added with the
        // type of this case.
        Record().History->Records.clear();
        Record().TypeCode = uint8_t(c.type);
        c.fill(Record());
        // Add assigns ValueInt32, so it is given the current content of that field and the value
        // filled in above is not disturbed.
        Add(Record().ValueInt32, Utc(2024, 3, 5, 10, 0, 1));
        std::string value, quality, time;
        ASSERT_EQ(FormatHDARecordText(Record().History->Records[0], value, quality, time, true, 6), 1);
        EXPECT_EQ(value, c.text);
        value.clear();
        FormatHDARecord(*Record().History, 0, value, quality, time, 6);
        EXPECT_EQ(value, c.view);
        EXPECT_EQ(quality, "GOOD");
    }
}

TEST_F(HistoryTest, QualityNames) {
    // A code without a name comes back as its number, as 65534 and 1 do, although the neighbouring
    // 65535 has a name.
    const std::pair<uint32_t, const char*> names[] = {
        {0, "BAD"}, {8, "NOT_CONNECTED"}, {12, "DEVICE_FAILURE"}, {16, "SENSOR_FAILURE"},
        {20, "LAST_KNOWN"}, {24, "COMM_FAILURE"}, {28, "OUT_OF_SERVICE"}, {32, "SENSOR_CAL"},
        {64, "UNCERTAIN"}, {192, "GOOD"}, {65535, "VT_EMPTY"}, {65534, "65534"}, {1, "1"}, {4, "CONFIG_ERROR"}};
    for (const auto& [quality, name] : names) EXPECT_EQ(HdaQualityName(quality), name);
}

TEST_F(HistoryTest, ViewTimeIsLocalAndAppended) {
    const qrvtest::TTimeZone zone("UTC-3");
    // 22:30 UTC plus three hours is 01:30 of the next day, so the date has to change along with
    // the hour.
    Add(7, Utc(2024, 3, 5, 22, 30, 0, 42));
    std::string value, quality, time = ">";
    FormatHDARecord(*Record().History, 0, value, quality, time, 6);
    EXPECT_EQ(time, ">2024-03-06 01:30:00.042 ");
    // The history holds one record, so index 1 is out of range. The call must leave the text as it
    // is, without adding even a blank.
    FormatHDARecord(*Record().History, 1, value, quality, time, 6);
    EXPECT_EQ(time, ">2024-03-06 01:30:00.042 ");
}

TEST(HistorySettings, TagWithoutHistoryKeepsNone) {
    TDeviceFixture fixture;
    TDevice& device = fixture.AddDevice("D1");
    auto tag = std::make_unique<TTeg>(&fixture.node, &device);
    tag->IsHDA = true;
    // Invisible keeps the tag from getting a history although IsHDA is set. Both are set before
    // CreateRequestRecord, where the history would be made.
    tag->Invisible = true;
    _ZaprosFT& record = tag->CreateRequestRecord();
    std::vector<std::string> values, qualities, times;
    EXPECT_EQ(AddHDARecord(record), 0);
    // Having no history gives -1, unlike the 0 returned when a history exists but no record is
    // selected.
    EXPECT_EQ(ReadHDARecordFromTime(record, win::FILETIME{}, values, qualities, times, true, nullptr, 6), -1);
}

TEST(ArchiveDateTimeTest, SecondsCountAndItsInverse) {
    // After the leading 0 the fields run from second up to year, so this is midnight on 16 June
    // 1971, the moment counted as second 0.
    ArchiveDateTime origin{0, 0, 0, 0, 16, 6, 1971};
    EXPECT_EQ(DateTimeRecToSeconds(origin), 0u);
    ArchiveDateTime back{};
    SecondsToDateTimeRec(0, back);
    // The cast makes a copy, because EXPECT_EQ takes references and Year sits in a structure
    // without padding.
    EXPECT_EQ(int(back.Year), 1971);
    EXPECT_EQ(back.Month, 6);
    EXPECT_EQ(back.Day, 16);
    // The last second of 29 February 2024; one second more must be midnight on 1 March, which
    // fails if the leap day is missed.
    ArchiveDateTime leap{0, 59, 59, 23, 29, 2, 2024};
    const uint32_t seconds = DateTimeRecToSeconds(leap);
    ArchiveDateTime next{0, 0, 0, 0, 1, 3, 2024};
    EXPECT_EQ(DateTimeRecToSeconds(next), seconds + 1);
    // January and February belong to the year they are in, not to the one before.
    for (const uint8_t month : {1, 2, 12}) {
        ArchiveDateTime date{0, 30, 20, 10, 15, month, 2024};
        ArchiveDateTime fields{};
        SecondsToDateTimeRec(DateTimeRecToSeconds(date), fields);
        EXPECT_EQ(fields.Month, month);
        EXPECT_EQ(int(fields.Year), 2024);
        EXPECT_EQ(fields.Day, 15);
        EXPECT_EQ(fields.Hour, 10);
        EXPECT_EQ(fields.Minute, 20);
        EXPECT_EQ(fields.Second, 30);
    }
    // The limits are covered: 86399 is the last second of the first day, 86400 opens the second
    // day, and 0xFFFFFFFF is the largest count that fits.
    for (uint32_t t : {0u, 86399u, 86400u, seconds, 4000000000u, 0xFFFFFFFFu}) {
        ArchiveDateTime rec{};
        SecondsToDateTimeRec(t, rec);
        EXPECT_EQ(DateTimeRecToSeconds(rec), t) << t;
    }
}

TEST(ArchiveDateTimeTest, WordsAndSystemTime) {
    TDateTimeWords words{2024, 3, 5, 7, 8, 9, 345};
    ArchiveDateTime rec;
    DateTimeRecFromWords(words, rec);
    TDateTimeWords back{};
    DateTimeRecToWords(rec, back);
    EXPECT_EQ(back.Year, 2024);
    EXPECT_EQ(back.Month, 3);
    EXPECT_EQ(back.Day, 5);
    EXPECT_EQ(back.Hour, 7);
    EXPECT_EQ(back.Minute, 8);
    EXPECT_EQ(back.Second, 9);
    EXPECT_EQ(back.Millisecond, 345);
    win::SYSTEMTIME st{};
    // Preset to a value other than 0, to show that the conversion overwrites the weekday with 0
    // and does not work it out.
    st.wDayOfWeek = 5;
    // The return value is the millisecond part, 345, which is also stored in wMilliseconds.
    EXPECT_EQ(DateTimeRecToSystemTime(rec, st), 345);
    EXPECT_EQ(st.wDayOfWeek, 0);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 5);
    EXPECT_EQ(st.wHour, 7);
    EXPECT_EQ(st.wMinute, 8);
    EXPECT_EQ(st.wSecond, 9);
    EXPECT_EQ(st.wMilliseconds, 345);
    // Millisecond and Year take two bytes each and the other five fields one each, which makes
    // nine only if there is no padding.
    static_assert(sizeof(ArchiveDateTime) == 9);
}

}  // namespace
}  // namespace qrv::test
