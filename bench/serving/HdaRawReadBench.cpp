// A client's synchronous raw reads of 1,000 historized tags of 4,080
// records each through the server's HDA side, while eight threads add
// records as node threads do (each a newer record to each of its 125 tags
// every 10 ms, 100,000 records a second in all): values handed out per
// second (goal: 1 million) and the longest time an adding thread waited
// for the history lock, which bounds the longest hold by a reader (goal:
// no more than 5 ms).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "KavroHDAsvr.h"
#include "ServedModel.h"
#include "com/ClassObjects.h"
#include "com/TaskAllocator.h"
#include "serving/hda/HDAServing.h"

namespace {

using namespace com;
using Clock = std::chrono::steady_clock;

constexpr int kTags = 1000;
constexpr int kRecords = 4080;
constexpr int kWriters = 8;
constexpr int kItemsPerRead = 100;
constexpr auto kCycle = std::chrono::milliseconds(10);
constexpr uint64_t kStep = 10'000'000;  // a record a second
constexpr uint64_t kFirst = 133'000'000'000'000'000ULL;

// A record of the value at the time, as a node thread adds it.
void Add(qrv::_ZaprosFT& record, uint64_t time, double value) {
    {
        win::CriticalSectionLock lock(record.Lock);
        record.ValueDouble = value;
        record.Quality = 192;
        record.TimeStamp = win::UInt64ToFileTime(time);
    }
    qrv::AddHDARecord(record);
}

// Threads that each add, once a cycle, one newer record to every tag of
// their share; the longest AddHDARecord they saw.
class TWriters {
public:
    explicit TWriters(std::vector<qrv::_ZaprosFT*>& records) {
        for (int w = 0; w < kWriters; ++w)
            threads_.emplace_back([this, &records, w] {
                for (uint64_t round = kRecords; !stop_; ++round) {
                    const auto cycle = Clock::now();
                    for (size_t t = size_t(w); t < records.size() && !stop_; t += kWriters) {
                        const auto began = Clock::now();
                        Add(*records[t], kFirst + round * kStep, double(round));
                        Note((Clock::now() - began).count());
                    }
                    std::this_thread::sleep_until(cycle + kCycle);
                }
            });
    }
    ~TWriters() {
        stop_ = true;
        for (auto& thread : threads_) thread.join();
    }
    double LongestMs() const { return double(longest_.load()) / 1e6; }

private:
    void Note(int64_t took) {
        int64_t seen = longest_.load();
        while (took > seen && !longest_.compare_exchange_weak(seen, took)) {
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<int64_t> longest_{0};
    std::vector<std::thread> threads_;
};

OPCHDA_TIME At(uint64_t ticks) {
    OPCHDA_TIME time;
    time.ftTime = win::UInt64ToFileTime(ticks);
    return time;
}

void BM_HdaRawRead(benchmark::State& state) {
    qrv::bench::TServedModel model;
    const bool built = model.Build(kTags, "double", {}, [](int) {
        return std::vector<std::string>{"IsHDA=true", "HDACountRecords=" + std::to_string(kRecords)};
    });
    if (!built) return state.SkipWithError("no model");
    for (qrv::_ZaprosFT* record : model.Records)
        for (int i = 0; i < kRecords; ++i) Add(*record, kFirst + uint64_t(i) * kStep, double(i));
    qrv::serving::THDAServing hda(model.Runtime, model.Identity);
    const CLSID classId = model.Identity.HDAServer().ClassId;
    std::thread([&] { InitWtHDAsvr(classId, 1000); }).join();
    hda.StartHDAServer();

    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    TComPtr<IOPCHDA_Server> server;
    if (CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER, IOPCHDA_Server::Iid, server.OutVoid()) != S_OK)
        return state.SkipWithError("no server object");
    TComPtr<IOPCHDA_SyncRead> read;
    server->QueryInterface(IOPCHDA_SyncRead::Iid, read.OutVoid());
    std::vector<std::u16string> names;
    std::vector<LPWSTR> ids;
    std::vector<OPCHANDLE> clients;
    for (int t = 0; t < kTags; ++t) {
        const std::string number = std::to_string(t);
        names.push_back(u"N.D.T" + std::u16string(number.begin(), number.end()));
    }
    for (int t = 0; t < kTags; ++t) {
        ids.push_back(names[size_t(t)].data());
        clients.push_back(OPCHANDLE(t + 1));
    }
    OPCHANDLE* handles = nullptr;
    HRESULT* errors = nullptr;
    if (server->GetItemHandles(kTags, ids.data(), clients.data(), &handles, &errors) != S_OK)
        return state.SkipWithError("no item handles");
    std::vector<OPCHANDLE> items(handles, handles + kTags);
    CoTaskMemFree(handles);
    CoTaskMemFree(errors);

    TWriters writers(model.Records);
    uint64_t values = 0;
    for (auto _ : state) {
        for (int first = 0; first < kTags; first += kItemsPerRead) {
            OPCHDA_TIME start = At(kFirst), end = At(kFirst + 1000ULL * kRecords * kStep);
            OPCHDA_ITEM* results = nullptr;
            read->ReadRaw(&start, &end, 0, FALSE, kItemsPerRead, items.data() + first, &results, &errors);
            for (int i = 0; i < kItemsPerRead; ++i) {
                values += results[i].dwCount;
                for (DWORD k = 0; k < results[i].dwCount; ++k) VariantClear(&results[i].pvDataValues[k]);
                CoTaskMemFree(results[i].pftTimeStamps);
                CoTaskMemFree(results[i].pdwQualities);
                CoTaskMemFree(results[i].pvDataValues);
            }
            CoTaskMemFree(results);
            CoTaskMemFree(errors);
        }
    }
    state.counters["values_per_second"] = benchmark::Counter(double(values), benchmark::Counter::kIsRate);
    state.counters["values_per_read"] = double(values) / double(state.iterations());
    state.counters["longest_lock_wait_ms"] = writers.LongestMs();
    read.Reset();
    server.Reset();
    CoUninitialize();
}
BENCHMARK(BM_HdaRawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(qrvbench::Iterations(3));

}  // namespace
