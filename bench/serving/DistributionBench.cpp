// A distribution pass of 10,000 served records while five OPC DA clients
// hold all of them active in groups of 50 ms: the pass time (manual time)
// and the delay from a pass until every client has the pass's values of
// all items ("delivery_ms", the largest seen, and "delivery_periods", the
// same in update periods).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "ServedModel.h"
#include "com/ClassObjects.h"
#include "com/TaskAllocator.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"

namespace {

using namespace com;
using Clock = std::chrono::steady_clock;

// Every client subscribes to all of these items, so one pass owes 5 x 10,000 = 50,000 values.
constexpr int kTags = 10000;
constexpr int kClients = 5;
constexpr DWORD kRate = 50;

// Counts, per generation, the items whose value has arrived.
class TGenerationSink : public TComObject<IOPCDataCallback> {
public:
    // Adds up matches over as many callbacks as a pass is split into; the values are only read
    // here.
    HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD count, OPCHANDLE*, VARIANT* values, WORD*,
                         FILETIME*, HRESULT*) override {
        std::lock_guard lock(mutex_);
        // A late value from an earlier pass does not count: with generation_ at 3, a batch holding
        // 2, 3 and 3 adds two.
        for (DWORD k = 0; k < count; ++k)
            if (values[k].vt == VT_I4 && values[k].lVal == generation_) ++seen_;
        if (seen_ >= kTags) {
            // The time is taken in the callback, not when the waiter wakes, so a client that is
            // waited for last is not charged for the waits before it.
            done_ = Clock::now();
            finished_.notify_all();
        }
        return S_OK;
    }
    HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                           HRESULT*) override {
        return S_OK;
    }
    HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override { return S_OK; }
    HRESULT OnCancelComplete(DWORD, OPCHANDLE) override { return S_OK; }

    // Must run before the records get the new value; called later, it would wipe out values
    // already counted.
    void Expect(int32_t generation) {
        std::lock_guard lock(mutex_);
        generation_ = generation;
        seen_ = 0;
    }
    // When all items of the generation had arrived; none after the limit.
    std::optional<Clock::time_point> Wait(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        // The predicate is tested before sleeping, so a pass that was complete before the call
        // returns at once and no notification is missed.
        if (!finished_.wait_for(lock, limit, [&] { return seen_ >= kTags; })) return std::nullopt;
        return done_;
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    // Passes are numbered from 1, so no pass value matches before the first Expect.
    int32_t generation_ = -1;
    int seen_ = 0;
    Clock::time_point done_;
};

struct TBenchClient {
    TComPtr<IUnknown> Server;
    TComPtr<IUnknown> Group;
    TComPtr<IConnectionPoint> Point;
    // Not an owning pointer: the reference taken by Advise keeps the sink alive, so it must not be
    // used after Unadvise.
    TGenerationSink* Sink = nullptr;
    DWORD Cookie = 0;
};

TBenchClient Connect(const CLSID& clsid, const std::vector<std::u16string>& names) {
    TBenchClient client;
    CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, client.Server.OutVoid());
    TComPtr<IOPCServer> server;
    client.Server->QueryInterface(IOPCServer::Iid, server.OutVoid());
    OPCHANDLE handle;
    DWORD revised;
    server->AddGroup(nullptr, TRUE, kRate, 1, nullptr, nullptr, 0, &handle, &revised, IID_IUnknown, client.Group.Out());
    TComPtr<IOPCItemMgt> items;
    client.Group->QueryInterface(IOPCItemMgt::Iid, items.OutVoid());
    std::vector<OPCITEMDEF> defs(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // The item definition wants a non-const pointer; it points into names, which must stay
        // unchanged until AddItems returns.
        defs[i].szItemID = const_cast<char16_t*>(names[i].c_str());
        defs[i].bActive = TRUE;
        defs[i].hClient = OPCHANDLE(i + 1);
    }
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    items->AddItems(DWORD(defs.size()), defs.data(), &results, &errors);
    // Both arrays come from the COM task allocator and belong to the caller.
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
    TComPtr<IConnectionPointContainer> container;
    client.Group->QueryInterface(IConnectionPointContainer::Iid, container.OutVoid());
    container->FindConnectionPoint(IOPCDataCallback::Iid, client.Point.Out());
    client.Sink = new TGenerationSink;
    client.Point->Advise(static_cast<IOPCDataCallback*>(client.Sink), &client.Cookie);
    // Gives up the creator's reference; done before Advise, it would destroy the sink too early.
    client.Sink->Release();
    return client;
}

// Passes over every record while the clients wait for each pass's values.
void RunPasses(benchmark::State& state, qrv::bench::TServedModel& model) {
    qrv::serving::TServing& serving = model.Serving;
    model.Core.Shell.RunModeActive = true;
    std::vector<qrv::_ZaprosFT*>& records = model.Records;
    std::vector<std::u16string> names;
    for (int t = 0; t < kTags; ++t) {
        const std::string digits = std::to_string(t);
        names.push_back(u"N.D.T" + std::u16string(digits.begin(), digits.end()));
    }
    std::vector<TBenchClient> clients;
    for (int c = 0; c < kClients; ++c) clients.push_back(Connect(model.Identity.DAServer().ClassId, names));

    int32_t generation = 0;
    double worstDelivery = 0;
    bool lost = false;
    for (auto _ : state) {
        ++generation;
        // All sinks are armed before any record changes, since a client may be sent a new value as
        // soon as it is written.
        for (auto& client : clients) client.Sink->Expect(generation);
        for (auto* record : records) {
            record->ValueInt32 = generation;
            record->Quality = 192;
        }
        // Filling the records stays outside the measured time.
        const auto start = Clock::now();
        serving.DistributeTagValues(nullptr, records, false);
        const auto passed = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(passed - start).count());
        // Waiting in turn is fine because each sink keeps its own finish time. A client that times
        // out is left out of the maximum and fails the run after the loop.
        for (auto& client : clients) {
            auto done = client.Sink->Wait(std::chrono::milliseconds(2000));
            if (!done) {
                lost = true;
                continue;
            }
            // Measured from the start of the pass, so the pass time is included.
            worstDelivery = std::max(worstDelivery, std::chrono::duration<double, std::milli>(*done - start).count());
        }
    }
    state.counters["delivery_ms"] = worstDelivery;
    // For example, 120 ms at a 50 ms rate gives 2.4 periods.
    state.counters["delivery_periods"] = worstDelivery / kRate;
    if (lost) state.SkipWithError("a client missed a pass's values");
    // Connections are ended and the clients' interfaces released before the OPC DA thread is
    // stopped.
    for (auto& client : clients) client.Point->Unadvise(client.Cookie);
    clients.clear();
    serving.StopOPCDAThread();
}

void BM_DistributionPassWithFiveClients(benchmark::State& state) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The inner scope destroys the model before CoUninitialize runs.
        qrv::bench::TServedModel model;
        if (model.Build(kTags, "int32", {}))
            RunPasses(state, model);
        else
            state.SkipWithError("no model");
    }
    CoUninitialize();
}
// Manual time makes the library use the value from SetIterationTime, which leaves out the wait for
// delivery.
BENCHMARK(BM_DistributionPassWithFiveClients)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(20));

}  // namespace
