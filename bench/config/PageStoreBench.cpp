// The store of a plug-in tag's page with 100 protocol properties over an
// untouched grid: what the main window runs on its GUI thread every 200 ms
// while the page is shown (goal: well under 2 ms). The set is parsed and
// every field read back; nothing is written.
#include <benchmark/benchmark.h>

#include <string>

#include "config/ConfigContext.h"
#include "config/pages/PropertyPages.h"
#include "server/config/FakeHooks.h"
#include "server/config/FieldTestSupport.h"
#include "server/config/pages/FakePageHost.h"

namespace {

using namespace qrv::config;

constexpr int kProperties = 100;

std::string Definition(int index) {
    static const char* const kTypes[] = {"int32", "double", "bool", "combo", "string", "combodata"};
    const std::string type = kTypes[index % 6];
    const std::string inival = type == "combo" || type == "combodata" ? "b" : "1";
    const std::string maxval = type == "combodata" ? "$$#,$$#" : "1000";
    return "\"P" + std::to_string(index) + "\": {\"type\": \"" + type + "\", \"inival\": \"" +
           inival + "\", \"minval\": \"0\", \"maxval\": \"" + maxval +
           "\", \"comboval\": \"a,b\", \"description\": \"Property " + std::to_string(index) +
           "\", \"visible\": \"true\", \"visibleintable\": \"false\"}";
}

TPropertyList PluginTag() {
    std::string set = "{\"tag\": {\"name\": \"tag\", \"properties\": {";
    for (int i = 0; i < kProperties; ++i) set += (i ? ", " : "") + Definition(i);
    set += "}}}";
    return TPropertyList({"Category=Teg", "NameInTree=T", "Type=int32", "Access=ReadWrite",
                          "Enabled=true", "IsHDA=true", "HDACountRecords=500",
                          "PluginProperties=" + set});
}

void BM_StorePluginTagPage(benchmark::State& state) {
    testing::IdentityTranslator translator;
    testing::RecordingWindow window;
    ConfigContext config{translator, window};
    testing::FakePageHost host;
    host.iec104 = true;
    host.mqtt = true;
    TPageContext context{config, host};
    TPropertyGridGlobals globals{6, 0};
    FieldSet grid{globals, translator};
    TPropertyList tag = PluginTag();
    ShowObjectProperties(context, tag, grid);
    StoreObjectProperties(context, tag, grid);
    const TPropertyList stored = tag;
    for (auto _ : state) {
        StoreObjectProperties(context, tag, grid);
        benchmark::DoNotOptimize(tag);
    }
    if (!(tag == stored)) state.SkipWithError("a store over the untouched page changed the list");
    state.counters["fields"] = double(grid.Fields.size());
}
BENCHMARK(BM_StorePluginTagPage)->Unit(benchmark::kMicrosecond);

}  // namespace
