#pragma once
// Converting CSV rows through the rules of the template: a cell as shown,
// a row when it is moved to the tag list, the value checks by rule
// position, the check list of the step's opening and the moves.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/core/ImportCsvReader.h"
#include "import/core/ImportRows.h"
#include "import/core/ImportRules.h"

namespace qrv::import {

// Runs a stored conversion script on a text: 0 and the new text in
// `content`, anything else a failure. The program binds the editors'
// conversion runner.
using TConvertScriptRunner = std::function<int(std::string_view script, std::string& content)>;

// One conversion a set of rows needs: the rule's script on a text.
struct TPendingConversion {
    size_t Rule = 0;
    std::string Script;
    std::string Text;
    bool operator==(const TPendingConversion&) const = default;
};

class TRowConverter {
public:
    TRowConverter(const TImportRuleList& rules, TConvertScriptRunner runner);

    const TImportRuleList& Rules() const { return rules_; }
    const std::vector<std::string>& Captions() const { return captions_; }

    // The converted text of what a CSV cell shows; nothing on failure.
    std::optional<std::string> ConvertCsvCell(size_t rule, std::string_view text);
    // The conversion failed or the value fails the check of its position.
    bool CellInError(size_t rule, std::string_view text);
    // A row is in error when any of its cells is.
    bool RowHasErrors(const TImportRow& row);
    // The converted value of a rule for a row being moved, checked.
    std::optional<std::string> ConvertRuleValue(size_t rule, const TImportRow& row);

    // Script runs so far (results are kept per rule and text). A value
    // whose conversion fails, by its budget too, fails alone.
    int64_t ScriptRuns() const { return scriptRuns_; }

    // The conversions that the cells and the moves of the rows need and
    // that have not run yet, each rule and text once, in row order. Run
    // elsewhere (beside the window) and remembered, they are not run again.
    std::vector<TPendingConversion> PendingConversions(const TImportRows& rows) const;
    void Remember(const TPendingConversion& conversion, std::optional<std::string> result);

private:
    std::optional<std::string> RunRuleScript(size_t rule, const std::string& script, std::string_view text);
    int FindCsvColumn(const std::string& field) const;

    const TImportRuleList& rules_;
    std::vector<std::string> captions_;
    TConvertScriptRunner runner_;
    std::vector<std::map<std::string, std::optional<std::string>, std::less<>>> cache_;
    int64_t scriptRuns_ = 0;
};

// How a CSV cell is drawn: red when its conversion or check fails; a cell
// whose conversion fails and that is empty shows "###".
struct TCsvCellLook {
    std::string Text;
    bool Red = false;
    bool operator==(const TCsvCellLook&) const = default;
};
TCsvCellLook CsvCellLook(TRowConverter& converter, size_t rule, const std::string& text);

struct TImportCheckEntry {
    int32_t Line = 0;
    std::string Text;
    bool operator==(const TImportCheckEntry&) const = default;
};

// The check of all rows, row i being line i + 2 of the file.
std::vector<TImportCheckEntry> CheckCsvRows(const TImportRows& rows, TRowConverter& converter,
                                            const TImportReport& report);
// "line;text" lines, each ended by CR LF.
std::string CopyCheckErrors(const std::vector<TImportCheckEntry>& entries);

// Rows a selection may take ("Выделить"): the rows without errors.
void SelectRowsWithoutErrors(TImportRows& rows, TRowConverter& converter);

// Moves the selected CSV rows, converted, into the tag list before the
// target row (none: at the end), in their order. Rows that fail stay, with
// their selection, and are returned.
TImportRows MoveRowsConverted(TImportRows& csvRows, TImportRows& tagRows, TRowConverter& converter,
                              std::optional<size_t> targetRow, const TImportReport& report);
// Appends every CSV row to the tag list as it is.
void MoveRowsAsShown(const TImportRows& csvRows, TImportRows& tagRows, const TImportReport& report);

}  // namespace qrv::import
