/*
 * Streams a worksheet part into rows of stored cells and answers lookups on them. The reader is a
 * state machine: its flags tell whether it is inside the sheet data, a row, a cell or a value, and
 * the depth and name of each element move it from one to the next. Rows that came out of column
 * order are sorted after the stream ends, since the cell lookup is a binary search. After a
 * failure the sheet is left empty.
 */
#include "spreadsheet/Worksheet.h"

#include <algorithm>

#include "spreadsheet/CellReference.h"
#include "spreadsheet/XmlPart.h"

namespace spreadsheet {

namespace {

constexpr const char* kInlineString = "inlineStr";
// Depths below the root <worksheet> (1).
constexpr int kSheetDataDepth = 2;
constexpr int kRowDepth = 3;
constexpr int kCellDepth = 4;
constexpr int kValueDepth = 5;

}  // namespace

// The sheet's events into its rows: the first <dimension> and the first
// <sheetData> of the root, their rows, cells and values.
class TSheetReader : public TXmlPartEvents {
public:
    explicit TSheetReader(TWorksheet& sheet) : sheet_(sheet) {}

    bool Start(std::string_view name, int depth, const char** attributes) override {
        // End has no result to stop the stream with, so EndCell only sets this flag and the
        // refusal happens here. Parse tests the flag again for the case that no element follows.
        if (refusedForSize_) return Refuse(TWorkbookFaultKind::TooManyCells, "");
        if (depth == kSheetDataDepth) return StartTopChild(name, attributes);
        // The tests go from the outside in, so a "row" or "c" element elsewhere in the part is
        // ignored.
        if (!inSheetData_) return true;
        if (depth == kRowDepth && name == "row") return StartRow(attributes);
        if (!inRow_) return true;
        if (depth == kCellDepth && name == "c") return StartCell(attributes);
        if (!inCell_) return true;
        if (depth == kValueDepth) StartValue(name, depth);
        if (inItem_) item_.Start(name, depth);
        return true;
    }
    void End(std::string_view, int depth) override {
        if (inItem_) item_.End(depth);
        if (depth == kValueDepth) {
            if (inItem_) cell_.value = item_.Take();
            inValue_ = inItem_ = false;
        } else if (depth == kCellDepth && inCell_) {
            EndCell();
        } else if (depth == kRowDepth) {
            inRow_ = false;
        } else if (depth == kSheetDataDepth && inSheetData_) {
            inSheetData_ = false;
            // Keeps a second <sheetData> from being read.
            sheetDataDone_ = true;
        }
    }
    void Text(std::string_view text, int depth) override {
        // Appended rather than assigned, so a value that arrives in several pieces stays whole.
        if (inValue_ && depth == kValueDepth) cell_.value.append(text);
        if (inItem_) item_.Text(text, depth);
    }

private:
    // The fault's part stays empty, as the reader is not given the part's name.
    bool Refuse(TWorkbookFaultKind kind, std::string detail) {
        fault = {kind, "", std::move(detail)};
        return false;
    }

    bool StartTopChild(std::string_view name, const char** attributes) {
        if (name == "dimension" && !dimensionSeen_) {
            dimensionSeen_ = true;
            // "A1:G5" sets 5. A reference that cannot be parsed is no fault: the dimension stays
            // unset and RowCount falls back to the last row with a cell.
            if (const char* ref = AttributeByLocalName(attributes, "ref"))
                if (auto last = LastRowOfRange(ref)) sheet_.dimensionLastRow_ = *last;
        }
        if (name == "sheetData" && !sheetDataDone_) inSheetData_ = true;
        return true;
    }

    bool StartRow(const char** attributes) {
        const char* r = AttributeByLocalName(attributes, "r");
        // A row without a number follows the one before it, so after row 4 it is row 5. That sum
        // can pass the sheet's limit, which the next line tests.
        const auto given = r ? ParseRowNumber(r) : std::optional<int32_t>(row_ + 1);
        if (!given || *given > kMaxRows) return Refuse(TWorkbookFaultKind::BadRowNumber, r ? r : std::to_string(row_ + 1));
        row_ = *given;
        const auto held = sheet_.rows_.find(row_);
        // A row number may come up again. Cells without a reference then continue after the last
        // one held: with column 3 held, the next gets 4.
        column_ = held == sheet_.rows_.end() || held->second.empty() ? 0 : held->second.back().column;
        cellsInRow_ = 0;
        inRow_ = true;
        return true;
    }

    bool StartCell(const char** attributes) {
        // Counts elements, not columns, so cells repeating one reference are bounded as well.
        if (++cellsInRow_ > kMaxColumns) return Refuse(TWorkbookFaultKind::RowTooManyCells, std::to_string(row_));
        if (const char* r = AttributeByLocalName(attributes, "r")) {
            const auto position = ParseCellReference(r);
            // The reference must name the row it stands in: "A3" inside row 2 is refused, with "A3
            // 2" as the detail.
            if (!position || position->row != row_)
                return Refuse(TWorkbookFaultKind::CellNotInRow, std::string(r) + " " + std::to_string(row_));
            // Later cells without a reference count on from here: after "C2" the next one is in
            // column 4.
            column_ = position->column;
        } else if (++column_ > kMaxColumns) {
            return Refuse(TWorkbookFaultKind::RowTooManyCells, std::to_string(row_));
        }
        // A row the sheet lists without any cell is no used row.
        sheet_.lastRow_ = std::max(sheet_.lastRow_, row_);
        cell_ = TStoredCell();
        cell_.column = column_;
        if (const char* t = AttributeByLocalName(attributes, "t")) cell_.type = t;
        valueSeen_ = false;
        inCell_ = true;
        return true;
    }

    // The first <v> of a cell, or for an inline string its first <is>.
    void StartValue(std::string_view name, int depth) {
        if (valueSeen_) return;
        const bool inlineString = cell_.type == kInlineString;
        // Other children, such as a formula's <f>, are passed over, and so is a <v> in a cell
        // typed as an inline string.
        if (inlineString ? name != "is" : name != "v") return;
        // Set at the opening tag, so an empty <v> still counts as a value, with empty text.
        valueSeen_ = cell_.hasValue = true;
        inValue_ = !inlineString;
        if (inlineString) {
            inItem_ = true;
            item_.Begin(depth);
        }
    }

    void EndCell() {
        inCell_ = false;
        if (!cell_.hasValue) return;
        // Only cells with a value count here. The one past the limit is not stored.
        if (++held_ > kMaxCells) {
            refusedForSize_ = true;
            return;
        }
        std::vector<TStoredCell>& cells = sheet_.rows_[row_];
        // Cells come in column order; a row with one out of it is sorted
        // once read.
        if (!cells.empty() && cells.back().column > cell_.column && (unsorted_.empty() || unsorted_.back() != row_))
            unsorted_.push_back(row_);
        cells.push_back(std::move(cell_));
    }

public:
    void SortRows() {
        // A row can be listed twice when it came back after another unsorted row; sorting it again
        // changes nothing.
        for (int32_t row : unsorted_) {
            auto& cells = sheet_.rows_[row];
            // Stable, so cells with the same column keep their order in the part, and the lookup
            // finds the first of them.
            std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
        }
    }

    // Set when more values came than a sheet may hold (the reader stops at
    // the next element).
    bool refusedForSize_ = false;

private:
    TWorksheet& sheet_;
    TStringItemText item_;
    TStoredCell cell_;
    // Kept from row to row, as a row without a number is placed by it.
    int32_t row_ = 0;
    int32_t column_ = 0;
    int32_t cellsInRow_ = 0;
    int64_t held_ = 0;
    std::vector<int32_t> unsorted_;
    bool dimensionSeen_ = false;
    bool inSheetData_ = false;
    bool sheetDataDone_ = false;
    bool inRow_ = false;
    bool inCell_ = false;
    bool inValue_ = false;
    bool inItem_ = false;
    bool valueSeen_ = false;
};

bool TWorksheet::Parse(const std::string& xml, const std::string& part, TWorkbookFault& fault) {
    *this = TWorksheet();
    TSheetReader reader(*this);
    const bool read = StreamXmlPart(xml, part, reader, fault);
    // The flag is tested even after a complete read, since the value past the limit may have been
    // in the last cell.
    if (read && !reader.refusedForSize_) {
        reader.SortRows();
        return true;
    }
    if (reader.refusedForSize_) fault = {TWorkbookFaultKind::TooManyCells, part, ""};
    *this = TWorksheet();
    return false;
}

int32_t TWorksheet::RowCount() const {
    // The smaller of the two: a dimension ending at row 100 with cells down to row 40 gives 40,
    // and one ending at row 5 gives 5.
    return dimensionLastRow_ ? std::min(*dimensionLastRow_, lastRow_) : lastRow_;
}

std::optional<int32_t> TWorksheet::NextRowWithValue(int32_t row) const {
    // Only cells with a value are held, so every held row holds one.
    const auto next = rows_.upper_bound(row);
    // Rows beyond the used range may be held but are not reported. The search starts strictly
    // after the given row, so 0 finds the first.
    if (next == rows_.end() || next->first > RowCount()) return std::nullopt;
    return next->first;
}

const TStoredCell* TWorksheet::Cell(int32_t row, int32_t column) const {
    const auto it = rows_.find(row);
    if (it == rows_.end()) return nullptr;
    const auto& cells = it->second;
    const auto c = std::lower_bound(cells.begin(), cells.end(), column,
                                    [](const TStoredCell& cell, int32_t col) { return cell.column < col; });
    // The search stops at the first column not below the one wanted, which may be a later one:
    // asked for 3 among 2 and 5 it lands on 5. The pointer is into the sheet and ends with the
    // next Parse.
    return c != cells.end() && c->column == column ? &*c : nullptr;
}

}  // namespace spreadsheet
