#pragma once
// The rows of the import lists: a caption and its sub-items (cell 0 is the
// caption), with the row's selection.
#include <string>
#include <vector>

namespace qrv::import {

struct TImportRow {
    std::vector<std::string> Cells;
    bool Selected = false;

    const std::string& Caption() const { return Cells.at(0); }
    bool operator==(const TImportRow&) const = default;
};
using TImportRows = std::vector<TImportRow>;

}  // namespace qrv::import
