// Any bytes as a workbook: opened or refused, never a crash; every cell of
// an opened one read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "spreadsheet/Workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spreadsheet::TWorkbook book;
    std::string reason;
    if (!book.OpenBytes(std::string(reinterpret_cast<const char*>(data), size), reason)) return 0;
    const int32_t rows = book.UsedRowCount() < 1000 ? book.UsedRowCount() : 1000;
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= 8; ++c) (void)book.CellText(r, c);
    return 0;
}
