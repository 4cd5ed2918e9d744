// An automatic import of 10,000 CSV rows through the wizard's windows,
// offscreen: a utility (a shell script of the program folder) answers the
// file, step 1 and step 2 run out of sight behind the progress panel and
// the device is rebuilt. Reports the rows per second and the longest time
// between two progress texts (the window is not serviced in between).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchRun.h"
#include "config/JsonDocument.h"
#include "config/PropertyList.h"
#include "import/ImportWizard.h"
#include "import/core/ImportTemplate.h"
#include "support/BenchApplication.h"
#include "support/BenchFolder.h"
#include "ImportBenchData.h"

namespace {

using namespace qrv::import;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;

// Puts the utility's settings directly behind the opening brace of the "Template" object. The
// inserted text ends in a comma because the existing keys follow it. The marker has to match the
// writer's output exactly, including the tab after the colon, or the position found is wrong.
std::string UtilityTemplate() {
    std::string text = WriteImportTemplateText("", FieldTemplateValues(), {"Address"});
    const std::string marker = "\"Template\":\t{";
    text.insert(text.find(marker) + marker.size(),
                R"("UseUtil":"true","Util":"fakeutil:IMPORT","DeviceProperty":"Endpoint",)");
    return text;
}

void BM_AutomaticImportThroughTheWindows(benchmark::State& state) {
    // Comes first, because Qt needs its application object before a widget such as mainForm is
    // created.
    BenchApplication();
    const TBenchFolder made;
    if (made.path.empty()) return state.SkipWithError("no folder");
    const std::string& folder = made.path;
    std::filesystem::create_directories(folder + "/SERVEREXPORT");
    std::filesystem::create_directories(folder + "/bin");
    const std::string answer = folder + "/answer.csv";
    WriteTagRows(answer, kRows);
    {
        // The block closes the stream before the script is run: its text is then completely
        // written, and Linux refuses to execute a file that is still open for writing.
        std::ofstream script(folder + "/bin/fakeutil");
        // The utility only copies the prepared file to the place where the import expects the
        // answer, so it adds little to the time measured.
        script << "#!/bin/sh\ncp '" << answer << "' '" << folder << "/SERVEREXPORT/qrvimport.csv'\n";
    }
    // A newly written file is not executable; without this the utility could not be started.
    std::filesystem::permissions(folder + "/bin/fakeutil", std::filesystem::perms::owner_all);
    const qrv::config::JsonPtr description = qrv::config::ParseJson(
        R"({"singletags":{"tag":{"name":"Tag","properties":{"_type_":)" + Def("combo", "float") + R"(,"_access_":)" +
        Def("combo", "ReadOnly") + R"(,"Address":)" + Def("string", "0") + "}}}}");
    const std::vector<std::string> templates{"a=" + UtilityTemplate()};
    TPlainTranslator translator;
    QWidget mainForm;
    double longestGap = 0;
    for (auto _ : state) {
        // Building the tree and the host is kept out of the time. The tree is new in each
        // iteration because the wizard rebuilds the device in it.
        state.PauseTiming();
        qrv::config::ObjectTree tree;
        qrv::config::TreeNode* device = AddDeviceTree(
            tree, {"Category=Device", "NameInTree=D", "TypeDevice=PLUGIN", "SubTypeDevice=P", "NameDevice=T",
                   "PluginProperties={\"P\":{\"properties\":{\"Endpoint\":" + Def("string", "e") + "}}}"});
        TImportContext context;
        TImportWizardHost& host = context.Host;
        host.Translator = &translator;
        host.MainForm = &mainForm;
        host.MainTree = &tree;
        host.CurrentTreeNode = [device] { return device; };
        host.FindPluginDeviceDescription = [&](std::string_view, std::string_view) {
            return static_cast<const cJSON*>(description.get());
        };
        host.ProgramFolder = folder + "/bin";
        host.DataFolder = folder;
        std::string failure;
        // Keeps the message instead of showing a window, which nobody would close; the text is
        // checked after the run.
        host.ShowServerMessage = [&](const std::string& text) { failure = text; };
        Clock::time_point last = Clock::now();
        // Measures the time since the previous progress text. The maximum is kept outside the
        // loop, so it covers all the iterations.
        host.ProgressShown = [&](const std::string&) {
            const Clock::time_point now = Clock::now();
            longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        state.ResumeTiming();
        // Set again just before the start, so that the first gap counts from the wizard's launch
        // and not from the set-up above.
        last = Clock::now();
        RunTagImportWizard(context, "P", "T", &templates, true);
        // The checks are not timed. The timer has to run again before the loop goes on, so the
        // tree and the context, destroyed at the end of the body, fall within the measured time.
        state.PauseTiming();
        if (!failure.empty()) state.SkipWithError(failure.c_str());
        if (tree.TotalCount() != 3 + 1 + 1 + 100 + kRows) state.SkipWithError("wrong tree");
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
    // In milliseconds, unlike the rate above, which the library works out from the measured time.
    // The stretch from the last progress text to the wizard's return is not part of it.
    state.counters["longest_step_ms"] = longestGap;
}
BENCHMARK(BM_AutomaticImportThroughTheWindows)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));

}  // namespace
