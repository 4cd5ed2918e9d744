/*
 * Checks reads of tag history through ReadTagHistoryRaw and ReadTagHistoryAt, the continuation
 * text that carries a raw read on, the tag lists and the history lock. The fixture fills Tag with
 * records at known times, and Read turns millisecond offsets from 10:00:00 into FILETIMEs and
 * calls the raw read under Core.HdaHistoryLock. Positions then maps the returned pointers back to
 * indexes, so that tables of cases can state results as plain numbers. A continuation point passed
 * in replaces the start time, and the call overwrites it with the point for the next read.
 */
#include "runtime/HdaAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "core/CoreContext.h"
#include "core/ZaprosFT.h"
#include "runtime/RunTimeLists.h"

namespace qrv {
namespace {

constexpr uint64_t kMs = win::kFileTimeTicksPerMs;
// FILETIME ticks are 100 ns long, so a day has 864000000000 of them.
constexpr uint64_t k365Days = 365ULL * 864000000000ULL;

// 2024-03-01 10:00:00 UTC.
uint64_t TenOClock() {
    win::SYSTEMTIME st;
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 1;
    st.wHour = 10;
    win::FILETIME ft;
    EXPECT_TRUE(win::SystemTimeToFileTime(st, ft));
    return win::FileTimeToUInt64(ft);
}

// Milliseconds from 10:00:00 as a FILETIME.
win::FILETIME At(int64_t ms) { return win::UInt64ToFileTime(TenOClock() + uint64_t(ms * int64_t(kMs))); }

// Negative offsets work because the product, converted to unsigned, wraps when added: At(-1) is
// one millisecond before 10:00:00.
std::string ContinuationAt(int64_t ms) { return FormatHdaContinuation(At(ms)); }

class HdaAccessTest : public ::testing::Test {
protected:
    // A record keeping history, with records at the given raw FILETIMEs.
    void KeepHistory(_ZaprosFT& record, std::initializer_list<uint64_t> stamps) {
        // Replaces whatever history the record had, which also invalidates pointers into the old
        // one.
        record.History = std::make_unique<THdaHistory>(Core.HdaHistoryLock);
        record.HistoryMax = 100;
        // Seconds counts up from 1000 independently of the stamp, so three records get 1000, 1001
        // and 1002. ReadTagHistoryAt is asked by these numbers, raw reads by TimeStamp.
        uint32_t seconds = 1000;
        for (uint64_t stamp : stamps) {
            HDARecord r;
            r.TimeStamp = win::UInt64ToFileTime(stamp);
            r.Seconds = seconds++;
            record.History->Records.push_back(r);
        }
    }

    // Records at 10:00:00, 10:00:01 and 10:00:02.
    void ThreeRecords() {
        KeepHistory(Tag, {win::FileTimeToUInt64(At(0)), win::FileTimeToUInt64(At(1000)),
                          win::FileTimeToUInt64(At(2000))});
    }

    // Positions of the returned records in the history; checks that each
    // time is its record's.
    std::vector<int> Positions() const {
        // Compares addresses, not contents, so the read has to return pointers into the tag's own
        // record list. A pointer from elsewhere runs to the end of the list and shows as its size,
        // 3 for three records.
        std::vector<int> out;
        EXPECT_EQ(Times.size(), Records.size());
        for (size_t i = 0; i < Records.size(); ++i) {
            const auto& list = Tag.History->Records;
            int position = 0;
            while (position < int(list.size()) && &list[size_t(position)] != Records[i]) ++position;
            out.push_back(position);
            EXPECT_EQ(win::FileTimeToUInt64(Times[i]), win::FileTimeToUInt64(Records[i]->TimeStamp));
        }
        return out;
    }

    bool Read(std::optional<int64_t> start, std::optional<int64_t> end, uint32_t maximum,
              bool bounds, std::string* continuation) {
        // Clearing both outputs first lets a table of cases reuse them without results of the
        // previous case.
        Times.clear();
        Records.clear();
        std::optional<win::FILETIME> s, e;
        if (start) s = At(*start);
        if (end) e = At(*end);
        // The raw read hands out pointers into the history, so the caller holds the lock around
        // it. The lock ends with this function; the tests look at the records afterwards because
        // no other thread changes them.
        win::CriticalSectionLock lock(Core.HdaHistoryLock);
        return ReadTagHistoryRaw(Tag, s, e, maximum, bounds, Times, continuation, Records);
    }

    // Declared before Tag and so destroyed after it, since the tag's history is built on this
    // object's lock.
    TCoreContext Core;
    _ZaprosFT Tag;
    std::vector<win::FILETIME> Times;
    // Points into Tag.History->Records; valid only until that list is changed or replaced.
    std::vector<const HDARecord*> Records;
};

// A start later than the end makes the read run backward. The record that ends the walk decides
// the continuation point: one millisecond past it forward, one before it backward. From 500 to
// 1500 the walk stops at the record at 2000, hence 2001; from 2000 back to 0 it stops at the
// record at 0, hence -1.
TEST_F(HdaAccessTest, RawReadsOfThreeRecords) {
    struct Case {
        const char* name;
        std::optional<int64_t> start, end;  // ms from 10:00:00
        // Zero sets no limit. When the limit stops the read, the point is the exact time of the
        // next record, without the extra millisecond: maximum 1 from 0 returns record 0 and gives
        // 1000, so the next read begins with record 1.
        uint32_t maximum;
        // Without bounds a record exactly at the end time is left out: 0 to 2000 returns 0 and 1.
        // With bounds it is included, and so are the nearest records outside a range that begins
        // or ends between records: 500 to 1500 grows from {1} to {0, 1, 2}.
        bool bounds;
        std::string continuationIn;
        // Indexes in the order returned, so a backward read lists them descending.
        std::vector<int> returned;
        std::string continuationOut;
    };
    // A point beyond the records in the reading direction finds nothing and comes back unchanged,
    // here and in the forward case at 9000.
    const std::string before = ContinuationAt(-5000);
    const Case cases[] = {
        {"forward", 0, 2000, 0, false, "", {0, 1}, ContinuationAt(2001)},
        {"forward with bounds", 0, 2000, 0, true, "", {0, 1, 2}, ContinuationAt(2001)},
        {"forward, no times given", {}, {}, 0, false, "", {0, 1}, ContinuationAt(2001)},
        {"forward inside", 500, 1500, 0, false, "", {1}, ContinuationAt(2001)},
        {"forward inside with bounds", 500, 1500, 0, true, "", {0, 1, 2}, ContinuationAt(2001)},
        {"forward from a record, bounds", 1000, 2000, 0, true, "", {1, 2}, ContinuationAt(2001)},
        {"forward after all, bounds", 5000, 6000, 0, true, "", {2}, ContinuationAt(2001)},
        {"forward at one instant, bounds", 2000, 2000, 0, true, "", {2}, ContinuationAt(2001)},
        {"forward from before the first, bounds", -500, 2000, 0, true, "", {0, 1, 2},
         ContinuationAt(2001)},
        {"forward to a record", 0, 1000, 0, false, "", {0}, ContinuationAt(1001)},
        {"forward to a record, bounds", 0, 1000, 0, true, "", {0, 1}, ContinuationAt(1001)},
        {"forward continued", 0, 2000, 0, false, ContinuationAt(1000), {1}, ContinuationAt(2001)},
        {"forward before all", -5000, -4000, 0, false, "", {}, ContinuationAt(-5000)},
        {"forward before all, bounds", -5000, -4000, 0, true, "", {0}, ContinuationAt(1)},
        {"backward", 2000, 0, 0, false, "", {2, 1}, ContinuationAt(-1)},
        {"backward with bounds", 2000, 0, 0, true, "", {2, 1, 0}, ContinuationAt(-1)},
        {"backward from inside, bounds", 1500, 0, 0, true, "", {2, 1, 0}, ContinuationAt(-1)},
        {"backward from a record, bounds", 1000, 0, 0, true, "", {1, 0}, ContinuationAt(-1)},
        {"backward onto the first record, bounds", 500, 0, 0, true, "", {1, 0}, ContinuationAt(-1)},
        {"backward from after all, bounds", 5000, 1500, 0, true, "", {2, 1}, ContinuationAt(999)},
        {"backward to a record, bounds", 2000, 1000, 0, true, "", {2, 1}, ContinuationAt(999)},
        {"backward past the first", 2000, -5000, 0, false, "", {2, 1, 0}, ContinuationAt(-1)},
        {"backward from the first", 0, -5000, 0, false, "", {0}, ContinuationAt(-1)},
        {"backward after all", 6000, 5000, 0, false, "", {}, ContinuationAt(5000)},
        {"backward after all, bounds", 6000, 5000, 0, true, "", {2}, ContinuationAt(1999)},
        {"forward maximum 1", 0, 2000, 1, false, "", {0}, ContinuationAt(1000)},
        {"forward maximum 1 continued", 0, 2000, 1, false, ContinuationAt(1000), {1},
         ContinuationAt(2000)},
        {"forward maximum 2 with bounds", 0, 2000, 2, true, "", {0, 1}, ContinuationAt(2000)},
        {"backward maximum 1", 2000, 0, 1, false, "", {2}, ContinuationAt(1000)},
        {"backward maximum 1 continued", 2000, 0, 1, false, ContinuationAt(1000), {1},
         ContinuationAt(0)},
        {"backward continued before all", 2000, 0, 0, false, before, {}, before},
        {"forward continued after all", 0, 2000, 0, false, ContinuationAt(9000), {},
         ContinuationAt(9000)},
    };
    ThreeRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the call reads the point and then overwrites it in the same string.
        std::string continuation = c.continuationIn;
        EXPECT_TRUE(Read(c.start, c.end, c.maximum, c.bounds, &continuation));
        EXPECT_EQ(Positions(), c.returned);
        EXPECT_EQ(continuation, c.continuationOut);
    }
}

// A null continuation pointer is allowed even when the maximum cuts the read short; the rest is
// then simply not reported.
TEST_F(HdaAccessTest, RawReadWithoutContinuationPoint) {
    ThreeRecords();
    EXPECT_TRUE(Read(0, 2000, 1, false, nullptr));
    EXPECT_EQ(Positions(), std::vector<int>{0});
}

TEST_F(HdaAccessTest, RawReadWithoutRecords) {
    struct Case {
        const char* name;
        bool keepsHistory;
        std::optional<int64_t> start, end;
        std::string continuationOut;
    };
    // A tag without a history object gives back the start time, or an empty text if there was
    // none. With an empty history the earlier of the two times is written, whichever way the read
    // runs: 3000 and 2000 give 2000. With only an end, the point lies 365 days before it.
    const Case cases[] = {
        {"no history, start", false, 1000, 2000, ContinuationAt(1000)},
        {"no history, no start", false, {}, 2000, ""},
        {"empty, both", true, 3000, 2000, ContinuationAt(2000)},
        {"empty, start only", true, 3000, {}, ContinuationAt(3000)},
        {"empty, end only", true, {}, 2000,
         FormatHdaContinuation(win::UInt64ToFileTime(TenOClock() + 2000 * kMs - k365Days))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tag.History.reset();
        // Tells apart a null History and a history object holding no records; the two write
        // different points when no start is given.
        if (c.keepsHistory) KeepHistory(Tag, {});
        // A text that is not empty shows that the point is overwritten even where the expected
        // result is "".
        std::string continuation = "old";
        EXPECT_TRUE(Read(c.start, c.end, 0, true, &continuation));
        EXPECT_TRUE(Records.empty());
        EXPECT_TRUE(Times.empty());
        EXPECT_EQ(continuation, c.continuationOut);
    }
}

TEST_F(HdaAccessTest, EmptyHistoryWithoutTimesWritesAYearAgo) {
    KeepHistory(Tag, {});
    std::string continuation;
    // The read takes the current time itself, so the expected value can only be bracketed by clock
    // readings before and after the call.
    const uint64_t before = win::FileTimeToUInt64(win::GetSystemTimeAsFileTime());
    EXPECT_TRUE(Read({}, {}, 0, false, &continuation));
    const uint64_t after = win::FileTimeToUInt64(win::GetSystemTimeAsFileTime());
    const uint64_t written = win::FileTimeToUInt64(ParseHdaContinuation(continuation));
    EXPECT_GE(written, before - k365Days);
    EXPECT_LE(written, after - k365Days);
}

// Times at the ends of the FILETIME range must not wrap round.
TEST_F(HdaAccessTest, ContinuationStaysInsideTheTimeRange) {
    const std::string zero = FormatHdaContinuation(win::FILETIME{});
    std::string continuation;
    std::vector<win::FILETIME> times;
    std::vector<const HDARecord*> records;
    // This test calls ReadTagHistoryRaw directly, not through Read, and therefore takes the lock
    // itself.
    win::CriticalSectionLock lock(Core.HdaHistoryLock);

    // The end is 5 ticks after zero; going back 365 days would fall below zero, so the point stops
    // at zero.
    KeepHistory(Tag, {});
    ReadTagHistoryRaw(Tag, {}, win::UInt64ToFileTime(5), 0, false, times, &continuation, records);
    EXPECT_EQ(continuation, zero);

    // 5000 ticks are half a millisecond. Reading backward reaches the record at 0, and one
    // millisecond before that is again held at zero.
    KeepHistory(Tag, {0, 5000});
    // The point left by the previous call would otherwise be taken as the start of this read.
    continuation.clear();
    ReadTagHistoryRaw(Tag, win::UInt64ToFileTime(5000), win::FILETIME{}, 0, true, times,
                      &continuation, records);
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(continuation, zero);

    // One millisecond past this stamp does not fit in 64 bits, so both halves stay at their
    // largest value.
    KeepHistory(Tag, {UINT64_MAX - 5});
    continuation.clear();
    ReadTagHistoryRaw(Tag, {}, {}, 0, true, times, &continuation, records);
    EXPECT_EQ(continuation, "4294967295l,4294967295l");
}

TEST(HdaContinuationTest, Texts) {
    // The text has the high half first, while the FILETIME initializer takes the low half first.
    EXPECT_EQ(FormatHdaContinuation(win::FILETIME{5, 7}), "7l,5l");
    struct Case {
        const char* text;
        uint32_t high, low;
    };
    // The low half is read after the last comma, so "1,2,3l" gives 1 and 3; without a comma the
    // one number serves for both halves. A number too large for 32 bits stops at the maximum, -1
    // wraps to the same value, and text without digits gives 0.
    const Case cases[] = {
        {"7l,5l", 7, 5},
        {"  +30849123l, -1", 30849123, 0xFFFFFFFFu},
        {"\t7l,\r\n5l", 7, 5},  // any white space before a number
        {"12", 12, 12},
        {"1,2,3l", 1, 3},
        {"abc", 0, 0},
        {"", 0, 0},
        {"99999999999l,4294967295l", 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const win::FILETIME time = ParseHdaContinuation(c.text);
        EXPECT_EQ(time.dwHighDateTime, c.high);
        EXPECT_EQ(time.dwLowDateTime, c.low);
    }
}

TEST_F(HdaAccessTest, ReadAtFindsTheExactNameAndTime) {
    ThreeRecords();
    Tag.History->Records[1].Milliseconds = 250;
    Tag.History->Records[1].Text = "текст";
    _ZaprosFT plain;
    TRunTimeLists lists;
    lists.HDATagList = {{"Node.Plain", &plain}, {"Node.Dev.Tag", &Tag}};

    std::optional<HDARecord> found;
    EXPECT_TRUE(ReadTagHistoryAt(lists, "Node.Dev.Tag", 1001, 250, found));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Text, "текст");
    // The found record is a copy: it must outlive the history it came from.
    Tag.History->Records.clear();
    EXPECT_EQ(found->Text, "текст");

    // Builds fresh records, so the 250 milliseconds set above are gone and 1001 with 0 would
    // match. The first miss below therefore fails on letter case alone.
    ThreeRecords();
    struct Case {
        const char* name;
        uint32_t seconds;
        uint16_t ms;
    };
    const Case misses[] = {
        {"node.dev.tag", 1001, 0}, {"Node.Dev.Tag", 1001, 1}, {"Node.Dev.Tag", 999, 0},
        {"Node.Plain", 1001, 0},   {"Node.Dev", 1001, 0},
    };
    for (const Case& c : misses) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to show that a miss empties the result instead of leaving the old one.
        found = HDARecord{};
        EXPECT_FALSE(ReadTagHistoryAt(lists, c.name, c.seconds, c.ms, found));
        EXPECT_FALSE(found);
    }
    EXPECT_TRUE(ReadTagHistoryAt(lists, "Node.Dev.Tag", 1002, 0, found));
    EXPECT_EQ(found->Seconds, 1002u);
}

TEST(HdaTagListsTest, LinesAreAppendedInOrder) {
    _ZaprosFT a, b;
    a.TypeCode = 11;
    a.TagComment = "Давление";
    b.TypeCode = 14;
    TRunTimeLists lists;
    lists.HDATagList = {{"N.D.A", &a}, {"N.D.B", &b}};
    // The three lists start with an entry of their own, which proves that the call appends and
    // does not clear. The return value counts the tags added, 2, not the final length of 3.
    std::vector<std::string> names{"kept"}, types{"kept"}, descriptions{"kept"};
    EXPECT_EQ(GetHdaListCount(), 1);
    EXPECT_EQ(GetHdaTagLists(lists, names, types, descriptions), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "N.D.A", "N.D.B"}));
    EXPECT_EQ(types, (std::vector<std::string>{"kept", "DOUBLE", "FLOAT"}));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"kept", "Давление", ""}));
}

TEST(HdaTagListsTest, TypeNames) {
    // The index is the type code. Codes 0, 10, 14 and 16 give "FLOAT", as does -1, so that name
    // also serves as the fallback.
    const char* const names[] = {"FLOAT",      "BOOLEAN",    "SBYTE",      "BYTE",
                                 "INTEGER16",  "UINTEGER16", "INTEGER32",  "UINTEGER32",
                                 "INTEGER64",  "UINTEGER64", "FLOAT",      "DOUBLE",
                                 "STRING",     "QRVDATETIME", "FLOAT",     "BYTESTRING",
                                 "FLOAT"};
    for (int code = 0; code < int(std::size(names)); ++code)
        EXPECT_STREQ(HdaTypeName(code), names[code]) << code;
    EXPECT_STREQ(HdaTypeName(-1), "FLOAT");
}

TEST_F(HdaAccessTest, LockIsTheCoreHistoryLock) {
    // The attempt has to come from another thread, because a critical section lets the thread that
    // owns it enter again. If the attempt succeeds, that same thread must leave the lock before it
    // ends.
    auto heldElsewhere = [this] {
        std::atomic<bool> taken{false};
        std::thread other([&] {
            taken = Core.HdaHistoryLock.TryEnter();
            if (taken) Core.HdaHistoryLock.Leave();
        });
        other.join();
        return !taken;
    };
    LockHdaHistory(Core);
    EXPECT_TRUE(heldElsewhere());
    UnlockHdaHistory(Core);
    EXPECT_FALSE(heldElsewhere());
}

}  // namespace
}  // namespace qrv
