// Time and memory to make the script states of 10,000 tags. Per state:
// engine_bytes, what the state's allocator holds of the C heap for the
// engine (engine_used of it in use by the engine's own count); heap_bytes,
// the rest of the process heap's growth (the C++ side of the state and the
// heap's own overhead); total_bytes, the whole growth of the process heap.
// The module search environment is set as program start sets it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "BenchRun.h"
#include "core/CoreContext.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"

namespace {

constexpr int kTagStates = 10000;

double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

void BM_CreateTagStates(benchmark::State& state) {
    qrv::TCoreContext core;
    core.Shell.DataFolder = "/var/lib/Kavro/Plurex SDK Tandil Server";
    core.Shell.ProgramFolder = "/opt/qrv";
    qrv::TScriptContext context(core);
    context.SetModuleSearchEnvironment();
    std::vector<lua_State*> states(kTagStates);
    double engineUsed = 0;
    double engineBytes = 0;
    double totalBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double heapBefore = HeapInUse();
        state.ResumeTiming();
        for (lua_State*& L : states) L = qrv::CreateLuaState(context);
        state.PauseTiming();
        totalBytes = (HeapInUse() - heapBefore) / kTagStates;
        engineUsed = 0;
        engineBytes = 0;
        for (lua_State* L : states) {
            engineUsed += lua_gc(L, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(L, LUA_GCCOUNTB, 0);
            engineBytes += double(qrv::StateData(L).Allocator.ReservedBytes());
        }
        engineUsed /= kTagStates;
        engineBytes /= kTagStates;
        for (lua_State* L : states) qrv::CloseLuaState(L);
        state.ResumeTiming();
    }
    state.counters["engine_used_per_state"] = engineUsed;
    state.counters["engine_bytes_per_state"] = engineBytes;
    state.counters["heap_bytes_per_state"] = totalBytes - engineBytes;
    state.counters["total_bytes_per_state"] = totalBytes;
    state.counters["states"] = kTagStates;
}

BENCHMARK(BM_CreateTagStates)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));

}  // namespace
