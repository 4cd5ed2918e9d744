// The Siemens source tree of a data-block source with 20,000 STRUCTs, each
// inside the one before: the heap it holds once read (element lists, the
// tree with its records and the first undo step), reported as heap_MB; the
// goal is below 100 MB.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "BenchRun.h"
#include "Readscl.h"
#include "SiemensTrees.h"
#include "SourceTree.h"
#include "support/BenchFolder.h"
#include "utilities/siemens/SiemensTestSupport.h"

namespace {

using namespace qrv::siemens;

std::string NestedStructSource(int depth) {
    std::string text = "DATA_BLOCK \"Deep\"\r\n{ S7_Optimized_Access := 'FALSE' }\r\nVERSION : 0.1\r\n"
                       "NON_RETAIN\r\n   STRUCT \r\n";
    for (int i = 0; i < depth; ++i) text += "S" + std::to_string(i) + " : Struct\r\n";
    text += "Value : Int;\r\n";
    for (int i = 0; i < depth; ++i) text += "END_STRUCT;\r\n";
    return text + "   END_STRUCT;\r\nBEGIN\r\nEND_DATA_BLOCK\r\n";
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_SiemensSourceTreeOfNestedStructs(benchmark::State& state) {
    const int depth = int(state.range(0));
    const std::string source = NestedStructSource(depth);
    const TBenchFolder folder;
    double megabytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        {
            TParseRunState run;
            TTypeSizeTable sizes(folder.path + "/sizes.cfg");
            sizes.LoadTypeSizeTable();
            test::TScriptedAsker asker;
            asker.dbAnswer = "7";
            TElementLists lists;
            TSiemensTrees trees;
            trees.ResetImportForm();
            if (!Readscl(run, sizes, asker).ParseDataBlockSource(source, "deep.db", lists) ||
                !FillSourceTree(trees, lists, true)) {
                state.SkipWithError("the source was not read");
                return;
            }
            megabytes = double(HeapInUse() - before) / (1024.0 * 1024.0);
        }
    }
    state.counters["heap_MB"] = megabytes;
}
BENCHMARK(BM_SiemensSourceTreeOfNestedStructs)
    ->Apply([](benchmark::internal::Benchmark* b) { qrvbench::Sizes(b, {10000, 20000}); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
