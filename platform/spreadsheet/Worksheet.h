#pragma once
// The cells of one worksheet part as they are stored: per row, the cells
// with their column, type and stored value. Rows and cells without a
// reference follow the one before them. Reading a cell's text is left to
// the workbook, which holds the shared strings.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TiXmlElement;

namespace spreadsheet {

struct TStoredCell {
    int32_t column = 0;
    std::string type;   // the "t" attribute; empty means a number
    std::string value;  // the <v> text, or the text of an inline string
    bool hasValue = false;
};

class TWorksheet {
public:
    // False with the reason when the part is not well-formed or a row or cell
    // cannot be placed.
    bool Parse(const std::string& xml, std::string& reason);

    // The used range's row count: the last row of <dimension>, but never
    // beyond the last row the sheet holds; without a dimension that row.
    int32_t RowCount() const;
    // Null for a cell the sheet does not hold.
    const TStoredCell* Cell(int32_t row, int32_t column) const;

private:
    bool ParseRow(const TiXmlElement& row, int32_t number, std::string& reason);

    std::map<int32_t, std::vector<TStoredCell>> rows_;
    std::optional<int32_t> dimensionLastRow_;
};

}  // namespace spreadsheet
