// Build time of the run-time model and the memory the build adds, for a
// generated project of 100,000 tags (10 nodes of 10 devices of 1,000 tags;
// no scripts, no plug-in properties). The project is in memory before the
// timed build; the memory is the heap in use after the build less before
// it, per tag.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "config/ObjectTree.h"
#include "config/TreeAccess.h"
#include "core/CoreContext.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/RuntimeContext.h"

namespace {

using qrv::config::ObjectTree;
using qrv::config::TPropertyList;
using qrv::config::TreeNode;

constexpr int kNodes = 10;
constexpr int kDevices = 10;
constexpr int kTagsPerDevice = 1000;

void Fill(TreeNode* node, std::vector<std::string> lines) {
    node->Properties() = TPropertyList(std::move(lines));
}

void MakeProject(ObjectTree& tree) {
    TreeNode* main = tree.AddChild(nullptr);
    Fill(main, {"Category=Main", "NameInTree=Server", "CreateLogFile=false"});
    for (int n = 0; n < kNodes; ++n) {
        TreeNode* node = tree.AddChild(main);
        Fill(node, {"Category=Bus", "NameInTree=N" + std::to_string(n), "TypeNode=TCPIP",
                    "Enabled=true", "IPAddress=127.0.0.1", "IPPort=502"});
        for (int d = 0; d < kDevices; ++d) {
            TreeNode* device = tree.AddChild(node);
            Fill(device, {"Category=Device", "NameInTree=D" + std::to_string(d), "Enabled=true",
                          "TypeDevice=MODBUS", "ReadingInterval=1", "TReadingInterval=s"});
            for (int t = 0; t < kTagsPerDevice; ++t)
                Fill(tree.AddChild(device),
                     {"Category=Teg", "NameInTree=T" + std::to_string(t), "Level=3",
                      "Enabled=true", "Type=float", "Access=ReadWrite", "Comment=generated",
                      "TegCalculation=false", "KoffA=1", "KoffB=0", "IsHDA=false"});
        }
    }
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_BuildRunTimeModel(benchmark::State& state) {
    ObjectTree tree;
    MakeProject(tree);
    const auto items = qrv::config::CollectRunTimeItems(tree);
    const size_t tags = size_t(kNodes) * kDevices * kTagsPerDevice;
    double bytesPerTag = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto core = std::make_unique<qrv::TCoreContext>();
        auto runtime = std::make_unique<qrv::TRuntimeContext>(*core);
        core->Registries.CreateTagRegistry(uint32_t(tags));
        const size_t before = HeapInUse();
        state.ResumeTiming();

        const std::string error = qrv::TRunTimeModelBuilder(*runtime).BuildRunTimeModel(items);

        state.PauseTiming();
        if (!error.empty()) state.SkipWithError(error.c_str());
        bytesPerTag = double(HeapInUse() - before) / double(tags);
        runtime.reset();
        core.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_tag"] = bytesPerTag;
    state.counters["tags"] = double(tags);
}
BENCHMARK(BM_BuildRunTimeModel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
