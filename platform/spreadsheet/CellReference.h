#pragma once
// Cell references of a worksheet ("B12", "A1:G5") within the limits of a
// sheet: 1048576 rows and 16384 columns, both counted from 1.
#include <cstdint>
#include <optional>
#include <string_view>

namespace spreadsheet {

constexpr int32_t kMaxRows = 1048576;
constexpr int32_t kMaxColumns = 16384;

struct TCellPosition {
    int32_t row = 0;
    int32_t column = 0;
};

// Column letters, then row digits ("$" marks allowed); nothing for anything
// else or a position beyond the limits.
std::optional<TCellPosition> ParseCellReference(std::string_view text);
// A row number as the "r" attribute of a row gives it.
std::optional<int32_t> ParseRowNumber(std::string_view text);
// The last row of a range "A1:G5" or of a single cell "A1".
std::optional<int32_t> LastRowOfRange(std::string_view text);

}  // namespace spreadsheet
