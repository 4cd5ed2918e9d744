// A client's synchronous ReadRaw of 100 items of 4,080 values each, from a
// host that serves sorted arrays: the library's cost per value handed out
// (goal: 2 million values per second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "KavroHDAsvr.h"
#include "com/ClassObjects.h"
#include "com/TaskAllocator.h"

using namespace com;

namespace {

constexpr CLSID kClass{0x3C0FFEE5, 0x11AA, 0x4B2C, {0x8D, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};
constexpr int kItems = 100;
constexpr int kValues = 4080;
// A FILETIME counts units of 100 ns, so ten million of them make a second.
constexpr uint64_t kStep = 10'000'000;  // one value a second
constexpr uint64_t kFirst = 133'000'000'000'000'000ULL;

uint64_t Ticks(const FILETIME& t) { return win::FileTimeToUInt64(t); }

// Every item has the same stamps; the value of a stamp is its index.
class TArrayHost : public CDaDEZCallback {
public:
    TArrayHost() {
        for (int i = 0; i < kValues; ++i) stamps_.push_back(kFirst + uint64_t(i) * kStep);
    }
    // Both bounds use lower_bound, so the range holds its start and leaves out its end. A null
    // `out` asks for the count alone, and a maxCount of 0 or less means no limit. From kFirst to
    // kFirst + 10 * kStep there are 10 stamps, or 4 with a maxCount of 4.
    int GetTimeStamps(HDAItemHandle, FILETIME* start, FILETIME* end, int maxCount, FILETIME* out,
                      DWORD*) override {
        if (!start || !end) return 0;
        auto from = std::lower_bound(stamps_.begin(), stamps_.end(), Ticks(*start));
        auto to = std::lower_bound(stamps_.begin(), stamps_.end(), Ticks(*end));
        size_t n = size_t(to - from);
        if (maxCount > 0) n = std::min(n, size_t(maxCount));
        if (out)
            for (size_t i = 0; i < n; ++i) out[i] = win::UInt64ToFileTime(from[i]);
        return int(n);
    }
    // Only an exact stamp has a value: kFirst + 5 * kStep reads 5.0, while a time between two
    // stamps returns OPC_S_NODATA and leaves value and quality untouched. Each call is a binary
    // search of about 12 steps, which is part of the measured cost per value.
    HRESULT ReadAt(HDAItemHandle, FILETIME time, VARIANT* value, DWORD* quality, DWORD) override {
        auto at = std::lower_bound(stamps_.begin(), stamps_.end(), Ticks(time));
        if (at == stamps_.end() || *at != Ticks(time)) return OPC_S_NODATA;
        value->vt = VT_R8;
        value->dblVal = double(at - stamps_.begin());
        *quality = 192;
        return S_OK;
    }

private:
    std::vector<uint64_t> stamps_;
};

OPCHDA_TIME At(uint64_t ticks) {
    OPCHDA_TIME time;
    time.ftTime = win::UInt64ToFileTime(ticks);
    return time;
}

void BM_SyncReadRaw(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the number
    // of iterations; the host is built and the server initialised just once.
    static TArrayHost host;
    static const int started = InitWtHDAsvr(kClass, 1000);
    (void)started;
    SetHDAServerCallback(&host);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    TComPtr<IOPCHDA_Server> server;
    if (CoCreateInstance(kClass, nullptr, CLSCTX_LOCAL_SERVER, IOPCHDA_Server::Iid, server.OutVoid()) != S_OK) {
        state.SkipWithError("no server object");
        return;
    }
    TComPtr<IOPCHDA_SyncRead> read;
    server->QueryInterface(IOPCHDA_SyncRead::Iid, read.OutVoid());
    std::vector<std::u16string> names;
    std::vector<LPWSTR> ids;
    std::vector<OPCHANDLE> clients;
    for (int i = 0; i < kItems; ++i) {
        // Item 37 becomes "Plant.Unit3.T37". The names are plain ASCII, so widening them byte by
        // byte below gives correct UTF-16.
        std::string name = "Plant.Unit" + std::to_string(i / 10) + ".T" + std::to_string(i);
        DefineHDAItem(name.c_str());
        names.emplace_back(name.begin(), name.end());
        clients.push_back(OPCHANDLE(i + 1));
    }
    // Pointers are taken only when `names` is complete. Growing the vector moves its strings, and
    // a short string keeps its characters inside itself, so earlier pointers could dangle.
    for (auto& n : names) ids.push_back(n.data());
    OPCHANDLE* handles = nullptr;
    HRESULT* errors = nullptr;
    server->GetItemHandles(kItems, ids.data(), clients.data(), &handles, &errors);
    // The arrays that come back belong to the caller, so the handles are copied before the task
    // memory is freed.
    std::vector<OPCHANDLE> serverHandles(handles, handles + kItems);
    CoTaskMemFree(handles);
    CoTaskMemFree(errors);

    int64_t values = 0;
    for (auto _ : state) {
        // The end lies one step past the last stamp. As the host leaves the end out, each item
        // yields all 4,080 values, and one read hands out 408,000.
        OPCHDA_TIME start = At(kFirst), end = At(kFirst + uint64_t(kValues) * kStep);
        OPCHDA_ITEM* items = nullptr;
        HRESULT result = read->ReadRaw(&start, &end, 0, FALSE, kItems, serverHandles.data(), &items, &errors);
        if (result != S_OK) {
            state.SkipWithError("the read failed");
            break;
        }
        for (int i = 0; i < kItems; ++i) {
            values += items[i].dwCount;
            // Each item carries three arrays of its own, which have to go before the item array
            // that points to them. The values are plain doubles, so the VARIANTs hold nothing to
            // clear.
            CoTaskMemFree(items[i].pftTimeStamps);
            CoTaskMemFree(items[i].pdwQualities);
            CoTaskMemFree(items[i].pvDataValues);
        }
        CoTaskMemFree(items);
        CoTaskMemFree(errors);
    }
    state.SetItemsProcessed(values);
    state.counters["values_per_second"] = benchmark::Counter(double(values), benchmark::Counter::kIsRate);
    // The client's references go first, then the servers, and the callback is withdrawn last, so
    // that it stays set while a server object may still call it.
    read.Reset();
    server.Reset();
    RemoveAllHDAServers();
    SetHDAServerCallback(nullptr);
}
// Real time, since CPU time of the calling thread would miss work done for the read on other
// threads.
BENCHMARK(BM_SyncReadRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
