// "Готово" of the OPC DA import form for 50,000 ticked tags: the rows of
// the ticked tags in tree order and the result file written, over a server
// tree of 50 groups of 1,000 tags.
#include <benchmark/benchmark.h>

#include <string>

#include "ImportTree.h"
#include "OpcDaImport.h"
#include "support/BenchFolder.h"

namespace {

using namespace qrv;

// 50 groups of 1,000 tags give the 50,000 in the benchmark's name.
constexpr int kGroups = 50;
constexpr int kTagsPerGroup = 1000;

struct TServerTree {
    util::TImportTree tree;
    util::TImportRecordList records;

    // Three levels are built, and the number given with each record is its depth: 0 for the
    // server, 1 for a group, 2 for a tag.
    TServerTree() {
        util::TImportNode* server =
            tree.AddChild(nullptr, records.Add({"Category=Main", "NameInTree=Kavro.Bench.DA"}, 0));
        for (int g = 0; g < kGroups; ++g) {
            const std::string group = "Group" + std::to_string(g);
            util::TImportNode* node =
                tree.AddChild(server, records.Add({"Category=Group", "NameInTree=" + group}, 1));
            for (int t = 0; t < kTagsPerGroup; ++t) {
                // Tag names repeat in every group, and the group prefix makes the full name
                // unique: tag 7 of group 3 is Group3.Tag7.
                const std::string name = "Tag" + std::to_string(t);
                util::TImportNode* tag = tree.AddChild(
                    node, records.Add({"Category=Tag", "NameInTree=" + name, "FullNameTag=" + group + "." + name,
                                       "STypeTag=int32", "SDataAccess=ReadWrite", "Comment="},
                                      2));
                // Each tag gets a check box and is ticked, while the server and group nodes are
                // left as they were added.
                tree.SetCheckType(tag, util::TCheckType::CheckBox);
                tree.SetCheckState(tag, util::TCheckState::Checked);
            }
        }
    }
};

// The tree and the folder are set up before the loop, so the time covers building the rows and
// writing the file. Every iteration writes to the same path.
void BM_DaGotovo50000TickedTags(benchmark::State& state) {
    const TServerTree server;
    const TBenchFolder folder;
    const std::string csv = folder.path + "/qrvimport.csv";
    const util::TUtilityContext context{"qrvopcservice", "", {}, [](const std::string&) {}};
    // Declared outside the loop so that the counter can report the last iteration's row count.
    size_t rows = 0;
    for (auto _ : state) {
        const opcclient::TDaImportRows built = opcclient::BuildOpcDaImportRows(server.tree);
        rows = built.rows.size();
        if (opcclient::WriteOpcDaImportCsv(csv, built.rows, context) != util::TResultWrite::Written)
            state.SkipWithError("the result file was not written");
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_DaGotovo50000TickedTags)->Unit(benchmark::kMillisecond);

}  // namespace
