// Raw subscriptions under a tick of 100 ms. The library starts once per
// process, so each test runs in a process of its own.
#include <gtest/gtest.h>

#include "HDAServer.h"
#include "TestHost.h"
#include "support/HdaDataSink.h"
#include "support/OwnProcess.h"

using namespace com;
using namespace hdatest;
using namespace std::chrono_literals;

namespace {

constexpr uint64_t kMs = 10000;

// The library on a 100 ms tick, one item whose host has `count` stamps
// `spacingMs` apart from `firstMs` after now on, and a client with a sink
// advised.
class TSubscription {
public:
    explicit TSubscription(uint64_t spacingMs = 100, uint64_t count = 60, int64_t firstMs = 0) {
        EXPECT_EQ(InitWtHDAsvr(kServerClass, 100), 1);
        item_ = DefineHDAItem("Plant.T1");
        Now = Ticks(win::GetSystemTimeAsFileTime());
        First = uint64_t(int64_t(Now) + firstMs * int64_t(kMs));
        for (uint64_t k = 0; k < count; ++k) Stamps.push_back(First + k * spacingMs * kMs);
        host_.SetStamps(item_, Stamps);
        SetHDAServerCallback(&host_);
        Client = std::make_unique<THdaClient>(kServerClass);
        handle_ = Client->Handle(u"Plant.T1");
        EXPECT_TRUE(Client->AdviseData(Sink.Get()));
    }
    ~TSubscription() {
        Client.reset();
        EXPECT_TRUE(Eventually([&] { return Others() == 0; })) << "the worker freed the server object";
        SetHDAServerCallback(nullptr);
    }

    // AdviseRaw from `start` every `interval` ms; the time of the call.
    std::chrono::steady_clock::time_point Advise(uint64_t start, uint64_t intervalMs) {
        auto reads = Client->Interface<IOPCHDA_AsyncRead>();
        OPCHDA_TIME from = AbsoluteTime(start);
        DWORD cancel = 0;
        HRESULT* errors = nullptr;
        const auto called = std::chrono::steady_clock::now();
        EXPECT_EQ(reads->AdviseRaw(1, &from, Time(intervalMs * kMs), 1, &handle_, &cancel, &errors), S_OK);
        CoTaskMemFree(errors);
        return called;
    }
    ULONG Others() {
        Sink->AddRef();
        return Sink->Release() - 1;
    }

    // The stamps of every value delivered, in the order they came.
    std::vector<uint64_t> Delivered() const { return Sink->DeliveredStamps(); }

    uint64_t Now = 0;
    uint64_t First = 0;
    std::vector<uint64_t> Stamps;
    std::unique_ptr<THdaClient> Client;
    TComPtr<THdaDataSink> Sink = TComPtr<THdaDataSink>::Attach(new THdaDataSink);

private:
    TTestHost host_;
    HDAItemHandle item_ = 0;
    OPCHANDLE handle_ = 0;
};

std::chrono::milliseconds Between(std::chrono::steady_clock::time_point from,
                                  std::chrono::steady_clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from);
}

}  // namespace

TEST(AdviseRaw, DeliversEveryIntervalFromTheLastDeliveredStamp) {
    if (RunInOwnProcess()) return;
    TSubscription subscription;
    const auto called = subscription.Advise(subscription.Now, 500);
    ASSERT_TRUE(subscription.Sink->WaitFor(2, 3s));
    const auto events = subscription.Sink->Events();
    EXPECT_GE(Between(called, events[0].At), 450ms) << "not before start + 500 ms";
    EXPECT_LE(Between(called, events[0].At), 900ms) << "at the first tick after it";
    EXPECT_GE(Between(events[0].At, events[1].At), 300ms);
    EXPECT_LE(Between(events[0].At, events[1].At), 750ms);
    for (const auto& event : events) {
        EXPECT_EQ(event.Kind, "data");
        EXPECT_EQ(event.Errors, std::vector<HRESULT>{S_OK});
    }
    const auto& first = events[0].Items[0].Values;
    const auto& second = events[1].Items[0].Values;
    ASSERT_GE(first.size(), 4u);
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ(first.front().Time, subscription.Now) << "from the start";
    EXPECT_EQ(second.front().Time, first.back().Time + 100 * kMs) << "from the stamp after the one delivered last";
    EXPECT_LT(second.back().Time, subscription.Now + 1500 * kMs) << "up to the time of the delivery";

    ASSERT_TRUE(subscription.Client->UnadviseData());
    const size_t delivered = subscription.Sink->Events().size();
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(subscription.Sink->Events().size(), delivered) << "without a sink the subscription ends";
}

TEST(AdviseRaw, AStartLongAgoDeliversAtEveryTick) {
    if (RunInOwnProcess()) return;
    TSubscription subscription(20, 300);
    subscription.Advise(subscription.Now - 3600ULL * 1000 * kMs, 100);
    ASSERT_TRUE(subscription.Sink->WaitFor(8, 3s));
    const auto events = subscription.Sink->Events();
    const auto span = Between(events[0].At, events[7].At);
    EXPECT_GE(span, 500ms);
    EXPECT_LE(span, 1200ms) << "one delivery per tick";
    for (size_t i = 1; i < 8; ++i) {
        const auto& before = events[i - 1].Items[0].Values;
        const auto& now = events[i].Items[0].Values;
        ASSERT_FALSE(before.empty());
        ASSERT_FALSE(now.empty());
        EXPECT_EQ(now.front().Time, before.back().Time + 20 * kMs) << "each value once, none left out";
    }
}

// More values due than one delivery carries: the rest comes at the next
// passes, each value once and in order.
TEST(AdviseRaw, MoreValuesThanOneDeliveryArriveOnceEachInOrder) {
    if (RunInOwnProcess()) return;
    TSubscription subscription(1, 8000, -8500);
    subscription.Advise(subscription.First, 100);
    EXPECT_TRUE(Eventually([&] { return subscription.Delivered().size() >= 8000; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(subscription.Delivered(), subscription.Stamps);
    const auto events = subscription.Sink->Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].Errors, std::vector<HRESULT>{OPC_S_MOREDATA});
    EXPECT_EQ(events[0].Status, S_FALSE);
}

// Passes of a server object without a worker, each at the time the test
// gives it: a clock set back behind the last delivery delivers nothing
// (it would read backward over what was delivered), and once the clock is
// past it again the new values come, each once.
class ClockSetBack : public THdaTest {};

TEST_F(ClockSetBack, DeliversNoValueTwice) {
    constexpr uint64_t kSecond = 1000 * kMs;
    const uint64_t start = 133485408000000000;  // 2024-01-01 00:00 UTC
    TTestHost host;
    const HDAItemHandle item = DefineHDAItem("Plant.T1");
    std::vector<uint64_t> stamps;
    for (uint64_t k = 0; k <= 8; ++k) stamps.push_back(start + k * kSecond);
    host.SetStamps(item, stamps);
    SetHDAServerCallback(&host);

    auto server = std::make_shared<hda::CHDAServer>();
    server->AddRef();
    {
        TComPtr<IOPCHDA_Server> items;
        TComPtr<IConnectionPointContainer> points;
        TComPtr<IOPCHDA_AsyncRead> reads;
        ASSERT_EQ(server->QueryInterface(IOPCHDA_Server::Iid, items.OutVoid()), S_OK);
        ASSERT_EQ(server->QueryInterface(IConnectionPointContainer::Iid, points.OutVoid()), S_OK);
        ASSERT_EQ(server->QueryInterface(IOPCHDA_AsyncRead::Iid, reads.OutVoid()), S_OK);
        auto sink = TComPtr<THdaDataSink>::Attach(new THdaDataSink);
        TComPtr<IConnectionPoint> point;
        ASSERT_EQ(points->FindConnectionPoint(IOPCHDA_DataCallback::Iid, point.Out()), S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
        std::u16string name = u"Plant.T1";
        LPWSTR id = name.data();
        OPCHANDLE client = 1, *handles = nullptr;
        HRESULT* errors = nullptr;
        ASSERT_EQ(items->GetItemHandles(1, &id, &client, &handles, &errors), S_OK);
        OPCHANDLE handle = handles[0];
        CoTaskMemFree(handles);
        CoTaskMemFree(errors);
        OPCHDA_TIME from = AbsoluteTime(start);
        DWORD cancel = 0;
        ASSERT_EQ(reads->AdviseRaw(1, &from, Time(kSecond), 1, &handle, &cancel, &errors), S_OK);
        CoTaskMemFree(errors);

        const std::vector<uint64_t> toFive(stamps.begin(), stamps.begin() + 6);
        server->ServeRequests(Time(start + 5 * kSecond + kSecond / 2));
        EXPECT_EQ(sink->DeliveredStamps(), toFive);
        server->ServeRequests(Time(start + 3 * kSecond + kSecond / 2));
        EXPECT_EQ(sink->DeliveredStamps(), toFive) << "the clock set back two seconds";
        server->ServeRequests(Time(start + 8 * kSecond + kSecond / 2));
        EXPECT_EQ(sink->DeliveredStamps(), stamps);
        EXPECT_EQ(sink->Events().size(), 2u);
        EXPECT_EQ(point->Unadvise(cookie), S_OK);
    }
    server->Release();
}

// With nothing new a pass delivers nothing: no value is delivered twice.
TEST(AdviseRaw, AnIdleSubscriptionRepeatsNoValue) {
    if (RunInOwnProcess()) return;
    TSubscription subscription(100, 5, -1000);
    subscription.Advise(subscription.First, 100);
    ASSERT_TRUE(subscription.Sink->WaitFor(1, 3s));
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(subscription.Delivered(), subscription.Stamps);
    EXPECT_EQ(subscription.Sink->Events().size(), 1u) << "no delivery without a new value";
}
