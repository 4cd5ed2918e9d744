#pragma once
// A workbook (.xlsx) read without a spreadsheet application: what a tag
// table reader needs of one, namely open a file, the used row count of the
// first sheet, the text of a cell of that sheet, close.
//
// Everything in the file is outside input: every size, offset, index and
// reference is checked, and a file that is no workbook (not an archive,
// truncated, a part missing or not well-formed) is refused with its fault.
// The sheet and its strings are read as streams and counted as they are
// read, so what a workbook holds is bounded by its limits, whatever the
// shape of its parts: at most kMaxCells values and kMaxSharedStrings
// strings, and of each part at most kMaxPartBytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/WorkbookFault.h"
#include "spreadsheet/Worksheet.h"

namespace spreadsheet {

// Larger files are refused unread.
constexpr uint64_t kMaxWorkbookBytes = 256ull << 20;

class TWorkbook {
public:
    // False with the fault; the workbook is then closed.
    bool Open(const std::string& path, TWorkbookFault& fault);
    bool OpenBytes(std::string bytes, TWorkbookFault& fault);
    void Close();
    bool IsOpen() const { return open_; }

    // Rows of the first sheet's used range (0 when closed).
    int32_t UsedRowCount() const { return open_ ? sheet_.RowCount() : 0; }
    // The first row of the used range after `row` in which a cell holds a
    // value; rows between hold none.
    std::optional<int32_t> NextRowWithValue(int32_t row) const {
        return open_ ? sheet_.NextRowWithValue(row) : std::nullopt;
    }
    // The text of the cell (row and column from 1) of the first sheet: empty
    // for a cell the sheet does not hold; nothing when its value cannot be
    // read.
    std::optional<std::string> CellText(int32_t row, int32_t column) const;

private:
    bool Fail(TWorkbookFault& fault, TWorkbookFault why);

    bool open_ = false;
    TWorksheet sheet_;
    std::vector<std::string> sharedStrings_;
};

}  // namespace spreadsheet
