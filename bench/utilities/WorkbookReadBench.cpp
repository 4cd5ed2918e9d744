// The Siemens utility's workbook reader on a tag table of 1,000 rows that
// each end in 15,000 cells without a value (15 million cells in about
// 120 KB zipped): the time to open it, the peak of the process's resident
// memory while it is opened (peak_MB; the unpacked sheet part of some
// 60 MB is one of it) and the heap it holds once open (held_MB). Its short
// form has 10 rows.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <string>

#include "BenchRun.h"
#include "spreadsheet/Workbook.h"
#include "support/BenchFolder.h"
#include "support/XlsxFixture.h"

namespace {

constexpr int kEmptyCells = 15000;

int Rows() { return qrvbench::Short() ? 10 : 1000; }

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The workbook written part by part, the sheet row by row, so that making
// it raises no peak of its own.
bool WriteSparseWorkbook(const std::string& path) {
    return WriteZipPartsFilled(path, MinimalWorkbookParts("@"), [](const std::string&, const TPieceWriter& write) {
        write(SparseTagTableRows(0, 0));
        const std::string empty = SparseTagTableRows(1, kEmptyCells);
        const std::string row = empty.substr(empty.find("</row>") + 6);
        for (int r = 0; r < Rows(); ++r) write(row);
    });
}

void BM_OpenSparseTagTable(benchmark::State& state) {
    const TBenchFolder folder;
    const std::string path = folder.path + "/sparse.xlsx";
    if (!WriteSparseWorkbook(path)) return state.SkipWithError("the workbook was not written");
    malloc_trim(0);
    double peak = 0;
    double held = 0;
    for (auto _ : state) {
        const double peakBefore = PeakMegabytes();
        const size_t heapBefore = mallinfo2().uordblks;
        spreadsheet::TWorkbook book;
        spreadsheet::TWorkbookFault fault;
        if (!book.Open(path, fault)) return state.SkipWithError("the workbook was refused");
        peak = PeakMegabytes() - peakBefore;
        held = double(mallinfo2().uordblks - heapBefore) / (1024.0 * 1024.0);
        if (book.UsedRowCount() != Rows() + 1) return state.SkipWithError("rows missing");
    }
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
}
BENCHMARK(BM_OpenSparseTagTable)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
