#pragma once
// The cells of one worksheet part as they are stored: per row, the cells
// with a value, with their column, type and stored value. Rows and cells
// without a reference follow the one before them. The part is read as a
// stream and its rows and cells are counted while it is read: a row of
// more cells than a sheet has columns, or a sheet of more than kMaxCells
// values, is refused before it is held. Cells without a value are counted
// but not held (their text is empty, as that of a cell the sheet does not
// hold). Reading a cell's text is left to the workbook, which holds the
// shared strings.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/WorkbookFault.h"

namespace spreadsheet {

// The values a sheet may hold: a tag table of seven columns has one per
// row and column. Held, they take about 80 bytes each beside their texts.
constexpr int64_t kMaxCells = 2'000'000;

struct TStoredCell {
    int32_t column = 0;
    std::string type;   // the "t" attribute; empty means a number
    std::string value;  // the <v> text, or the text of an inline string
    bool hasValue = false;
};

class TWorksheet {
public:
    // False with the fault when the part is not well-formed, a row or cell
    // cannot be placed, or it holds more than a sheet can.
    bool Parse(const std::string& xml, const std::string& part, TWorkbookFault& fault);

    // The used range's row count: the last row of <dimension>, but never
    // beyond the last row that holds a cell (with or without a value);
    // without a dimension that row. Rows listed without cells do not count.
    int32_t RowCount() const;
    // Null for a cell the sheet does not hold.
    const TStoredCell* Cell(int32_t row, int32_t column) const;
    // The first row after `row` that holds a value, within the used range.
    std::optional<int32_t> NextRowWithValue(int32_t row) const;

private:
    friend class TSheetReader;
    std::map<int32_t, std::vector<TStoredCell>> rows_;
    int32_t lastRow_ = 0;
    std::optional<int32_t> dimensionLastRow_;
};

}  // namespace spreadsheet
