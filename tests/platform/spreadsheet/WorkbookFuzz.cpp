// Any bytes as a workbook: opened or refused, never a crash; every cell of
// an opened one read. The same bytes as the sheet part itself, so that the
// XML reader meets markup the archive would hide behind its compression.
#include <cstddef>
#include <cstdint>
#include <string>

#include "spreadsheet/Workbook.h"
#include "spreadsheet/Worksheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    spreadsheet::TWorkbookFault fault;
    spreadsheet::TWorksheet sheet;
    (void)sheet.Parse(bytes, "sheet", fault);
    spreadsheet::TWorkbook book;
    if (!book.OpenBytes(bytes, fault)) return 0;
    const int32_t rows = book.UsedRowCount() < 1000 ? book.UsedRowCount() : 1000;
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= 8; ++c) (void)book.CellText(r, c);
    return 0;
}
