// The import of a device file (.sdv) as the node's menu runs it: the file
// read for its kind, its protocol, the placement and children rules, then the
// import itself, into a node under the server of a fresh tree. The device holds one group of
// N tags whose names clash: all of one name, or ten each of N / 10 names
// T1, T2, ... (goal: 10,000 tags in well under a second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFolder.h"
#include "BenchRun.h"
#include "config/ExportFile.h"
#include "config/ObjectTree.h"
#include "config/TreeAccess.h"

namespace qrv::config {
namespace {

// Tag i's name: one name for all, or the names T1..T(count / 10) ten times each.
std::string DeviceFile(int64_t count, bool oneName) {
    std::string text = R"({"node":{"Category":"Device","NameInTree":"D","SubTypeDevice":"MODBUS",)"
                       R"("node":{"Category":"Group","NameInTree":"G")";
    for (int64_t i = 0; i < count; ++i) {
        const std::string name = oneName ? "T" : "T" + std::to_string(i % (count / 10) + 1);
        text += R"(,"node":{"Category":"Teg","NameInTree":")" + name + R"(","Type":"int32"})";
    }
    return text + "}}}";
}

bool ImportAsTheMenuDoes(const std::string& path, ObjectTree& tree, TreeNode* node) {
    const auto same = [](std::string_view text) { return std::string(text); };
    if (ReadExportFileCategory(path) != "Device" || ReadDeviceFileProtocol(path) != "MODBUS") return false;
    if (!ExportFilePlacementRefusal(path, node, same).empty() || !ExportFileChildrenRefusal(path, same).empty())
        return false;
    PastePosition paste;
    return ImportDeviceFile(path, tree, node, paste);
}

void Import(benchmark::State& state, bool oneName) {
    const TBenchFolder folder;
    const std::string path = folder.path + "/many.sdv";
    std::ofstream out(path, std::ios::binary);
    if (folder.path.empty() || !(out << DeviceFile(state.range(0), oneName)).flush()) {
        state.SkipWithError("the device file could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ObjectTree tree;
        TreeNode* server = tree.AddChild(nullptr);
        server->Properties().SetValue("Category", "Main");
        TreeNode* node = tree.AddChild(server);
        node->Properties().SetValue("Category", "Bus");
        state.ResumeTiming();
        if (!ImportAsTheMenuDoes(path, tree, node)) {
            state.SkipWithError("the device file was not imported");
            return;
        }
        state.PauseTiming();
        const TreeNode* group = node->Child(0)->Child(0);
        if (int64_t(group->ChildCount()) != state.range(0) ||
            GetNodeName(group->LastChild()) == GetNodeName(group->Child(0)))
            state.SkipWithError("the tags did not all go in with names of their own");
        state.ResumeTiming();
    }
    state.counters["tags"] = double(state.range(0));
}

void BM_ImportDeviceFileOfTagsOfOneName(benchmark::State& state) { Import(state, true); }
void BM_ImportDeviceFileOfTagsOfATenthAsManyNames(benchmark::State& state) { Import(state, false); }

void Sizes(benchmark::internal::Benchmark* b) { qrvbench::Sizes(b, {1000, 10000}); }

BENCHMARK(BM_ImportDeviceFileOfTagsOfOneName)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDeviceFileOfTagsOfATenthAsManyNames)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrv::config
