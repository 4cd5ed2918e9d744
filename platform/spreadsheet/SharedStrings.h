#pragma once
// The shared strings of a workbook (xl/sharedStrings.xml), read as a
// stream: the text of each <si> of the root, in order, counted while read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/WorkbookFault.h"

namespace spreadsheet {

// As many as a sheet may hold values.
constexpr int64_t kMaxSharedStrings = 2'000'000;

std::optional<std::vector<std::string>> ReadSharedStrings(const std::string& xml, const std::string& part,
                                                          TWorkbookFault& fault);

}  // namespace spreadsheet
