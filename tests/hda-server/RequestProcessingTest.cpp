/*
 * Runs the functions that build the answers to raw, at-time, processed and attribute reads,
 * without a client or server object in between. The fixture's helpers call one of them on a fresh
 * record, copy the values out and free the record's arrays. A scripted host supplies stamps,
 * values and failures, so the expected times, qualities and result codes follow from a few small
 * numbers. Counts of live task memory blocks show whether a refused or failed read leaves anything
 * behind.
 */
#include <gtest/gtest.h>

#include "RequestProcessing.h"
#include "TestHost.h"

using namespace com;
using namespace hdatest;

namespace {

constexpr HDAItemHandle kItem = 77;

// Holds copies, so a test can look at the values after the record's memory is gone.
struct TProcessed {
    HRESULT Result;
    TItemValues Item;
};

// The record's values, freed.
TItemValues Take(OPCHDA_ITEM& record) {
    // Runs after failed calls too, so these must leave a count and pointers that agree; with a
    // count of 0 and null pointers the loop is skipped and the frees do nothing. The record's
    // pointers are stale afterwards, so a record is taken once.
    TItemValues copy{record.hClient, record.haAggregate, {}};
    for (DWORD k = 0; k < record.dwCount; ++k)
        copy.Values.push_back(TakeValue(Ticks(record.pftTimeStamps[k]), record.pdwQualities[k],
                                        record.pvDataValues[k]));
    CoTaskMemFree(record.pftTimeStamps);
    CoTaskMemFree(record.pdwQualities);
    CoTaskMemFree(record.pvDataValues);
    return copy;
}

std::vector<uint64_t> TimesOf(const TItemValues& item) {
    std::vector<uint64_t> times;
    for (const auto& v : item.Values) times.push_back(v.Time);
    return times;
}

std::vector<DWORD> QualitiesOf(const TItemValues& item) {
    std::vector<DWORD> qualities;
    for (const auto& v : item.Values) qualities.push_back(v.Quality);
    return qualities;
}

class RequestProcessingTest : public THdaTest {
protected:
    TProcessed Raw(std::optional<uint64_t> start, std::optional<uint64_t> end, DWORD numValues, bool bounds,
                   CDaDEZCallback* host) {
        // A missing start or end must reach the function as a null pointer. The 0 stored here is
        // just a filler, as time 0 is itself a valid bound and is used as one below.
        FILETIME s = Time(start.value_or(0)), e = Time(end.value_or(0));
        OPCHDA_ITEM record;
        HRESULT result = hda::ProcessReadRaw(host, kItem, record, start ? &s : nullptr, end ? &e : nullptr,
                                             numValues, bounds);
        return {result, Take(record)};
    }
    TProcessed Raw(std::optional<uint64_t> start, std::optional<uint64_t> end, DWORD numValues, bool bounds) {
        return Raw(start, end, numValues, bounds, &host);
    }
    TProcessed Processed(uint64_t start, uint64_t end, uint64_t interval) {
        OPCHDA_ITEM record;
        // Aggregate 5 is fixed here and looked for again in the returned record.
        HRESULT result = hda::ProcessReadProcessed(&host, kItem, record, 5, Time(start), Time(end), Time(interval));
        return {result, Take(record)};
    }

    TTestHost host;
};

// Counts the live task blocks when the processed read prepares and when it
// first asks for an interval.
class TBlockCountingHost : public TTestHost {
public:
    // Replaces the base host's answer, so that the allocation count is the one thing this step
    // contributes.
    HRESULT PrepareAggregates(HDAItemHandle, DWORD, FILETIME, FILETIME, FILETIME, DWORD*) override {
        AtPrepare = TaskAllocLiveBlocks();
        return S_OK;
    }
    HRESULT ReadProcessed(HDAItemHandle item, DWORD aggregate, FILETIME* intervalStart, FILETIME* intervalEnd,
                          VARIANT* value, DWORD* quality, DWORD context) override {
        // A count of live blocks is not negative, so -1 can stand for "not asked yet", and later
        // intervals leave the first count alone.
        if (AtFirstInterval < 0) AtFirstInterval = TaskAllocLiveBlocks();
        return TTestHost::ReadProcessed(item, aggregate, intervalStart, intervalEnd, value, quality, context);
    }

    int64_t AtPrepare = -1;
    int64_t AtFirstInterval = -1;
};

using TTimes = std::vector<uint64_t>;
using TQualities = std::vector<DWORD>;

}  // namespace

TEST_F(RequestProcessingTest, ABoundedReadAddsTheStampsJustOutside) {
    host.SetStamps(kItem, {10, 20, 30, 40});
    // Between 15 and 35 lie 20 and 30; the bounds add 10 and 40, the nearest stamps outside.
    auto forward = Raw(15, 35, 0, true);
    EXPECT_EQ(forward.Result, S_OK);
    EXPECT_EQ(TimesOf(forward.Item), (TTimes{10, 20, 30, 40}));
    EXPECT_EQ(QualitiesOf(forward.Item), TQualities(4, kGoodQuality));
    EXPECT_DOUBLE_EQ(forward.Item.Values[0].Number, 1.0);

    auto backward = Raw(35, 15, 0, true);
    EXPECT_EQ(backward.Result, S_OK);
    EXPECT_EQ(TimesOf(backward.Item), (TTimes{40, 30, 20, 10}));

    auto unbounded = Raw(15, 35, 0, false);
    EXPECT_EQ(TimesOf(unbounded.Item), (TTimes{20, 30}));
    // A stamp exactly at the start is its own bound, so 10 is not added, while the end at 35 still
    // draws in 40.
    auto fromAStamp = Raw(20, 35, 0, true);
    EXPECT_EQ(TimesOf(fromAStamp.Item), (TTimes{20, 30, 40}));
}

TEST_F(RequestProcessingTest, AMissingBoundIsTheStartOrEndWithQuality16) {
    // Nothing lies before 15 or after 35, so the bounds are made up at these two times, with an
    // empty value instead of one from the host.
    host.SetStamps(kItem, {20, 30});
    auto read = Raw(15, 35, 0, true);
    EXPECT_EQ(read.Result, S_OK);
    EXPECT_EQ(TimesOf(read.Item), (TTimes{15, 20, 30, 35}));
    EXPECT_EQ(QualitiesOf(read.Item), (TQualities{16, kGoodQuality, kGoodQuality, 16}));
    EXPECT_EQ(read.Item.Values[0].Type, VT_EMPTY);
    EXPECT_EQ(read.Item.Values[3].Type, VT_EMPTY);
    auto backward = Raw(35, 15, 0, true);
    EXPECT_EQ(TimesOf(backward.Item), (TTimes{35, 30, 20, 15}));
    EXPECT_EQ(QualitiesOf(backward.Item), (TQualities{16, kGoodQuality, kGoodQuality, 16}));
}

TEST_F(RequestProcessingTest, MoreDataOnlyWhenThreeOrMoreValuesFillTheRequest) {
    host.SetStamps(kItem, {10, 20, 30, 40, 50, 60});
    // From 5 to 100 there are six stamps. Asking for 3 or 5 fills the request with stamps left
    // over, which is OPC_S_MOREDATA; asking for 6 leaves none over. Requests for 1 or 2 values
    // report S_OK although more remain, and so does a read without an end. With the end at 35 just
    // 10, 20 and 30 qualify, so 3 is again the whole answer.
    struct TCase {
        DWORD NumValues;
        std::optional<uint64_t> End;
        HRESULT Result;
        size_t Count;
    } cases[] = {
        {3, 100, OPC_S_MOREDATA, 3}, {6, 100, S_OK, 6},       {5, 100, OPC_S_MOREDATA, 5},
        {2, 100, S_OK, 2},           {1, 100, S_OK, 1},       {0, 100, S_OK, 6},
        {3, std::nullopt, S_OK, 3},  {3, 35, S_OK, 3},        {100000, 100, S_OK, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.NumValues);
        auto read = Raw(5, c.End, c.NumValues, false);
        EXPECT_EQ(read.Result, c.Result);
        EXPECT_EQ(read.Item.Values.size(), c.Count);
    }
    // A start after the end reads backward, so the limit of 3 keeps the newest stamps.
    auto backward = Raw(100, 0, 3, false);
    EXPECT_EQ(backward.Result, OPC_S_MOREDATA);
    EXPECT_EQ(TimesOf(backward.Item), (TTimes{60, 50, 40}));
}

TEST_F(RequestProcessingTest, AFailedValueIsQuality32AndTheItemSucceeds) {
    host.SetStamps(kItem, {10, 20, 30});
    host.FailReadAt(20);
    auto read = Raw(0, 100, 0, false);
    EXPECT_EQ(read.Result, S_OK);
    EXPECT_EQ(QualitiesOf(read.Item), (TQualities{kGoodQuality, 32, kGoodQuality}));

    OPCHDA_ITEM record;
    // 20 fails by order of the host and 25 has no stamp; both keep their place, so the answer
    // still matches the requested times one to one.
    const FILETIME times[] = {Time(10), Time(20), Time(25)};
    EXPECT_EQ(hda::ProcessReadAtTime(&host, kItem, record, 3, times), S_OK);
    auto atTimes = Take(record);
    EXPECT_EQ(TimesOf(atTimes), (TTimes{10, 20, 25}));
    EXPECT_EQ(QualitiesOf(atTimes), (TQualities{kGoodQuality, 32, 32}));
}

TEST_F(RequestProcessingTest, NothingToReadGivesNoData) {
    EXPECT_EQ(Raw(0, 100, 0, true, nullptr).Result, OPC_S_NODATA);
    EXPECT_EQ(Raw(0, 100, 0, true).Result, OPC_S_NODATA);
    // The one stamp, 10, lies before the range from 50 to 100. Asking for bounds does not turn it
    // into an answer: with nothing inside the range there is no data.
    host.SetStamps(kItem, {10});
    EXPECT_EQ(Raw(50, 100, 10, true).Result, OPC_S_NODATA);
    OPCHDA_ITEM record;
    EXPECT_EQ(hda::ProcessReadAtTime(nullptr, kItem, record, 0, nullptr), OPC_S_NODATA);
    EXPECT_EQ(record.dwCount, 0u);
}

TEST_F(RequestProcessingTest, ProcessedReadsGiveOneValuePerInterval) {
    // A remainder counts as an interval of its own: 100 / 30 gives 3 full ones and one of 10, so
    // 4. Direction does not matter, an interval of 0 means the whole range as one, and an empty
    // range has none.
    const struct {
        uint64_t Start, End, Interval, Count;
    } counts[] = {{0, 100, 30, 4}, {0, 90, 30, 3}, {100, 0, 30, 4}, {0, 100, 0, 1}, {5, 5, 10, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(hda::CountIntervals(Time(c.Start), Time(c.End), Time(c.Interval)), c.Count) << c.Interval;

    auto forward = Processed(0, 90, 30);
    EXPECT_EQ(forward.Result, S_OK);
    EXPECT_EQ(forward.Item.Aggregate, 5u);
    EXPECT_EQ(TimesOf(forward.Item), (TTimes{1, 31, 61})) << "the host moved each interval's start by one";
    // The intervals start at 90, 60 and 30, and the host adds one to each.
    auto backward = Processed(90, 0, 30);
    EXPECT_EQ(TimesOf(backward.Item), (TTimes{91, 61, 31}));
    EXPECT_EQ(Processed(0, 90, 0).Item.Values.size(), 1u);

    // A general failure belongs to its interval: each of the three becomes a value of quality 32
    // and the item still succeeds. OPC_E_NOT_AVAIL below instead ends the read of the whole item.
    host.ProcessedResult = E_FAIL;
    auto failed = Processed(0, 90, 30);
    EXPECT_EQ(failed.Result, S_OK);
    EXPECT_EQ(QualitiesOf(failed.Item), (TQualities{32, 32, 32}));

    host.ProcessedResult = OPC_E_NOT_AVAIL;
    const int64_t live = TaskAllocLiveBlocks();
    auto missing = Processed(0, 90, 30);
    EXPECT_EQ(missing.Result, OPC_E_NOT_AVAIL);
    EXPECT_TRUE(missing.Item.Values.empty());
    EXPECT_EQ(TaskAllocLiveBlocks(), live) << "no invented values are handed out";
}

TEST_F(RequestProcessingTest, AProcessedReadAsksTheHostBeforeItAllocates) {
    // Both answers are tried, as the order must hold whether values follow or the host refuses.
    for (HRESULT answer : {S_OK, OPC_E_NOT_AVAIL}) {
        TBlockCountingHost counting;
        counting.ProcessedResult = answer;
        OPCHDA_ITEM record;
        const int64_t live = TaskAllocLiveBlocks();
        EXPECT_EQ(hda::ProcessReadProcessed(&counting, kItem, record, 5, Time(0), Time(90), Time(30)), answer);
        EXPECT_EQ(counting.AtPrepare, live);
        EXPECT_EQ(counting.AtFirstInterval, live) << "nothing allocated before the host's first answer";
        // Frees the arrays of the pass that succeeded.
        Take(record);
    }
}

TEST_F(RequestProcessingTest, AttributesGiveTheirCurrentValueOrTheirHistory) {
    // The two definitions differ in their last argument: attribute 1 has just a current value,
    // attribute 2 has a history.
    DefineHDAAttribute(1, "Data Type", "", VT_I2, 0);
    DefineHDAAttribute(2, "Level", "", VT_R8, 1);
    host.SetAttribute(1, 17);
    host.SetAttribute(2, 0);
    host.SetStamps(kItem, {10, 20, 30, 40});
    const FILETIME end = Time(35);
    // Without an end the current value is the plain answer; with an end the same value is marked
    // OPC_S_CURRENTVALUE. The history from 15 begins with 10, the value in force at the start,
    // whereas from 20 it begins with 20 itself. Attribute 9 is not defined, so its record keeps
    // the id 0.
    struct TCase {
        DWORD Attribute;
        uint64_t Start;
        const FILETIME* End;
        HRESULT Result;
        TTimes Times;
    } cases[] = {
        {1, 15, nullptr, S_OK, {7}},
        {1, 15, &end, OPC_S_CURRENTVALUE, {7}},
        {2, 15, &end, S_OK, {10, 20, 30}},
        {2, 20, &end, S_OK, {20, 30}},
        {9, 15, &end, OPC_E_INVALIDATTRID, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attribute);
        OPCHDA_ATTRIBUTE record;
        EXPECT_EQ(hda::ProcessReadAttribute(&host, kItem, c.Attribute, record, Time(c.Start), c.End), c.Result);
        TTimes times;
        for (DWORD k = 0; k < record.dwNumValues; ++k) {
            times.push_back(Ticks(record.ftTimeStamps[k]));
            // A variant can own memory of its own, such as a string, which freeing the array alone
            // would lose.
            VariantClear(&record.vAttributeValues[k]);
        }
        EXPECT_EQ(times, c.Times);
        EXPECT_EQ(record.dwAttributeID, c.Result == OPC_E_INVALIDATTRID ? 0u : c.Attribute);
        CoTaskMemFree(record.ftTimeStamps);
        CoTaskMemFree(record.vAttributeValues);
    }
    const FILETIME backwardEnd = Time(15);
    OPCHDA_ATTRIBUTE backward;
    EXPECT_EQ(hda::ProcessReadAttribute(&host, kItem, 2, backward, Time(35), &backwardEnd), S_OK);
    ASSERT_EQ(backward.dwNumValues, 2u) << "the host's descending list, nothing appended";
    EXPECT_EQ(Ticks(backward.ftTimeStamps[0]), 30u);
    EXPECT_EQ(Ticks(backward.ftTimeStamps[1]), 20u);
    CoTaskMemFree(backward.ftTimeStamps);
    CoTaskMemFree(backward.vAttributeValues);

    OPCHDA_ATTRIBUTE none;
    EXPECT_EQ(hda::ProcessReadAttribute(nullptr, kItem, 1, none, Time(15), nullptr), E_FAIL);
    // With all stamps gone there is no value in force at 15 either, so the read fails and the
    // record stays empty.
    host.SetStamps(kItem, {});
    EXPECT_EQ(hda::ProcessReadAttribute(&host, kItem, 2, none, Time(15), &end), E_FAIL)
        << "no stamp and none before the start";
    EXPECT_EQ(none.dwNumValues, 0u);
    EXPECT_EQ(none.ftTimeStamps, nullptr);
}

TEST_F(RequestProcessingTest, NoMemoryLeavesTheRecordEmptyAndNothingAllocated) {
    host.SetStamps(kItem, {10, 20, 30});
    // A raw read fills three arrays: times, qualities and values. Letting 0, 1 and then 2
    // allocations succeed makes each of them the failing one in turn, and the live count shows
    // that the earlier ones were freed.
    for (int64_t successes = 0; successes < 3; ++successes) {
        const int64_t live = TaskAllocLiveBlocks();
        InjectTaskAllocFailures(successes);
        auto read = Raw(0, 100, 0, true);
        // Ends the injection before the checks, so it cannot reach later allocations.
        InjectTaskAllocFailures(-1);
        EXPECT_EQ(read.Result, E_OUTOFMEMORY);
        EXPECT_TRUE(read.Item.Values.empty());
        EXPECT_EQ(TaskAllocLiveBlocks(), live);
    }
}
