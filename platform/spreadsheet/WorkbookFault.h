#pragma once
// Why a workbook cannot be read: the kind, the part it lies in and a detail
// (a cell reference, a row number, a line of the part). Whoever reads the
// workbook words it for its user.
#include <string>

namespace spreadsheet {

enum class TWorkbookFaultKind {
    None,
    FileUnreadable,
    FileTooLarge,
    NoArchive,
    PartMissing,
    PartTooLarge,
    PartNoMemory,
    PartDamaged,
    PartNotWellFormed,    // detail: the line
    PartTooDeep,          // nests deeper than kMaxXmlDepth
    PartTooManyElements,  // more than kMaxPartElements
    NoSheet,              // xl/workbook.xml names none
    NoSheetTarget,        // no relationship for the first sheet
    SheetOutside,         // detail: the target, which leaves the package
    CellNotInRow,         // detail: the cell reference and its row, "A3 2"
    RowTooManyCells,      // detail: the row
    TooManyCells,         // more than kMaxCells with a value
    TooManyStrings,       // more than kMaxSharedStrings
    BadRowNumber,         // detail: the row number as written
};

struct TWorkbookFault {
    TWorkbookFaultKind kind = TWorkbookFaultKind::None;
    std::string part;
    std::string detail;
};

}  // namespace spreadsheet
