// The Siemens utility's tag-table read as its import form runs it: the
// workbook read into the element lists and the source tree filled from
// them.
//  - BM_TagTableOfFilledRows/N: a table of N rows, each with a name, the
//    path, the data type and an address (the other cells left empty),
//    zipped with shared strings; the time per row (us_per_row) stays flat
//    as N grows, and the heap the lists and the tree hold (heap_MB).
//  - BM_TagTableWithARowFarDown: 1.5 KB, the header and then a row
//    1048576 listed without cells (no used row) or with one cell without a
//    value (a used row of the reach of a sheet, but no row of the table
//    holds a value, so no tag is made): the time, the elements made and
//    the heap held.
//  - BM_ProgramReadsTheRowFarDown: qrvsiemensservice itself, its file
//    dialog driven by the UI driver, opening the workbook whose far row
//    has the cell without a value: the time from the file's choice to the end of its
//    reading (read_ms, as the driver sees the form's texts) and the
//    program's peak resident memory once the tree is formed (peak_MB).
// The short form reads 1,000 rows and the far rows, in process and in the
// program.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "BenchRun.h"
#include "SiemensTrees.h"
#include "SourceTree.h"
#include "TagTableReader.h"
#include "support/BenchFolder.h"
#include "support/XlsxFixture.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace {

using namespace qrv::siemens;

constexpr const char* kFarRowWithoutCells = "<row r=\"1048576\"/>";
constexpr const char* kFarRowOfAnEmptyCell = "<row r=\"1048576\"><c r=\"A1048576\"/></row>";

constexpr const char* kHeader =
    "<row r=\"1\"><c t=\"inlineStr\"><is><t>Name</t></is></c><c t=\"inlineStr\"><is><t>Path</t></is></c>"
    "<c t=\"inlineStr\"><is><t>Data Type</t></is></c><c t=\"inlineStr\"><is><t>Logical Address</t></is></c>"
    "<c t=\"inlineStr\"><is><t>Comment</t></is></c><c t=\"inlineStr\"><is><t>Hmi Visible</t></is></c>"
    "<c t=\"inlineStr\"><is><t>Hmi Accessible</t></is></c></row>";

size_t HeapInUse() { return mallinfo2().uordblks; }

// A workbook whose sheet rows and shared strings `rows` and `strings`
// write piece by piece, so that a large table is never held whole.
bool WriteWorkbook(const std::string& path, const std::function<void(const TPieceWriter&)>& rows,
                   const std::function<void(const TPieceWriter&)>& strings) {
    return WriteZipPartsFilled(path, MinimalWorkbookParts("@", "", "@"),
                               [&](const std::string& part, const TPieceWriter& write) {
                                   (part == "xl/sharedStrings.xml" ? strings : rows)(write);
                               });
}

// Shared strings: 0 the path, 1 the type, then name and address of each row.
bool WriteFilledTable(const std::string& path, int rows) {
    return WriteWorkbook(
        path,
        [rows](const auto& write) {
            write(kHeader);
            for (int r = 1; r <= rows; ++r) {
                const std::string name = std::to_string(2 * r);
                const std::string address = std::to_string(2 * r + 1);
                write("<row><c t=\"s\"><v>" + name + "</v></c><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
                      "<c t=\"s\"><v>" + address + "</v></c></row>");
            }
        },
        [rows](const auto& write) {
            write("<si><t>P</t></si><si><t>Int</t></si>");
            for (int r = 1; r <= rows; ++r)
                write("<si><t>T" + std::to_string(r) + "</t></si><si><t>%MW" + std::to_string(2 * r) + "</t></si>");
        });
}

struct TRead {
    bool read = false;
    int elements = 0;
    double heapMegabytes = 0;
};

TRead ReadIntoTrees(const std::string& path) {
    const size_t before = HeapInUse();
    TRead result;
    TElementLists lists;
    TSiemensTrees trees;
    trees.ResetImportForm();
    result.read = ReadTagTable(path, lists, {[](const std::string&) {}, [](const std::string& t) { return t; }});
    FillSourceTree(trees, lists, false);
    result.elements = lists.Count();
    result.heapMegabytes = double(HeapInUse() - before) / (1024.0 * 1024.0);
    return result;
}

void BM_TagTableOfFilledRows(benchmark::State& state) {
    const int rows = int(state.range(0));
    const TBenchFolder folder;
    const std::string path = folder.path + "/filled.xlsx";
    if (!WriteFilledTable(path, rows)) return state.SkipWithError("the workbook was not written");
    malloc_trim(0);
    TRead last;
    double microseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        last = ReadIntoTrees(path);
        microseconds = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // One group for the path, one element per row.
        if (!last.read || last.elements != rows + 1) return state.SkipWithError("rows missing");
    }
    state.counters["us_per_row"] = microseconds / rows;
    state.counters["heap_MB"] = last.heapMegabytes;
}
BENCHMARK(BM_TagTableOfFilledRows)
    ->Apply([](benchmark::internal::Benchmark* b) { qrvbench::Sizes(b, {1000, 100000, 200000, 400000}); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qrvbench::Iterations(1));

// Argument 0: the far row without cells; 1: with one cell without a value.
void BM_TagTableWithARowFarDown(benchmark::State& state) {
    const bool withCell = state.range(0) == 1;
    const TBenchFolder folder;
    const std::string path = folder.path + "/far.xlsx";
    const std::string far = withCell ? kFarRowOfAnEmptyCell : kFarRowWithoutCells;
    if (!WriteZipParts(path, MinimalWorkbookParts(kHeader + far))) return state.SkipWithError("not written");
    TRead last;
    for (auto _ : state) {
        last = ReadIntoTrees(path);
        if (!last.read) return state.SkipWithError("the workbook was refused");
        if (last.elements != 0) return state.SkipWithError("rows without a value made elements");
    }
    state.counters["elements"] = last.elements;
    state.counters["heap_MB"] = last.heapMegabytes;
}
BENCHMARK(BM_TagTableWithARowFarDown)
    ->Apply([](benchmark::internal::Benchmark* b) { qrvbench::Sizes(b, {0, 1}); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qrvbench::Iterations(1));

using Clock = std::chrono::steady_clock;

// The moments at which the UI driver told of the steps, by their text,
// read from the program's standard error until it closes; `told` hears
// each step as it comes.
std::map<std::string, Clock::time_point> StepMoments(int fd, const std::function<void(const std::string&)>& told) {
    std::map<std::string, Clock::time_point> moments;
    std::string pending;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 120000) <= 0) return moments;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return moments;
        pending.append(buffer, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            moments.emplace(pending.substr(0, end), Clock::now());
            told(pending.substr(0, end));
        }
    }
}

// The peak resident memory of a running process (its VmHWM), in MB; the
// children's figure of getrusage would also count this process's memory,
// which a spawned child shares until its exec.
double PeakMegabytesOf(pid_t pid) {
    const std::string status = ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::stod(status.substr(at + 6)) / 1024.0;
}

void BM_ProgramReadsTheRowFarDown(benchmark::State& state) {
    const TBenchFolder folder;
    const std::string table = folder.path + "/far.xlsx";
    const std::string command = folder.path + "/qrvparameters.prf";
    if (!WriteZipParts(table, MinimalWorkbookParts(std::string(kHeader) + kFarRowOfAnEmptyCell)))
        return state.SkipWithError("not written");
    WriteWholeFile(command, "{\"Command\":{\"Name\":\"importtags\",\"Parameters\":{\"CSVFile\":\"" + folder.path +
                                "/qrvimport.csv\",\"Property\":\"x\"}},\"Properties\":{},\"NodeProperties\":{}}");
    WriteWholeFile(folder.path + "/screen.json",
                   R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    std::filesystem::create_directories(folder.path + "/home");
    const std::string chosen = "ui driver: key:Return";
    const std::string read = "ui driver: see:Отключение от EXCEL";
    const std::string formed = "ui driver: see:Дерево тегов сформировано";
    double readMs = 0;
    double peakMb = -1;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return state.SkipWithError("no pipe");
        win::TUniqueFd readEnd(pipeFds[0]), writeEnd(pipeFds[1]);
        win::TProcess program;
        win::ProcessStart start{QRV_SIEMENSSERVICE_PATH, {}, folder.path,
                                win::Environment{{"PATH", "/usr/bin:/bin"},
                                                 {"HOME", folder.path + "/home"},
                                                 {"XDG_RUNTIME_DIR", folder.path + "/home"},
                                                 {"PROGRAMDATA", folder.path + "/programdata"},
                                                 {"QT_QPA_PLATFORM", "offscreen:configfile=" + folder.path + "/screen.json"},
                                                 {"LD_PRELOAD", QRV_UI_DRIVER_PATH},
                                                 {"QRV_UI_STEP_MS", "20000"},
                                                 {"QRV_UI_STEPS", "start:Открыть|see:Типы файлов:|type:" + table +
                                                                      "|key:Return|see:Отключение от EXCEL"
                                                                      "|see:Дерево тегов сформировано|click:Отмена"}}};
        start.arguments = {QRV_SIEMENSSERVICE_PATH, command};
        start.stderrFd = writeEnd.Get();
        if (program.Start(start) != 0) return state.SkipWithError("the program did not start");
        writeEnd.Reset();
        const auto moments = StepMoments(readEnd.Get(), [&](const std::string& step) {
            if (step == formed) peakMb = PeakMegabytesOf(program.Pid());
        });
        const auto exit = program.Wait(60000);
        if (!exit || exit->code != 0) return state.SkipWithError("the program did not end normally");
        if (!moments.count(chosen) || !moments.count(read) || peakMb < 0)
            return state.SkipWithError("the steps were not taken");
        readMs = std::chrono::duration<double, std::milli>(moments.at(read) - moments.at(chosen)).count();
    }
    state.counters["read_ms"] = readMs;
    state.counters["peak_MB"] = peakMb;
}
BENCHMARK(BM_ProgramReadsTheRowFarDown)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
