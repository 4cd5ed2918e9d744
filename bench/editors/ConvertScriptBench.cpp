// ConvertByScript per value, as the import calls it for every cell a
// template converts by script: a fresh state with the full script
// environment, the script loaded and run, ConvertContent called once. And
// the time until scripts that would run for ever are stopped by the
// budget: one that catches the budget's error in a loop, one endless
// search, and one endless library call, which only the deadline ends.
#include <benchmark/benchmark.h>

#include <string>

#include "config/ScriptTextCodec.h"
#include "core/CoreContext.h"
#include "editors/core/ConvertScriptRunner.h"
#include "scripting/ScriptContext.h"

namespace {

// The script context of an installed server, with the built conversion
// worker.
struct TBenchContext {
    TBenchContext() {
        core.Shell.DataFolder = "/var/lib/Kavro/Plurex SDK Tandil Server";
        core.Shell.ProgramFolder = "/opt/qrv";
        context.SetModuleSearchEnvironment();
        context.ConvertWorker.SetCommand({QRV_CONVERT_WORKER, core.Shell.DataFolder, core.Shell.ProgramFolder});
    }
    qrv::TCoreContext core;
    qrv::TScriptContext context{core};
};

void BM_RunConvertScript(benchmark::State& state) {
    TBenchContext bench;
    qrv::TScriptContext& context = bench.context;
    const std::string script = qrv::config::EncodeScriptText(
        "-- convert the field of CSV File \r\n"
        "function ConvertContent(Content) \r\n"
        "  local name = string.gsub(Content, '%s', '_')\r\n"
        "  return false, 'Line1.' .. name \r\n"
        "end \r\n");
    for (auto _ : state) {
        std::string content = "Tank Level 1";
        benchmark::DoNotOptimize(qrv::editors::ConvertByScript(context, script, content).Result);
    }
}
BENCHMARK(BM_RunConvertScript)->Unit(benchmark::kMicrosecond);

void BM_ConvertScriptPastItsBudget(benchmark::State& state) {
    TBenchContext bench;
    qrv::TScriptContext& context = bench.context;
    const char* const bodies[] = {
        "while true do pcall(function() while true do end end) end",
        "return false, tostring(Content:rep(10):find('(.-)(.-)(.-)(.-)(.-)(.-)(.-)(.-)x'))",
        "for row in sqlite3.open_memory():nrows('WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
        "SELECT x + 1 FROM n) SELECT count(*) FROM n') do end",
    };
    const std::string script = qrv::config::EncodeScriptText(std::string("function ConvertContent(Content) ") +
                                                             bodies[state.range(0)] + " end");
    state.SetLabel(bodies[state.range(0)]);
    for (auto _ : state) {
        std::string content = "Tank Level 1";
        if (qrv::editors::ConvertByScript(context, script, content).Result != 1) state.SkipWithError("not stopped");
    }
}
BENCHMARK(BM_ConvertScriptPastItsBudget)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
