#include "spreadsheet/Worksheet.h"

#include <algorithm>

#include "spreadsheet/CellReference.h"
#include "spreadsheet/XmlPart.h"

namespace spreadsheet {
namespace {

constexpr const char* kInlineString = "inlineStr";

TStoredCell StoredCell(const TiXmlElement& c, int32_t column) {
    TStoredCell cell;
    cell.column = column;
    if (const char* t = c.Attribute("t")) cell.type = t;
    if (cell.type == kInlineString) {
        const TiXmlElement* is = FirstChild(c, "is");
        cell.hasValue = is != nullptr;
        if (is) cell.value = StringItemText(*is);
    } else if (const TiXmlElement* v = FirstChild(c, "v")) {
        cell.hasValue = true;
        cell.value = ElementText(*v);
    }
    return cell;
}

}  // namespace

bool TWorksheet::ParseRow(const TiXmlElement& row, int32_t number, std::string& reason) {
    std::vector<TStoredCell>& cells = rows_[number];
    int32_t column = cells.empty() ? 0 : cells.back().column;
    for (const TiXmlElement* c = FirstChild(row, "c"); c; c = NextSibling(*c, "c")) {
        if (const char* r = c->Attribute("r")) {
            const auto position = ParseCellReference(r);
            if (!position || position->row != number) {
                reason = std::string("the cell reference ") + r + " does not lie in row " + std::to_string(number);
                return false;
            }
            column = position->column;
        } else if (++column > kMaxColumns) {
            reason = "row " + std::to_string(number) + " has too many cells";
            return false;
        }
        cells.push_back(StoredCell(*c, column));
    }
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
    return true;
}

bool TWorksheet::Parse(const std::string& xml, std::string& reason) {
    rows_.clear();
    dimensionLastRow_.reset();
    std::string fault;
    const auto document = ParseXmlPart(xml, fault);
    if (!document) {
        reason = "the sheet " + fault;
        return false;
    }
    const TiXmlElement& root = *document->RootElement();
    if (const TiXmlElement* dimension = FirstChild(root, "dimension"))
        if (const char* ref = dimension->Attribute("ref")) dimensionLastRow_ = LastRowOfRange(ref);
    const TiXmlElement* data = FirstChild(root, "sheetData");
    int32_t number = 0;
    for (const TiXmlElement* row = data ? FirstChild(*data, "row") : nullptr; row; row = NextSibling(*row, "row")) {
        const char* r = row->Attribute("r");
        const auto given = r ? ParseRowNumber(r) : std::optional<int32_t>(number + 1);
        if (!given || *given > kMaxRows) {
            reason = std::string("the row number ") + (r ? r : std::to_string(number + 1)) + " is not valid";
            return false;
        }
        number = *given;
        if (!ParseRow(*row, number, reason)) return false;
    }
    return true;
}

int32_t TWorksheet::RowCount() const {
    const int32_t last = rows_.empty() ? 0 : rows_.rbegin()->first;
    return dimensionLastRow_ ? std::min(*dimensionLastRow_, last) : last;
}

const TStoredCell* TWorksheet::Cell(int32_t row, int32_t column) const {
    const auto it = rows_.find(row);
    if (it == rows_.end()) return nullptr;
    const auto& cells = it->second;
    const auto c = std::lower_bound(cells.begin(), cells.end(), column,
                                    [](const TStoredCell& cell, int32_t col) { return cell.column < col; });
    return c != cells.end() && c->column == column ? &*c : nullptr;
}

}  // namespace spreadsheet
