// What every edit of a large protocol costs on the tool's GUI thread: the
// undo snapshot and the rebuilding of the tree from one (goal: under 50 ms
// each at 8,000 tags), and saving the package (goal: under 1 s); and what
// the undo ring holds after 256 edits of it (goal: under 200 MB). With two
// extra properties a tag, 8,000 tags keep the package's Properties entry
// within the entry limit, which a save enforces.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "package/TreeSnapshot.h"
#include "model/NewProtocolTree.h"
#include "model/NodeKinds.h"
#include "package/ProtocolPackage.h"
#include "tree/ProtocolNodeFactories.h"

namespace {

using namespace qrv::drivercraft;

constexpr int kGroups = 80;
constexpr int kTagsPerGroup = 100;

const char* const kTagProperties =
    R"({"properties":{"Address":{"type":"uint32","inival":"0","minval":"0","maxval":"65535",)"
    R"("comboval":"0","description":"Адрес","visible":"true","_visr_":"false","_visar_":"true"},)"
    R"("Region":{"type":"combo","inival":"COILS","minval":"0","maxval":"0",)"
    R"("comboval":"COILS,HOLDING_REGISTERS","description":"Регион","visible":"true","_visr_":"true","_visar_":"false"}}})";

// A new protocol whose device holds 80 groups of 100 tags, each with its
// identifier, history settings and two extra properties.
void FillLargeProtocol(ProtocolDocument& document) {
    BuildNewProtocolTree(document.Tree, document.Services);
    ResetDescriptionPages(document.Pages);
    document.Pages[NodeSetText] = {"6"};
    TreeNode* statics = document.Tree.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
    int id = 0;
    for (int g = 0; g < kGroups; ++g) {
        TreeNode* group = AddProtocolGroupNode(document.Tree, statics);
        for (int t = 0; t < kTagsPerGroup; ++t) {
            TreeNode* tag = AddProtocolTagNode(document.Tree, group);
            tag->Properties().SetValue("TagID", std::to_string(++id));
            tag->Properties().SetValue("HDAEnable", "true");
            tag->Properties().SetValue("Properties", kTagProperties);
        }
    }
}

// Keeps the last message the tool would have shown, so a refused save
// says why.
class KeptMessages : public ProgramMessages {
public:
    void ShowProgramMessage(const std::string& text) override { last = text; }
    bool ConfirmMessage(const std::string& text) override {
        last = text;
        return false;
    }
    std::string last;
};

class LargeProtocol : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        if (document.Tree.Tree.TotalCount() == 0) FillLargeProtocol(document);
    }
    KeptMessages messages;
    ProtocolDocument document{ProgramServices{nullptr, &messages}};
};

BENCHMARK_DEFINE_F(LargeProtocol, SaveProtocolUndo)(benchmark::State& state) {
    document.Undo.InitProtocolUndo(256);
    for (auto _ : state) document.Undo.SaveProtocolUndo(document.Tree);
    state.counters["nodes"] = document.Tree.Tree.TotalCount();
}
BENCHMARK_REGISTER_F(LargeProtocol, SaveProtocolUndo)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(LargeProtocol, BuildTreeFromSnapshot)(benchmark::State& state) {
    document.Undo.InitProtocolUndo(256);
    document.Undo.SaveProtocolUndo(document.Tree);
    document.Undo.SaveProtocolUndo(document.Tree);
    const SAVE_STATE_DC* snapshot = document.Undo.StepUndoProtocol();
    ProtocolTree rebuilt;
    for (auto _ : state) {
        ResetTreeToMain(rebuilt);
        BuildTreeFromSnapshot(rebuilt, snapshot->FocusIndex, snapshot->PackedTree);
    }
    state.counters["nodes"] = rebuilt.Tree.TotalCount();
}
BENCHMARK_REGISTER_F(LargeProtocol, BuildTreeFromSnapshot)->Unit(benchmark::kMillisecond);

// The first snapshot and 256 edits, each renaming one more tag, fill the ring.
BENCHMARK_DEFINE_F(LargeProtocol, UndoRingMemoryAfter256Edits)(benchmark::State& state) {
    for (auto _ : state) {
        document.Undo.InitProtocolUndo(256);
        document.Undo.SaveProtocolUndo(document.Tree);
        TreeNode* tag = document.Tree.Tree.GetFirst();
        for (int edit = 0; edit < 256; ++edit) {
            while (tag && NodeCategory(tag) != CategoryTag) tag = document.Tree.Tree.GetNext(tag);
            if (!tag) break;
            tag->Properties().SetValue("NameInTree", "Edited" + std::to_string(edit));
            document.Undo.SaveProtocolUndo(document.Tree);
            tag = document.Tree.Tree.GetNext(tag);
        }
    }
    const size_t bytes = document.Undo.MemoryBytes();
    state.counters["ring_MB"] = double(bytes) / 1e6;
    state.counters["goal_MB"] = 200;
    std::printf("undo ring after 256 edits of %d nodes: %.1f MB (goal under 200 MB)\n",
                document.Tree.Tree.TotalCount(), double(bytes) / 1e6);
}
BENCHMARK_REGISTER_F(LargeProtocol, UndoRingMemoryAfter256Edits)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_DEFINE_F(LargeProtocol, SaveProtocolFile)(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "qrvbench.XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/qrvplugin-newprotocol.pcf";
    for (auto _ : state) {
        if (!SaveProtocolFile(document, path)) {
            state.SkipWithError(messages.last.c_str());
            break;
        }
    }
    std::error_code error;
    state.counters["bytes"] = double(std::filesystem::file_size(path, error));
    std::filesystem::remove_all(folder);
}
BENCHMARK_REGISTER_F(LargeProtocol, SaveProtocolFile)->Unit(benchmark::kMillisecond);

}  // namespace
