// libFuzzer target over the import CSV splitter: any text splits without a
// fault, and rows made from the input read back as they were written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ImportCsvRow.h"
#include "ImportCsvSplit.h"

using namespace qrv::importcsv;

namespace {

// Rows separated by byte 1, values by byte 2.
std::vector<std::vector<std::string>> RowsOf(std::string_view data) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    for (const char c : data) {
        if (c == '\x01')
            rows.emplace_back(1);
        else if (c == '\x02')
            rows.back().emplace_back();
        else
            rows.back().back() += c;
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* delimiter : {";", "\t", "::", "\""}) {
        SplitImportCsvText(text, delimiter);
        SplitImportCsvLine(text, delimiter, true);
    }
    const auto rows = RowsOf(text);
    std::string written;
    for (const auto& r : rows) written += ImportCsvRow(r) + "\r\n";
    if (SplitImportCsvText(written, ";") != rows) std::abort();
    return 0;
}
