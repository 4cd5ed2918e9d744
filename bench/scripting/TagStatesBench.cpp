// Time and memory to make the script states of 10,000 tags: the engine's
// own count of each state's memory, and the growth of the process heap.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "core/CoreContext.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ScriptContext.h"

namespace {

constexpr int kTagStates = 10000;

void BM_CreateTagStates(benchmark::State& state) {
    qrv::TCoreContext core;
    core.Shell.DataFolder = "/var/lib/Kavro/Plurex SDK Tandil Server";
    core.Shell.ProgramFolder = "/opt/qrv";
    qrv::TScriptContext context(core);
    std::vector<lua_State*> states(kTagStates);
    double engineBytes = 0;
    double heapBytes = 0;
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        for (lua_State*& L : states) L = qrv::CreateLuaState(context);
        state.PauseTiming();
        heapBytes = double(mallinfo2().uordblks - heapBefore) / kTagStates;
        engineBytes = 0;
        for (lua_State* L : states) engineBytes += lua_gc(L, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(L, LUA_GCCOUNTB, 0);
        engineBytes /= kTagStates;
        for (lua_State* L : states) qrv::CloseLuaState(L);
        state.ResumeTiming();
    }
    state.counters["engine_bytes_per_state"] = engineBytes;
    state.counters["heap_bytes_per_state"] = heapBytes;
    state.counters["states"] = kTagStates;
}

BENCHMARK(BM_CreateTagStates)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
