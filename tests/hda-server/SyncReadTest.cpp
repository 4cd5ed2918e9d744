/*
 * Runs raw, at-time, processed, attribute and update calls from a client through the HDA server
 * library and checks the result of the call, the error of each item and the values. The fixture
 * defines one item and fills a TTestHost with five stamps but does not install it. A test
 * therefore chooses what answers: nothing, plain functions set through the Enable calls, or the
 * host object given to SetHDAServerCallback. The trace and memory helpers serve the tests of the
 * interval limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "RequestProcessing.h"
#include "TestHost.h"

using namespace com;
using namespace hdatest;

namespace {

// Host functions over one item with stamps 10, 20, 30.
const uint64_t kStamps[] = {10, 20, 30};

// Counts the stamps from start up to but not including end, and stores them only when an array is
// passed. A null bound matches nothing, and a maxCount of 0 sets no limit. From 15 to 100 it skips
// 10 and reports 2.
void StampsFunction(HDAItemHandle, FILETIME* start, FILETIME* end, int maxCount, FILETIME* stamps, int* count) {
    int n = 0;
    for (uint64_t t : kStamps) {
        if (!start || !end || t < Ticks(*start) || t >= Ticks(*end)) continue;
        if (maxCount > 0 && n == maxCount) break;
        if (stamps) stamps[n] = Time(t);
        ++n;
    }
    *count = n;
}

// Answers for any time it is asked, with the ticks as the value, so stamp 20 reads as 20.
void ReadAtFunction(HDAItemHandle, DWORD low, DWORD high, VARIANT* value, DWORD* quality, HRESULT* result) {
    value->vt = VT_I4;
    value->lVal = int32_t(Ticks(FILETIME{low, high}));
    *quality = kGoodQuality;
    *result = S_OK;
}

void SilentFunction(HDAItemHandle, DWORD, DWORD, FILETIME*, HRESULT*) {}

std::mutex traceMutex;
std::vector<std::string> traces;

void RecordTrace(const char* text) {
    std::lock_guard lock(traceMutex);
    traces.push_back(text);
}

// The kilobytes after the key in this process's status ("VmRSS:" now,
// "VmHWM:" the peak since ResetPeakMemory).
int64_t StatusKilobytes(const std::string& key) {
    // std::stoll skips the blanks before the number and stops at the unit, so "VmRSS:  1234 kB"
    // gives 1234. Callers must rule out -1, the answer for a missing line, before they subtract.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
    return -1;
}

// Linux sets the peak resident size back to the present size when 5 is written here. The temporary
// stream closes with the statement, so the write is done on return.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

class SyncReadTest : public THdaTest {
protected:
    // The base class goes first because its reset removes the defined items, and the item must
    // exist before the client asks for its handle.
    void SetUp() override {
        THdaTest::SetUp();
        {
            std::lock_guard lock(traceMutex);
            traces.clear();
        }
        item = DefineHDAItem("Plant.T1");
        DefineHDAAttribute(1, "Data Type", "", VT_I2, 0);
        host.SetStamps(item, {10, 20, 30, 40, 50});
        host.SetAttribute(1, 5);
        client = std::make_unique<THdaClient>(kServerClass);
        handle = client->Handle(u"Plant.T1");
    }
    // The client is released before the base class waits for the allocated blocks to come back,
    // since a living client could still hold some.
    void TearDown() override {
        client.reset();
        THdaTest::TearDown();
    }

    HDAItemHandle item = 0;
    OPCHANDLE handle = 0;
    TTestHost host;
    std::unique_ptr<THdaClient> client;
};

}  // namespace

// A missing host does not fail the raw call itself: the item carries OPC_S_NODATA. A read-at
// function alone changes nothing, because no stamp function supplies the times.
TEST_F(SyncReadTest, WithoutAHostThereIsNoDataAndNoAttribute) {
    auto raw = client->ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, true, {handle});
    EXPECT_EQ(raw.Result, S_FALSE);
    EXPECT_EQ(raw.Errors, std::vector<HRESULT>{OPC_S_NODATA});
    EnableReadAtCallback(ReadAtFunction);
    EXPECT_EQ(client->ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, true, {handle}).Errors[0], OPC_S_NODATA)
        << "no stamp function";
    OPCHDA_TIME start = AbsoluteTime(0);
    auto attribute = client->ReadAttribute(&start, nullptr, handle, {1});
    EXPECT_EQ(attribute.Result, S_FALSE);
    EXPECT_EQ(attribute.Errors, std::vector<HRESULT>{E_FAIL});
}

// Bounds are asked for, so 15 to 100 gives four values: the bound at 15, the stamps 20 and 30, and
// the bound at 100. Neither bound finds a neighbouring stamp, so both keep the time asked for.
TEST_F(SyncReadTest, HostFunctionsAnswerThroughTheLibrarysOwnObject) {
    EnableGetTimeStampCallback(StampsFunction);
    EnableReadAtCallback(ReadAtFunction);
    EnableGetPreviousTimeStampCallback(SilentFunction);
    auto read = client->ReadRaw(AbsoluteTime(15), AbsoluteTime(100), 0, true, {handle});
    EXPECT_EQ(read.Result, S_OK);
    ASSERT_EQ(read.Items[0].Values.size(), 4u);
    EXPECT_EQ(read.Items[0].Values[0].Quality, 16u) << "a function that stores nothing gives OPC_S_NODATA";
    EXPECT_EQ(read.Items[0].Values[0].Time, 15u);
    EXPECT_EQ(read.Items[0].Values[1].Type, VT_I4);
    EXPECT_DOUBLE_EQ(read.Items[0].Values[1].Number, 20);
    EXPECT_EQ(read.Items[0].Values[3].Time, 100u) << "no next-stamp function";
    EXPECT_EQ(read.Items[0].Values[3].Quality, 16u);
}

// A null start or end is refused. An end text that cannot be resolved is refused when the count is
// 0, but with a count of 2 the read runs forward from 15 and stops after 20 and 30.
TEST_F(SyncReadTest, RawReadsCheckTheirTimes) {
    SetHDAServerCallback(&host);
    OPCHDA_TIME start = AbsoluteTime(15);
    EXPECT_EQ(client->ReadRawAt(&start, nullptr, 10, false, {handle}).Result, E_INVALIDARG);
    OPCHDA_TIME bad = TextTime(u"SOON");
    EXPECT_EQ(client->ReadRawAt(&start, &bad, 0, false, {handle}).Result, E_INVALIDARG);
    auto open = client->ReadRawAt(&start, &bad, 2, false, {handle});
    EXPECT_EQ(open.Result, S_OK);
    ASSERT_EQ(open.Items[0].Values.size(), 2u) << "a forward read without end";
    EXPECT_EQ(open.Items[0].Values[0].Time, 20u);
    OPCHDA_TIME end = AbsoluteTime(100);
    EXPECT_EQ(client->ReadRawAt(nullptr, &end, 0, false, {handle}).Result, E_INVALIDARG);
    EXPECT_EQ(client->ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, false, {}).Result, E_INVALIDARG);

    OPCHDA_TIME relativeStart = TextTime(u"NOW-1D");
    OPCHDA_TIME relativeEnd = TextTime(u"NOW");
    const uint64_t before = Ticks(win::GetSystemTimeAsFileTime());
    auto recent = client->ReadRawAt(&relativeStart, &relativeEnd, 0, false, {handle});
    EXPECT_EQ(recent.Errors, std::vector<HRESULT>{OPC_S_NODATA});
    EXPECT_GE(Ticks(relativeEnd.ftTime), before) << "the resolved time goes back to the client";
    // A tick is 100 ns, so a day is 24 * 3600 * 10,000,000 = 864,000,000,000 ticks; the upper
    // limit adds 10,000 ticks, one millisecond.
    const uint64_t span = Ticks(relativeEnd.ftTime) - Ticks(relativeStart.ftTime);
    EXPECT_GE(span, 864'000'000'000u);
    EXPECT_LT(span, 864'000'010'000u) << "a day, and what the millisecond base leaves out";
}

TEST_F(SyncReadTest, ItemErrorsDecideTheResultOfEachRead) {
    SetHDAServerCallback(&host);
    // Five stamps lie in the range and three are asked for. OPC_S_MOREDATA is a success code, yet
    // it makes the call return S_FALSE.
    auto more = client->ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 3, false, {handle});
    EXPECT_EQ(more.Errors, std::vector<HRESULT>{OPC_S_MOREDATA});
    EXPECT_EQ(more.Result, S_FALSE);
    EXPECT_EQ(more.Items[0].Client, 1u);

    auto unknown = client->ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, false, {handle, 999});
    EXPECT_EQ(unknown.Result, S_FALSE);
    EXPECT_EQ(unknown.Errors, (std::vector<HRESULT>{S_OK, OPC_E_INVALIDHANDLE}));
    EXPECT_TRUE(unknown.Items[1].Values.empty());
    EXPECT_EQ(unknown.Items[1].Client, 0u);

    LPWSTR names[] = {const_cast<char16_t*>(u"Plant.T1")};
    OPCHANDLE noEntry[] = {0xFFFFFFFF};
    OPCHANDLE* handles = nullptr;
    HRESULT* errors = nullptr;
    // This client calls GetItemHandles directly so that the test can choose the client handle. The
    // two arrays returned belong to the caller.
    THdaClient other(kServerClass);
    ASSERT_EQ(other.server->GetItemHandles(1, names, noEntry, &handles, &errors), S_OK);
    EXPECT_EQ(other.ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, false, {handles[0]}).Errors,
              std::vector<HRESULT>{OPC_E_INVALIDHANDLE})
        << "a client handle of 0xFFFFFFFF reads as no handle";
    CoTaskMemFree(handles);
    CoTaskMemFree(errors);

    // 10 is a stamp and 15 is not, but the host answers S_OK for both, so the whole read is S_OK.
    auto atTimes = client->ReadAtTime({10, 15}, {handle});
    EXPECT_EQ(atTimes.Result, S_OK);
    ASSERT_EQ(atTimes.Items[0].Values.size(), 2u);
    EXPECT_EQ(atTimes.Items[0].Values[1].Quality, 32u);
    EXPECT_EQ(client->ReadAtTime({}, {handle}).Result, E_INVALIDARG);
    EXPECT_EQ(client->ReadAtTime({10}, {999}).Result, S_FALSE);

    auto processed = client->ReadProcessed(AbsoluteTime(0), AbsoluteTime(90), 30, {handle}, {4});
    EXPECT_EQ(processed.Result, S_OK);
    ASSERT_EQ(processed.Items[0].Values.size(), 3u);
    EXPECT_EQ(processed.Items[0].Aggregate, 4u);
    host.ProcessedResult = OPC_E_NOT_AVAIL;
    processed = client->ReadProcessed(AbsoluteTime(0), AbsoluteTime(90), 30, {handle}, {4});
    EXPECT_EQ(processed.Result, S_FALSE);
    EXPECT_EQ(processed.Errors, std::vector<HRESULT>{OPC_E_NOT_AVAIL});
    EXPECT_TRUE(processed.Items[0].Values.empty());
    EXPECT_EQ(client->ReadProcessed(TextTime(u"SOON"), AbsoluteTime(90), 30, {handle}, {4}).Result, E_INVALIDARG);
}

TEST_F(SyncReadTest, AProcessedReadPastTheIntervalLimitIsRefused) {
    SetHDAServerCallback(&host);
    EnableHDAEventMsgs(RecordTrace);
    const uint64_t limit = hda::kMaxProcessedIntervals;
    // With a step of 10 the first end gives exactly the limit. One tick more starts another
    // interval, so 1,000,001 ticks need 100,001 intervals and the whole read is refused. The last
    // case needs 200,000.
    const struct {
        uint64_t End;
        HRESULT Result;
        size_t Values;
    } cases[] = {{limit * 10, S_OK, limit}, {limit * 10 + 1, E_INVALIDARG, 0}, {limit * 20, E_INVALIDARG, 0}};
    for (const auto& c : cases) {
        auto processed = client->ReadProcessed(AbsoluteTime(0), AbsoluteTime(c.End), 10, {handle}, {4});
        EXPECT_EQ(processed.Result, c.Result) << c.End;
        EXPECT_EQ(processed.Items.empty() ? 0 : processed.Items[0].Values.size(), c.Values) << c.End;
    }
    EnableHDAEventMsgs(nullptr);
    EXPECT_EQ(std::count(traces.begin(), traces.end(),
                         "IHDA_SyncRead::ReadProcessed() refused: 100001 intervals, at most 100000"),
              1);
}

// A day at 50 ms would be 62 MB of results, zero-filled, for a host that
// has no such aggregate.
TEST_F(SyncReadTest, ARefusedProcessedReadTakesNoMemory) {
    // This code from the host would reach the client as S_FALSE, so E_INVALIDARG below shows that
    // the limit stopped the read first. A day holds 1,728,000 steps of 50 ms, against a limit of
    // 100,000.
    host.ProcessedResult = OPC_E_NOT_AVAIL;
    SetHDAServerCallback(&host);
    // The present size is read before the peak is reset, so peak minus before is the highest
    // growth from here on. Both are checked to be positive first.
    const int64_t before = StatusKilobytes("VmRSS:");
    ResetPeakMemory();
    auto processed = client->ReadProcessed(TextTime(u"NOW-1D"), TextTime(u"NOW"), 50 * 10000, {handle}, {4});
    const int64_t peak = StatusKilobytes("VmHWM:");
    EXPECT_EQ(processed.Result, E_INVALIDARG);
    ASSERT_GT(before, 0);
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak - before, 8 * 1024) << "kilobytes the refused read took";
}

TEST_F(SyncReadTest, AttributeReadsAnswerForTheirOneHandle) {
    SetHDAServerCallback(&host);
    OPCHDA_TIME start = AbsoluteTime(0);
    OPCHDA_TIME end = AbsoluteTime(100);
    auto current = client->ReadAttribute(&start, nullptr, handle, {1, 9});
    EXPECT_EQ(current.Result, S_FALSE);
    EXPECT_EQ(current.Errors, (std::vector<HRESULT>{S_OK, OPC_E_INVALIDATTRID}));
    EXPECT_EQ(current.Clients, (std::vector<OPCHANDLE>{1, 1}));
    ASSERT_EQ(current.Values[0].size(), 1u);
    EXPECT_DOUBLE_EQ(current.Values[0][0].Number, 5);
    EXPECT_EQ(client->ReadAttribute(&start, &end, handle, {1}).Errors, std::vector<HRESULT>{OPC_S_CURRENTVALUE});

    // The call has one handle for all its attributes, so a bad one fails the call itself and not
    // single entries.
    auto unknown = client->ReadAttribute(&start, &end, 999, {1});
    EXPECT_EQ(unknown.Result, OPC_E_INVALIDHANDLE);
    EXPECT_TRUE(unknown.Values.empty());
    EXPECT_EQ(client->ReadAttribute(nullptr, &end, handle, {1}).Result, E_INVALIDARG);
    EXPECT_EQ(client->ReadAttribute(&start, &end, handle, {}).Result, E_INVALIDARG);

    OPCHDA_TIME s = AbsoluteTime(0), e = AbsoluteTime(1);
    OPCHDA_MODIFIEDITEM* modified = nullptr;
    HRESULT* errors = nullptr;
    OPCHANDLE handles[] = {handle};
    EXPECT_EQ(client->read->ReadModified(&s, &e, 0, 1, handles, &modified, &errors), E_NOTIMPL);
}

TEST_F(SyncReadTest, UpdatesNeedTheirRightTheirArraysAndAHost) {
    EXPECT_EQ(client->Insert({handle}, 50, 1, kGoodQuality), std::vector<HRESULT>{E_FAIL});
    EXPECT_EQ(client->LastResult, S_FALSE);
    SetHDAServerCallback(&host);
    // Only the entry with the known handle reaches the host. With the insert at 60 that makes the
    // two updates counted below.
    EXPECT_EQ(client->Insert({handle, 999}, 50, 2.5, kGoodQuality),
              (std::vector<HRESULT>{OPC_S_INSERTED, OPC_E_INVALIDHANDLE}));
    EXPECT_EQ(client->LastResult, S_FALSE);
    EXPECT_EQ(client->Insert({handle}, 60, 3, kGoodQuality), std::vector<HRESULT>{OPC_S_INSERTED});
    EXPECT_EQ(client->LastResult, S_OK) << "a success code of the host is no failure";
    auto updates = host.Updates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].User, "Unknown");
    EXPECT_EQ(updates[0].Item, item);
    EXPECT_EQ(updates[0].Time, 50u);
    EXPECT_DOUBLE_EQ(updates[0].Value, 2.5);

    OPCHANDLE handles[] = {handle};
    FILETIME times[] = {Time(1)};
    VARIANT values[1];
    DWORD qualities[] = {kGoodQuality};
    HRESULT* errors = reinterpret_cast<HRESULT*>(1);
    auto& update = *client->update.Get();
    // These calls break the argument rules: a count of 0, a null array, a null place for the
    // errors, or a delete without times. They are refused before the host is asked, so its record
    // stays at two.
    EXPECT_EQ(update.Insert(0, handles, times, values, qualities, &errors), E_INVALIDARG);
    EXPECT_EQ(update.Replace(1, nullptr, times, values, qualities, &errors), E_INVALIDARG);
    EXPECT_EQ(update.InsertReplace(1, handles, nullptr, values, qualities, &errors), E_INVALIDARG);
    EXPECT_EQ(update.Insert(1, handles, times, nullptr, qualities, &errors), E_INVALIDARG);
    EXPECT_EQ(update.Insert(1, handles, times, values, nullptr, &errors), E_INVALIDARG);
    EXPECT_EQ(update.Insert(1, handles, times, values, qualities, nullptr), E_INVALIDARG);
    EXPECT_EQ(update.DeleteAtTime(1, handles, nullptr, &errors), E_INVALIDARG);
    EXPECT_EQ(update.DeleteRaw(nullptr, nullptr, 1, handles, &errors), E_INVALIDARG);
    EXPECT_EQ(host.Updates().size(), 2u);

    EXPECT_EQ(update.Replace(1, handles, times, values, qualities, &errors), S_FALSE);
    EXPECT_EQ(errors[0], E_FAIL) << "the host does no replace";
    CoTaskMemFree(errors);
    OPCHDA_UPDATECAPABILITIES capabilities = OPCHDA_UPDATECAPABILITIES(0);
    EXPECT_EQ(update.QueryCapabilities(&capabilities), S_OK);
    EXPECT_EQ(capabilities, OPCHDA_INSERTCAP);
    EXPECT_EQ(update.QueryCapabilities(nullptr), E_INVALIDARG);
}
