#pragma once
// The tag-table reader: a PLC tag table saved as a workbook into the
// element lists. Row 1 must hold the seven captions "Name", "Path", "Data
// Type", "Logical Address", "Comment", "Hmi Visible", "Hmi Accessible";
// every further row of the used range in which a cell holds a value is a
// tag (a row of empty cells is none), and each run of rows with the same
// Path gets a group before it.
#include <functional>
#include <string>

#include "ElementLists.h"

namespace qrv::siemens {

struct TTagTableMessages {
    // The utility's message box.
    std::function<void(const std::string&)> show;
    std::function<std::string(const std::string&)> translate;
};

// Server type and S7 type of a Data Type text.
std::pair<std::string, std::string> MapTagTableType(const std::string& dataType);

// False when the table was not read: a file that is no workbook (its
// reason shown with the file's name), wrong captions (lists unchanged) or a
// row that cannot be read (the rows before it kept).
bool ReadTagTable(const std::string& path, TElementLists& lists, const TTagTableMessages& messages);

}  // namespace qrv::siemens
