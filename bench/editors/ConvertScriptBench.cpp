// RunConvertScript per value, as the import calls it for every cell a
// template converts by script: a fresh state with the full script
// environment, the script loaded and run, ConvertContent called once.
#include <benchmark/benchmark.h>

#include <string>

#include "config/ScriptTextCodec.h"
#include "core/CoreContext.h"
#include "editors/core/ConvertScriptRunner.h"
#include "scripting/ScriptContext.h"

namespace {

void BM_RunConvertScript(benchmark::State& state) {
    qrv::TCoreContext core;
    core.Shell.DataFolder = "/var/lib/Kavro/Plurex SDK Tandil Server";
    core.Shell.ProgramFolder = "/opt/qrv";
    qrv::TScriptContext context(core);
    context.SetModuleSearchEnvironment();
    const std::string script = qrv::config::EncodeScriptText(
        "-- convert the field of CSV File \r\n"
        "function ConvertContent(Content) \r\n"
        "  local name = string.gsub(Content, '%s', '_')\r\n"
        "  return false, 'Line1.' .. name \r\n"
        "end \r\n");
    for (auto _ : state) {
        std::string content = "Tank Level 1";
        benchmark::DoNotOptimize(qrv::editors::RunConvertScript(context, script, content));
    }
}
BENCHMARK(BM_RunConvertScript)->Unit(benchmark::kMicrosecond);

}  // namespace
