// A full walk of our DA server's address space, 50,000 items in 500
// groups (5 nodes of 100 devices of 100 tags): every branch entered,
// every leaf's item ID asked, and each group's items validated in one
// batch, in process and through the COM transport to the same server in
// another process (com_test_host). Goal: the transport within three times
// the time in process.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "BenchRun.h"
#include "ComTestServer.h"
#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "com/OpcDa.h"
#include "com/TaskAllocator.h"
#include "win/Process.h"
#include "win/Registry.h"

using namespace com;

namespace {

// Both runs use this one text, the in-process server as an argument and the host through its model
// file, so the two times compare equal address spaces.
const std::vector<std::string> kModel{"dagrid 5 100 100"};

// Collects the names at the current browse position as copies of its own. A failed browse, or one
// that yields no enumerator, gives an empty list.
std::vector<std::u16string> Names(IOPCBrowseServerAddressSpace* browse, OPCBROWSETYPE type) {
    std::vector<std::u16string> names;
    TComPtr<IEnumString> e;
    if (FAILED(browse->BrowseOPCItemIDs(type, u"", VT_EMPTY, 0, e.Out())) || !e) return names;
    for (;;) {
        LPOLESTR texts[256];
        ULONG fetched = 0;
        // The last batch can be a partial one that comes with S_FALSE, so its strings are taken
        // before the result is tested. With 100 tags the first call fetches 100 and ends the loop;
        // with exactly 256 a second call has to report the end.
        const HRESULT hr = e->Next(256, texts, &fetched);
        for (ULONG i = 0; i < fetched; ++i) {
            names.emplace_back(texts[i]);
            // The enumerator allocates each string for the caller, who has to free it once it is
            // copied.
            CoTaskMemFree(texts[i]);
        }
        if (hr != S_OK) break;
    }
    return names;
}

// Returns the number of items validated.
size_t Walk(IOPCBrowseServerAddressSpace* browse, IOPCItemMgt* items) {
    // Goes depth first, with the server's browse position as its cursor. Each step down is paired
    // with a step up, so a call leaves the position where it found it. The branch names are
    // gathered before the first move, so no enumeration is open while the position changes.
    size_t count = 0;
    for (const auto& branch : Names(browse, OPC_BRANCH)) {
        browse->ChangeBrowsePosition(OPC_BROWSE_DOWN, branch.c_str());
        count += Walk(browse, items);
        browse->ChangeBrowsePosition(OPC_BROWSE_UP, u"");
    }
    const auto leaves = Names(browse, OPC_LEAF);
    if (leaves.empty()) return count;
    std::vector<LPWSTR> ids;
    // The elements start zeroed, so the fields that are not filled in below reach the server as
    // null or zero.
    std::vector<OPCITEMDEF> defs(leaves.size());
    for (size_t i = 0; i < leaves.size(); ++i) {
        LPWSTR id = nullptr;
        browse->GetItemID(const_cast<LPWSTR>(leaves[i].c_str()), &id);
        ids.push_back(id);
        // The definition only borrows the string. The ids list keeps the pointer, which must stay
        // valid until ValidateItems has returned and is freed at the end.
        defs[i].szItemID = id;
    }
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    // S_FALSE also passes this test, as the call returns it when some items are refused, so the
    // count goes by each item's own error code.
    if (SUCCEEDED(items->ValidateItems(DWORD(defs.size()), defs.data(), FALSE, &results, &errors))) {
        for (size_t i = 0; i < defs.size(); ++i) count += SUCCEEDED(errors[i]) ? 1 : 0;
        // Each result may carry a blob of its own, which has to be freed while the array that
        // points to it still exists.
        for (size_t i = 0; i < defs.size(); ++i) CoTaskMemFree(results[i].pBlob);
        CoTaskMemFree(results);
        CoTaskMemFree(errors);
    }
    for (LPWSTR id : ids) CoTaskMemFree(id);
    return count;
}

// Runs the same walk whatever the context, which alone decides where the server may run. The class
// must be registered by now; otherwise the benchmark is skipped with an error.
void WalkServer(benchmark::State& state, DWORD context) {
    const auto text = win::TKeyStore::ClassesRoot().GetValue("Kavro.PlurexSDKTandilServer.DA\\CLSID", "");
    const auto clsid = text ? GuidFromText(*text) : std::nullopt;
    if (!clsid) return state.SkipWithError("no DA class");
    MULTI_QI result[2];
    result[0].pIID = &IOPCServer::Iid;
    result[1].pIID = &IOPCBrowseServerAddressSpace::Iid;
    if (FAILED(CoCreateInstanceEx(*clsid, nullptr, context, nullptr, 2, result))) return state.SkipWithError("no server");
    // Attach takes over the reference that the creation call returned, without adding another.
    TComPtr<IOPCServer> server = TComPtr<IOPCServer>::Attach(static_cast<IOPCServer*>(result[0].pItf));
    auto browse =
        TComPtr<IOPCBrowseServerAddressSpace>::Attach(static_cast<IOPCBrowseServerAddressSpace*>(result[1].pItf));
    OPCHANDLE group = 0;
    DWORD rate = 0;
    TComPtr<IOPCItemMgt> items;
    server->AddGroup(u"walk", FALSE, 1000, 1, nullptr, nullptr, 0, &group, &rate, IOPCItemMgt::Iid,
                     reinterpret_cast<IUnknown**>(items.Out()));
    size_t count = 0;
    for (auto _ : state) {
        // Starts each pass at the root, wherever the browse position stood before.
        browse->ChangeBrowsePosition(OPC_BROWSE_TO, u"");
        count = Walk(browse.Get(), items.Get());
    }
    state.counters["items"] = double(count);
    // Lets go of the group's interface before the group itself is removed.
    items.Reset();
    server->RemoveGroup(group, TRUE);
}

// Sets up the process before a server is touched: PROGRAMDATA leads to a temporary folder named
// after the process ID, so parallel runs do not share files, and COM is initialised for the
// calling thread.
struct TFixture {
    TFixture() {
        folder = (std::filesystem::temp_directory_path() / ("qrvbench." + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        setenv("PROGRAMDATA", folder.c_str(), 1);
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    }
    ~TFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

// Built on the first call and kept until the process ends, so both benchmarks share one folder and
// it is removed only at exit.
TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void BM_WalkInProcess(benchmark::State& state) {
    Fixture();
    TComTestServer server;
    if (!server.Start(Fixture().folder, kModel)) return state.SkipWithError("model");
    WalkServer(state, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER);
}

void BM_WalkThroughTheTransport(benchmark::State& state) {
    const std::string dir = Fixture().folder + "/host";
    std::filesystem::create_directories(dir);
    { std::ofstream(dir + "/model.txt") << kModel[0] << "\n"; }
    win::TProcess host;
    host.Start({COM_TEST_HOST, {COM_TEST_HOST, dir, dir + "/model.txt"}, "", {}});
    // Waits for the host's ready file for up to 6,000 * 10 ms = 60 s. If it never appears the loop
    // simply ends, and the checks in WalkServer decide what is reported.
    for (int i = 0; i < 6000 && !std::filesystem::exists(dir + "/ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    WalkServer(state, CLSCTX_LOCAL_SERVER);
    // WalkServer has released its interfaces by the time it returns, so the host is asked to end
    // only after its client is done.
    host.Signal(SIGTERM);
    host.Wait(20000);
}

}  // namespace

// The host first: the library of the in-process run stays registered
// until the process ends.
BENCHMARK(BM_WalkThroughTheTransport)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));
BENCHMARK(BM_WalkInProcess)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));
