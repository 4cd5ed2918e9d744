// The import of 10,000 CSV rows from the file to the object tree: reading,
// the check list, moving them converted to the tag list, placing them in
// the staging tree and transferring the device. Once without scripts and
// once with the tag names converted by a script (its share of the time is
// reported as script_share).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchRun.h"
#include "config/JsonDocument.h"
#include "config/PropertyList.h"
#include "config/ScriptTextCodec.h"
#include "core/CoreContext.h"
#include "editors/core/ConvertScriptRunner.h"
#include "import/core/ImportTemplate.h"
#include "import/core/RowConversion.h"
#include "import/core/StagingTree.h"
#include "scripting/ScriptContext.h"
#include "support/BenchFolder.h"
#include "ImportBenchData.h"

namespace {

using namespace qrv::import;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;

// Holds what stays the same over all iterations: the CSV file and the device description. The
// placement gets a bare pointer into the description, so the fixture has to outlive the import.
struct TFixture {
    TFixture() {
        csv = folder.path + "/tags.csv";
        WriteTagRows(csv, kRows);
        description = qrv::config::ParseJson(R"({"singletags":{"tag":{"name":"Tag","properties":{"_type_":)" +
                                              Def("combo", "float") + R"(,"_access_":)" + Def("combo", "ReadOnly") +
                                              R"(,"_comment_":)" + Def("string", "") + R"(,"Address":)" +
                                              Def("string", "0") + "}}}}");
    }
    TBenchFolder folder;
    std::string csv;
    qrv::config::JsonPtr description;
};

// The values are written out as template text and read back, so the rules take the same way as
// those of a stored template. The script turns "Line1{s}Pumps.G0.Tag5" into "Line1{s}Pumps.G0.T5";
// the names stay distinct, so both variants must produce the same number of nodes.
TImportRuleList Rules(bool scripted) {
    qrv::config::TPropertyList values = FieldTemplateValues();
    if (scripted) {
        values.SetValue("IDENT_IsScript", "True");
        values.SetValue("IDENT_Script", qrv::config::EncodeScriptText("--IDENT \r\n"
                                                                      "function ConvertContent(Content) \r\n"
                                                                      "  return false, string.gsub(Content, 'Tag', 'T') \r\n"
                                                                      "end \r\n"));
    }
    return ReadImportRuleList(WriteImportTemplateText("", values, {"Address"}));
}

void RunImport(benchmark::State& state, bool scripted) {
    TFixture fixture;
    if (fixture.folder.path.empty()) return state.SkipWithError("no folder");
    qrv::TCoreContext core;
    // Both folders are set before the script context is built on this core and before its module
    // search environment is set up.
    core.Shell.DataFolder = fixture.folder.path;
    core.Shell.ProgramFolder = fixture.folder.path;
    qrv::TScriptContext scripts(core);
    scripts.SetModuleSearchEnvironment();
    scripts.ConvertWorker.SetCommand({QRV_CONVERT_WORKER, fixture.folder.path, fixture.folder.path});
    double scriptSeconds = 0, totalSeconds = 0;
    for (auto _ : state) {
        // Starts before the rules are read, so each iteration includes parsing the template.
        const auto start = Clock::now();
        TImportRuleList rules = Rules(scripted);
        TImportRows csv;
        if (!ReadImportCsv(fixture.csv, ";", rules, csv, {})) state.SkipWithError("the CSV file did not read");
        // Wraps each script call to add up its time. The script changes `content` in place, and
        // its result goes back to the converter unchanged. These calls lie within the time taken
        // for the whole import, so the share stays between 0 and 1.
        TRowConverter converter(rules, [&](std::string_view script, std::string& content) {
            const auto from = Clock::now();
            const int result = qrv::editors::ConvertByScript(scripts, script, content).Result;
            scriptSeconds += std::chrono::duration<double>(Clock::now() - from).count();
            return result;
        });
        // An empty answer means no row has an error. The selection below then takes in all the
        // rows, which is why exactly kRows have to arrive in the tag list.
        if (!CheckCsvRows(csv, converter, {}).empty()) state.SkipWithError("rows in error");
        SelectRowsWithoutErrors(csv, converter);
        TImportRows tags;
        MoveRowsConverted(csv, tags, converter, std::nullopt, {});
        if (tags.size() != size_t(kRows)) state.SkipWithError("rows not moved");

        // A new tree for each iteration, since the transfer changes it; rows left from an earlier
        // round would spoil the count at the end.
        qrv::config::ObjectTree tree;
        qrv::config::TreeNode* device = AddDeviceTree(
            tree, {"Category=Device", "NameInTree=D", "TypeDevice=PLUGIN", "SubTypeDevice=P", "NameDevice=T"});
        qrv::config::ObjectTree staging;
        TPlacementContext context;
        // The context only points to the staging tree and the device's properties, so both have to
        // stay alive and in place until the rows are placed.
        context.Tree = &staging;
        context.ProtocolName = "P";
        context.DeviceName = "T";
        context.Device = &device->Properties();
        context.TemplateFields = {"Address"};
        context.Policy = TPlacementPolicy::StepTwo();
        context.FindPluginDeviceDescription = [&](std::string_view, std::string_view) {
            return static_cast<const cJSON*>(fixture.description.get());
        };
        // The order matters: the device is copied to the staging tree, the rows are placed under
        // the copy, and only the filled copy is transferred to the real tree.
        qrv::config::TreeNode* copy = BuildStagingTree(staging, device);
        ImportAllTagRows(context, copy, tags);
        qrv::config::TreeNode* rebuilt = TransferStagingDevice(tree, device, copy, {});
        // The 10,000 rows fall into groups G0 to G99, as the group is i / 100. With the five nodes
        // above them that makes 5 + 100 + 10,000 = 10,105; a lost or doubled row changes the sum.
        if (!rebuilt || tree.TotalCount() != 3 + 1 + 1 + 100 + kRows) state.SkipWithError("wrong tree");
        totalSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["rows_per_second"] = benchmark::Counter(double(kRows) * double(state.iterations()),
                                                           benchmark::Counter::kIsRate);
    // Reported for the scripted run only; the check on the total avoids a division by zero.
    if (scripted && totalSeconds > 0) state.counters["script_share"] = scriptSeconds / totalSeconds;
}

void BM_ImportWithoutScripts(benchmark::State& state) { RunImport(state, false); }
void BM_ImportWithOneScriptedColumn(benchmark::State& state) { RunImport(state, true); }
BENCHMARK(BM_ImportWithoutScripts)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));
BENCHMARK(BM_ImportWithOneScriptedColumn)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(2));

}  // namespace
