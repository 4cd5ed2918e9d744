#pragma once
// Where the first worksheet of a workbook lies: the first <sheet> of
// xl/workbook.xml, its relationship id looked up in
// xl/_rels/workbook.xml.rels, and the target taken relative to xl/ or, when
// it starts with "/", from the top of the package.
#include <optional>
#include <string>

#include "spreadsheet/WorkbookFault.h"

namespace spreadsheet {

// The part name of the first sheet, or nothing with the fault.
std::optional<std::string> FirstSheetPart(const std::string& workbookXml, const std::string& relationshipsXml,
                                          TWorkbookFault& fault);

// A target resolved against a folder ("xl/"): "." and ".." segments
// resolved, nothing when it leaves the package.
std::optional<std::string> ResolvePartName(const std::string& folder, const std::string& target);

}  // namespace spreadsheet
