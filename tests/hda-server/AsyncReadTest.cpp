// Asynchronous reads: what each call checks at once, what it queues, and
// what the worker delivers at the next tick (10 ms here).
#include <gtest/gtest.h>

#include <set>

#include "AsyncFixture.h"
#include "RequestProcessing.h"

using namespace com;
using namespace hdatest;

namespace {

using Errors = std::vector<HRESULT>;

// Stamps 0, 1, ... count - 1.
std::vector<uint64_t> Stamps(uint64_t count) {
    std::vector<uint64_t> stamps(count);
    for (uint64_t i = 0; i < count; ++i) stamps[i] = i;
    return stamps;
}

class AsyncReadTest : public AsyncTest {};

}  // namespace

TEST_F(AsyncReadTest, WithoutTheContainerEveryCallIsRefused) {
    MULTI_QI results[3];
    const IID* iids[] = {&IOPCHDA_Server::Iid, &IOPCHDA_AsyncRead::Iid, &IOPCHDA_AsyncUpdate::Iid};
    for (int i = 0; i < 3; ++i) results[i].pIID = iids[i];
    ASSERT_EQ(CoCreateInstanceEx(kServerClass, nullptr, CLSCTX_LOCAL_SERVER, nullptr, 3, results), S_OK);
    auto server = TComPtr<IOPCHDA_Server>::Attach(static_cast<IOPCHDA_Server*>(results[0].pItf));
    auto reads = TComPtr<IOPCHDA_AsyncRead>::Attach(static_cast<IOPCHDA_AsyncRead*>(results[1].pItf));
    auto updates = TComPtr<IOPCHDA_AsyncUpdate>::Attach(static_cast<IOPCHDA_AsyncUpdate*>(results[2].pItf));
    LPWSTR name = const_cast<char16_t*>(u"Plant.T1");
    OPCHANDLE client = 1, *handles = nullptr;
    HRESULT* errors = nullptr;
    ASSERT_EQ(server->GetItemHandles(1, &name, &client, &handles, &errors), S_OK);
    OPCHANDLE handle = handles[0];
    CoTaskMemFree(handles);
    CoTaskMemFree(errors);

    OPCHDA_TIME start = AbsoluteTime(0), end = AbsoluteTime(100);
    FILETIME stamp = Time(10);
    DWORD aggregate = 1, attribute = 1, quality = 192, cancel = 0;
    VARIANT value;
    const HRESULT calls[] = {
        reads->ReadRaw(1, &start, &end, 0, FALSE, 1, &handle, &cancel, &errors),
        reads->AdviseRaw(1, &start, Time(10), 1, &handle, &cancel, &errors),
        reads->ReadProcessed(1, &start, &end, Time(10), 1, &handle, &aggregate, &cancel, &errors),
        reads->ReadAtTime(1, 1, &stamp, 1, &handle, &cancel, &errors),
        reads->ReadAttribute(1, &start, &end, handle, 1, &attribute, &cancel, &errors),
        updates->Insert(1, 1, &handle, &stamp, &value, &quality, &cancel, &errors),
        updates->Replace(1, 1, &handle, &stamp, &value, &quality, &cancel, &errors),
        updates->InsertReplace(1, 1, &handle, &stamp, &value, &quality, &cancel, &errors),
        updates->DeleteRaw(1, &start, &end, 1, &handle, &cancel, &errors),
        updates->DeleteAtTime(1, 1, &handle, &stamp, &cancel, &errors),
    };
    for (HRESULT result : calls) EXPECT_EQ(result, CONNECT_E_NOCONNECTION);
    EXPECT_EQ(errors, nullptr);
}

TEST_F(AsyncReadTest, ARequestOfAClientWithoutASinkGoesAtTheNextPassUnanswered) {
    ASSERT_TRUE(client->UnadviseData());
    const int64_t live = TaskAllocLiveBlocks();
    EXPECT_EQ(ReadRaw(7, 0, 100, 0, {handles[0]}), S_OK);
    EXPECT_GT(TaskAllocLiveBlocks(), live) << "the request holds its results";
    EXPECT_TRUE(Eventually([&] { return TaskAllocLiveBlocks() == live; }));
    EXPECT_EQ(host.ReadAtCalls(), 0) << "the host is not asked";
    ASSERT_TRUE(client->AdviseData(sink.Get()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(sink->Events().empty());
}

TEST_F(AsyncReadTest, RawReadReportsRefusedItemsAndReadsTheOthers) {
    Errors errors;
    DWORD cancel = 0;
    EXPECT_EQ(ReadRaw(7, 0, 100, 0, {0x7777, handles[0]}, &errors, &cancel), S_FALSE);
    EXPECT_EQ(errors, (Errors{OPC_E_INVALIDHANDLE, S_OK}));
    EXPECT_NE(cancel, 0u);
    ASSERT_TRUE(sink->WaitFor(1));
    const TDataEvent event = sink->Events()[0];
    EXPECT_EQ(event.Kind, "read");
    EXPECT_EQ(event.Transaction, 7u);
    EXPECT_EQ(event.Status, S_FALSE);
    EXPECT_EQ(event.Errors, (Errors{OPC_E_INVALIDHANDLE, S_OK}));
    ASSERT_EQ(event.Items.size(), 2u);
    EXPECT_TRUE(event.Items[0].Values.empty());
    EXPECT_EQ(event.Items[1].Client, 1u);
    ASSERT_EQ(event.Items[1].Values.size(), 5u);
    EXPECT_EQ(event.Items[1].Values[4].Time, 50u);
    EXPECT_DOUBLE_EQ(event.Items[1].Values[4].Number, 5);
    EXPECT_EQ(event.Items[1].Values[4].Quality, kGoodQuality);
}

TEST_F(AsyncReadTest, AnItemWithoutReadRightIsRefusedAndThenSkipped) {
    HDAItemHandle secure = DefineSecureHDAItem("Secure", 0x00010000, 0x00020000);
    host.SetStamps(secure, {10});
    EnableHDASecurity(1, 0);
    THdaClient other(kServerClass);
    OPCHANDLE handle = other.Handle(u"Secure");
    ASSERT_EQ(handle, secure);
    auto reads = other.Interface<IOPCHDA_AsyncRead>();
    auto otherSink = TComPtr<THdaDataSink>::Attach(new THdaDataSink);
    ASSERT_TRUE(other.AdviseData(otherSink.Get()));
    OPCHDA_TIME start = AbsoluteTime(0), end = AbsoluteTime(100);
    DWORD cancel = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(reads->ReadRaw(3, &start, &end, 0, FALSE, 1, &handle, &cancel, &errors), S_FALSE);
    EXPECT_EQ(errors[0], OPC_E_BADRIGHTS);
    CoTaskMemFree(errors);
    ASSERT_TRUE(otherSink->WaitFor(1));
    EXPECT_EQ(otherSink->Events()[0].Errors, Errors{OPC_E_INVALIDHANDLE});
    EXPECT_EQ(host.ReadAtCalls(), 0);
    reads.Reset();
    other.Disconnect();
    EnableHDASecurity(0, 0);
}

TEST_F(AsyncReadTest, TimeRulesOfTheRawRead) {
    OPCHDA_TIME start = AbsoluteTime(0), end = AbsoluteTime(100);
    OPCHDA_TIME bad = TextTime(u"LATER");
    DWORD cancel = 0;
    HRESULT* errors = nullptr;
    OPCHANDLE handle = handles[0];
    auto raw = [&](OPCHDA_TIME* from, OPCHDA_TIME* to, DWORD numValues, DWORD* id = nullptr) {
        errors = nullptr;
        HRESULT result = read->ReadRaw(1, from, to, numValues, FALSE, 1, &handle, id ? id : &cancel, &errors);
        CoTaskMemFree(errors);
        return result;
    };
    EXPECT_EQ(raw(&start, nullptr, 10), E_INVALIDARG);
    EXPECT_EQ(raw(&start, &bad, 10), S_OK) << "an end that does not resolve is absent";
    EXPECT_EQ(raw(&start, &bad, 0), E_INVALIDARG);
    EXPECT_EQ(raw(nullptr, &end, 0), E_INVALIDARG);
    EXPECT_EQ(raw(nullptr, nullptr, 0), S_OK) << "neither time given";
    EXPECT_EQ(read->ReadRaw(1, &start, &end, 0, FALSE, 1, &handle, nullptr, &errors), E_INVALIDARG);
    EXPECT_EQ(read->ReadRaw(1, &start, &end, 0, FALSE, 0, &handle, &cancel, &errors), E_INVALIDARG);
    ASSERT_TRUE(sink->WaitFor(2));
}

TEST_F(AsyncReadTest, LimitsOfValuesAndTimeStamps) {
    host.SetStamps(t1, Stamps(6000));
    EXPECT_EQ(ReadRaw(1, 0, 10000, 20000, {handles[0]}), S_OK);
    std::vector<FILETIME> stamps(1500);
    for (size_t i = 0; i < stamps.size(); ++i) stamps[i] = Time(i);
    DWORD cancel = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(read->ReadAtTime(2, 1500, stamps.data(), 2, handles.data(), &cancel, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(sink->WaitFor(2));
    const auto events = sink->Events();
    EXPECT_EQ(events[0].Items[0].Values.size(), 5000u);
    EXPECT_EQ(events[0].Errors[0], OPC_S_MOREDATA);
    ASSERT_EQ(events[1].Items.size(), 2u);
    EXPECT_EQ(events[1].Items[0].Values.size(), 1000u) << "the first 1000 time stamps";
    EXPECT_EQ(events[1].Items[0].Values.back().Time, 999u);
}

// Each limit from both sides: up to 5000 values and 1000 time stamps are
// taken as asked, more are cut to the limit.
TEST_F(AsyncReadTest, TheValueAndTimeStampLimitsFromBothSides) {
    host.SetStamps(t1, Stamps(6000));
    const std::pair<DWORD, size_t> values[] = {{4999, 4999}, {5000, 5000}, {5001, 5000}};
    const std::pair<DWORD, size_t> times[] = {{999, 999}, {1000, 1000}, {1001, 1000}};
    DWORD transaction = 0;
    for (const auto& value : values) ASSERT_EQ(ReadRaw(++transaction, 0, 10000, value.first, {handles[0]}), S_OK);
    std::vector<FILETIME> stamps(1001);
    for (size_t i = 0; i < stamps.size(); ++i) stamps[i] = Time(i);
    for (const auto& time : times) {
        DWORD cancel = 0;
        HRESULT* errors = nullptr;
        ASSERT_EQ(read->ReadAtTime(++transaction, time.first, stamps.data(), 1, handles.data(), &cancel, &errors), S_OK);
        CoTaskMemFree(errors);
    }
    ASSERT_TRUE(sink->WaitFor(6));
    const auto events = sink->Events();
    for (size_t i = 0; i < 6; ++i) {
        const auto& [asked, expected] = i < 3 ? values[i] : times[i - 3];
        SCOPED_TRACE(asked);
        EXPECT_EQ(events[i].Transaction, DWORD(i + 1));
        ASSERT_EQ(events[i].Items.size(), 1u);
        EXPECT_EQ(events[i].Items[0].Values.size(), expected);
    }
}

TEST_F(AsyncReadTest, AProcessedReadPastTheIntervalLimitIsRefusedAtTheCall) {
    const uint64_t limit = hda::kMaxProcessedIntervals;
    OPCHDA_TIME start = AbsoluteTime(0), end = AbsoluteTime(limit * 10 + 1);
    DWORD aggregate = 7;
    DWORD cancel = 0;
    HRESULT* errors = nullptr;
    EXPECT_EQ(read->ReadProcessed(1, &start, &end, Time(10), 1, handles.data(), &aggregate, &cancel, &errors),
              E_INVALIDARG);
    EXPECT_EQ(errors, nullptr);
    end = AbsoluteTime(limit * 10);
    ASSERT_EQ(read->ReadProcessed(2, &start, &end, Time(10), 1, handles.data(), &aggregate, &cancel, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(sink->WaitFor(1));
    const auto events = sink->Events();
    ASSERT_EQ(events.size(), 1u) << "only the read within the limit is served";
    EXPECT_EQ(events[0].Transaction, 2u);
    EXPECT_EQ(events[0].Items[0].Values.size(), limit);
}

TEST_F(AsyncReadTest, AProcessedReadAppliesTheFirstAggregateToEveryItem) {
    OPCHDA_TIME start = AbsoluteTime(0), end = AbsoluteTime(100);
    DWORD aggregates[2] = {11, 22};
    DWORD cancel = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(read->ReadProcessed(4, &start, &end, Time(50), 2, handles.data(), aggregates, &cancel, &errors), S_OK);
    CoTaskMemFree(errors);
    OPCHDA_TIME bad = TextTime(u"LATER");
    EXPECT_EQ(read->ReadProcessed(4, &bad, &end, Time(50), 2, handles.data(), aggregates, &cancel, &errors),
              E_INVALIDARG);
    ASSERT_TRUE(sink->WaitFor(1));
    const TDataEvent event = sink->Events()[0];
    EXPECT_EQ(event.Status, S_OK);
    for (const auto& item : event.Items) {
        EXPECT_EQ(item.Aggregate, 11u);
        ASSERT_EQ(item.Values.size(), 2u);
        EXPECT_DOUBLE_EQ(item.Values[0].Number, 11);
    }
}

TEST_F(AsyncReadTest, AnAttributeReadAnswersOnceWithTheItemsClientHandle) {
    OPCHDA_TIME start = AbsoluteTime(0);
    DWORD attributes[3] = {1, 2, 3};
    DWORD cancel = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(read->ReadAttribute(5, &start, nullptr, handles[1], 3, attributes, &cancel, &errors), S_OK);
    EXPECT_EQ(Errors(errors, errors + 3), Errors(3, S_OK));
    CoTaskMemFree(errors);
    ASSERT_TRUE(sink->WaitFor(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto events = sink->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, "attributes");
    EXPECT_EQ(events[0].Client, 2u);
    EXPECT_EQ(events[0].Handles, (std::vector<OPCHANDLE>{2, 2, 2}));
    ASSERT_EQ(events[0].Attributes.size(), 3u);
    EXPECT_DOUBLE_EQ(events[0].Attributes[2][0].Number, 30);

    errors = reinterpret_cast<HRESULT*>(1);
    cancel = 77;
    EXPECT_EQ(read->ReadAttribute(6, &start, nullptr, 0x7777, 3, attributes, &cancel, &errors), OPC_E_INVALIDHANDLE);
    EXPECT_EQ(errors, reinterpret_cast<HRESULT*>(1));
    EXPECT_EQ(cancel, 77u) << "nothing queued";
    EXPECT_EQ(read->ReadAttribute(6, nullptr, nullptr, handles[0], 3, attributes, &cancel, &errors), E_INVALIDARG);
}

TEST_F(AsyncReadTest, ProcessedSubscriptionsAndModifiedReadsAreNotThere) {
    OPCHDA_TIME start = AbsoluteTime(0), end = AbsoluteTime(100);
    DWORD aggregate = 1, cancel = 0;
    HRESULT* errors = nullptr;
    EXPECT_EQ(read->AdviseProcessed(1, &start, Time(10), 1, handles.data(), &aggregate, 5, &cancel, &errors),
              E_NOTIMPL);
    EXPECT_EQ(read->ReadModified(1, &start, &end, 0, 1, handles.data(), &cancel, &errors), E_NOTIMPL);
    EXPECT_EQ(read->Cancel(0x12345), S_OK) << "nothing to cancel";
}

TEST_F(AsyncReadTest, ACancelledRequestIsNeitherServedNorAnswered) {
    TGatedHost gated;
    gated.SetStamps(t1, {10});
    SetHDAServerCallback(&gated);
    FILETIME stamp = Time(10);
    DWORD first = 0, second = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(read->ReadAtTime(1, 1, &stamp, 1, handles.data(), &first, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(gated.WaitEntered()) << "the worker is in the first request";
    ASSERT_EQ(read->ReadAtTime(2, 1, &stamp, 1, handles.data(), &second, &errors), S_OK);
    CoTaskMemFree(errors);
    EXPECT_NE(first, second);
    EXPECT_EQ(read->Cancel(second), S_OK);
    EXPECT_EQ(read->Cancel(first), S_OK) << "in service: its callback is skipped";
    gated.Open();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(sink->Events().empty());
    EXPECT_EQ(gated.ReadAtCalls(), 1) << "the second never reached the host";
    SetHDAServerCallback(&host);
}

TEST_F(AsyncReadTest, CancelIdentifiersAreDistinctAndNeverZero) {
    ASSERT_TRUE(client->UnadviseData());
    std::set<DWORD> ids;
    FILETIME stamp = Time(10);
    for (int i = 0; i < 100000; ++i) {
        DWORD id = 0;
        HRESULT* errors = nullptr;
        ASSERT_EQ(read->ReadAtTime(DWORD(i), 1, &stamp, 1, handles.data(), &id, &errors), S_OK);
        CoTaskMemFree(errors);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100000u);
    EXPECT_EQ(ids.count(0), 0u);
}

TEST_F(AsyncReadTest, ASinkMayCancelAndQueueInsideItsCallback) {
    std::atomic<int> calls{0};
    sink->OnEvent = [&](const TDataEvent&) {
        if (calls++ > 0) return;
        DWORD pending = 0;
        EXPECT_EQ(ReadRaw(9, 0, 100, 0, {handles[1]}, nullptr, &pending), S_OK);
        EXPECT_EQ(read->Cancel(pending), S_OK);
        EXPECT_EQ(ReadRaw(10, 0, 100, 0, {handles[1]}), S_OK);
    };
    ASSERT_EQ(ReadRaw(8, 0, 100, 0, {handles[0]}), S_OK);
    ASSERT_TRUE(sink->WaitFor(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto events = sink->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Transaction, 8u);
    EXPECT_EQ(events[1].Transaction, 10u) << "the cancelled one never came";
    sink->OnEvent = nullptr;
}

TEST_F(AsyncReadTest, NothingIsQueuedWhenMemoryRunsOut) {
    const int64_t live = TaskAllocLiveBlocks();
    for (int64_t successes = 0; successes < 3; ++successes) {
        InjectTaskAllocFailures(successes);
        HRESULT* errors = reinterpret_cast<HRESULT*>(1);
        DWORD cancel = 0;
        OPCHDA_TIME start = AbsoluteTime(0), end = AbsoluteTime(100);
        EXPECT_EQ(read->ReadRaw(1, &start, &end, 0, FALSE, 2, handles.data(), &cancel, &errors), E_OUTOFMEMORY);
        InjectTaskAllocFailures(-1);
        EXPECT_EQ(errors, nullptr);
        EXPECT_EQ(TaskAllocLiveBlocks(), live);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(sink->Events().empty());
}
