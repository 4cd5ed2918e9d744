#pragma once
// The text of a stored cell, as the spreadsheet shows a cell's value as
// text: strings as they are, booleans "True" and "False", whole numbers
// without a fraction, other numbers with up to 15 significant digits, error
// values as written ("#N/A").
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/Worksheet.h"

namespace spreadsheet {

// Nothing when the value does not fit its type (a number that is no number,
// a shared string beyond the table, an unknown type).
std::optional<std::string> StoredCellText(const TStoredCell& cell, const std::vector<std::string>& sharedStrings);

// A stored number as text; nothing when it is no number.
std::optional<std::string> NumberText(const std::string& stored);

}  // namespace spreadsheet
