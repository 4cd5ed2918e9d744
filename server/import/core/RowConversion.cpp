/*
 * Applies one template rule per output column to CSV rows, to colour cells, list errors, select
 * rows and move them. A rule meets a row in two ways: ConvertCsvCell takes the text at the rule's
 * own position, while ConvertRuleValue finds the column by the rule's field name. Both share a
 * cache of script results, which PendingConversions compares with the rows and Remember fills from
 * outside. Even drawing a cell may run a script and change that cache, and there is no lock, so
 * calls on one converter must not overlap.
 */
#include "import/core/RowConversion.h"

#include <set>

#include "import/core/ImportValueChecks.h"

namespace qrv::import {

// Keeps a reference to the rules, so the list must outlive the converter. Captions and cache are
// sized from it once; the list must not grow or be reordered afterwards.
TRowConverter::TRowConverter(const TImportRuleList& rules, TConvertScriptRunner runner)
    : rules_(rules),
      captions_(ImportColumnCaptions(rules)),
      runner_(std::move(runner)),
      cache_(rules.size()) {}

// A failure is cached as an empty optional, so a text that failed once is not tried again. An
// exception from the runner counts as a failure and does not reach the caller.
std::optional<std::string> TRowConverter::RunRuleScript(size_t rule, const std::string& script,
                                                        std::string_view text) {
    // Every run is a fresh state, so a rule gives one result per text.
    auto& cache = cache_.at(rule);
    if (auto found = cache.find(text); found != cache.end()) return found->second;
    std::optional<std::string> result;
    try {
        // Counted before the call, so failed runs are included, and so is an attempt with no
        // runner bound.
        ++scriptRuns_;
        std::string content(text);
        if (runner_ && runner_(script, content) == 0) result = std::move(content);
    } catch (...) {
        result.reset();
    }
    cache.emplace(std::string(text), result);
    return result;
}

std::optional<std::string> TRowConverter::ConvertCsvCell(size_t rule, std::string_view text) {
    const RULEOFIMPORT& r = rules_.at(rule).Rule;
    if (r.IsField) {
        if (r.IsScript) {
            if (r.Script.empty() || text.empty()) return std::nullopt;
            return RunRuleScript(rule, r.Script, text);
        }
        // An empty plain cell is a failure for rules 0 to 2 and an acceptable empty value from
        // rule 3 on: empty text gives nothing at rule 1 but "" at rule 3.
        if (!text.empty() || rule > 2) return std::string(text);
        return std::nullopt;
    }
    // A fixed value ignores the cell's text; an empty fixed value counts as no conversion.
    if (r.IsValue && !r.Value.empty()) return r.Value;
    return std::nullopt;
}

// The order matters: the value may be dereferenced only after the test that there is one.
// CheckValueByKind is true for a rejected value.
bool TRowConverter::CellInError(size_t rule, std::string_view text) {
    const auto converted = ConvertCsvCell(rule, text);
    return !converted || CheckValueByKind(int(rule), *converted);
}

// Compares as many columns as both the row and the rules have. Cells the row lacks are not counted
// here, whereas ConvertRuleValue gives nothing for a field rule whose column is missing.
bool TRowConverter::RowHasErrors(const TImportRow& row) {
    for (size_t c = 0; c < row.Cells.size() && c < rules_.size(); ++c)
        if (CellInError(c, row.Cells[c])) return true;
    return false;
}

std::vector<TPendingConversion> TRowConverter::PendingConversions(const TImportRows& rows) const {
    std::vector<TPendingConversion> pending;
    std::vector<std::set<std::string, std::less<>>> listed(rules_.size());
    const auto need = [&](size_t rule, const std::string& text) {
        // A text already cached or already listed for this rule is passed over; insert reports a
        // duplicate through its second member.
        if (cache_[rule].count(text) || !listed[rule].insert(text).second) return;
        pending.push_back({rule, rules_[rule].Rule.Script, text});
    };
    for (const TImportRow& row : rows)
        for (size_t rule = 0; rule < rules_.size(); ++rule) {
            const RULEOFIMPORT& r = rules_[rule].Rule;
            if (!r.IsField || !r.IsScript || r.Script.empty()) continue;
            // What the cell shows (ConvertCsvCell runs no script on an
            // empty one) and what a move takes (ConvertRuleValue).
            if (rule < row.Cells.size() && !row.Cells[rule].empty()) need(rule, row.Cells[rule]);
            // The named column may differ from the rule's own position, so one row can need two
            // texts for one rule. Empty text is listed here too, because ConvertRuleValue does run
            // the script on it.
            const int column = FindCsvColumn(r.Field);
            if (column >= 0 && size_t(column) < row.Cells.size()) need(rule, row.Cells[size_t(column)]);
        }
    return pending;
}

// emplace leaves an existing entry alone, so a result that arrives after the converter ran the
// script itself is dropped. ScriptRuns does not count remembered results.
void TRowConverter::Remember(const TPendingConversion& conversion, std::optional<std::string> result) {
    cache_.at(conversion.Rule).emplace(conversion.Text, std::move(result));
}

// With equal captions the first column wins; -1 means that no column carries the field's name.
int TRowConverter::FindCsvColumn(const std::string& field) const {
    for (size_t i = 0; i < captions_.size(); ++i)
        if (captions_[i] == field) return int(i);
    return -1;
}

std::optional<std::string> TRowConverter::ConvertRuleValue(size_t rule, const TImportRow& row) {
    const RULEOFIMPORT& r = rules_.at(rule).Rule;
    std::optional<std::string> value;
    if (r.IsField) {
        const int column = FindCsvColumn(r.Field);
        if (column >= 0 && size_t(column) < row.Cells.size()) {
            const std::string& source = row.Cells[size_t(column)];
            // Unlike ConvertCsvCell, an empty source is not turned away here: it is copied or
            // given to the script, and the check by position below decides.
            if (!r.IsScript) value = source;
            else if (!r.Script.empty()) value = RunRuleScript(rule, r.Script, source);
        }
    } else if (r.IsValue && !r.Value.empty()) {
        value = r.Value;
    }
    if (!value || CheckValueByKind(int(rule), *value)) return std::nullopt;
    return value;
}

// The converted value decides the colour alone; the text drawn is the CSV text. Columns beyond the
// rules are drawn plain.
TCsvCellLook CsvCellLook(TRowConverter& converter, size_t rule, const std::string& text) {
    if (rule >= converter.Rules().size()) return {text, false};
    const auto converted = converter.ConvertCsvCell(rule, text);
    if (!converted) return {text.empty() ? "###" : text, true};
    return {text, CheckValueByKind(int(rule), *converted)};
}

std::vector<TImportCheckEntry> CheckCsvRows(const TImportRows& rows, TRowConverter& converter,
                                            const TImportReport& report) {
    std::vector<TImportCheckEntry> entries;
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        // Reports every 200 rows and once after the loop: 450 rows give 0, 200, 400 and 450.
        if (i % 200 == 0) report.Step("Проверка тегов", count, i);
        const TImportRow& row = rows[size_t(i)];
        const int32_t line = i + 2;
        if (row.Cells.empty()) continue;
        // The first column is checked by its caption as read, without running rule 0, so the loop
        // below starts at column 1.
        if (CheckIdentValue(row.Caption())) entries.push_back({line, "1 - " + row.Caption() + " "});
        for (size_t c = 1; c < row.Cells.size() && c < converter.Rules().size(); ++c) {
            const std::string& text = row.Cells[c];
            if (converter.CellInError(c, text))
                entries.push_back({line, std::to_string(c + 1) + " - " + (text.empty() ? "###" : text) + " "});
        }
    }
    report.Step("Проверка тегов", count, count);
    return entries;
}

std::string CopyCheckErrors(const std::vector<TImportCheckEntry>& entries) {
    std::string text;
    for (const auto& entry : entries) text += std::to_string(entry.Line) + ";" + entry.Text + "\r\n";
    return text;
}

// Replaces the earlier selection of every row, including rows that were selected by hand.
void SelectRowsWithoutErrors(TImportRows& rows, TRowConverter& converter) {
    for (auto& row : rows) row.Selected = !converter.RowHasErrors(row);
}

TImportRows MoveRowsConverted(TImportRows& csvRows, TImportRows& tagRows, TRowConverter& converter,
                              std::optional<size_t> targetRow, const TImportReport& report) {
    TImportRows failed;
    TImportRows kept;
    // A target beyond the tag list is treated like none, so the rows go to the end.
    size_t insertAt = targetRow && *targetRow < tagRows.size() ? *targetRow : tagRows.size();
    const int count = int(csvRows.size());
    report.Step("Обработка тегов", count, 0);
    for (int i = 0; i < count; ++i) {
        if (i % 200 == 0) report.Step("Обработка тегов", count, i);
        TImportRow& row = csvRows[size_t(i)];
        if (!row.Selected) {
            kept.push_back(std::move(row));
            continue;
        }
        TImportRow converted;
        bool ok = true;
        // A row moves whole or not at all: the first rule without a value stops the loop, and a
        // row that succeeds has exactly one cell per rule.
        for (size_t r = 0; r < converter.Rules().size() && ok; ++r) {
            auto value = converter.ConvertRuleValue(r, row);
            if (value) converted.Cells.push_back(std::move(*value));
            else ok = false;
        }
        if (!ok) {
            // The copy for the caller must be taken before the row is moved into kept.
            failed.push_back(row);
            kept.push_back(std::move(row));
            continue;
        }
        tagRows.insert(tagRows.begin() + std::ptrdiff_t(insertAt), std::move(converted));
        // Keeps the CSV order: with target row 3, two moved rows land at 3 and 4, and the old row
        // 3 becomes row 5.
        ++insertAt;
    }
    report.Step("Обработка тегов", count, count);
    // Until this assignment csvRows holds rows whose contents were moved out in the loop.
    csvRows = std::move(kept);
    return failed;
}

// Applies no rules or checks and ignores the selection. The CSV rows stay in place, and the copies
// start unselected.
void MoveRowsAsShown(const TImportRows& csvRows, TImportRows& tagRows, const TImportReport& report) {
    const int count = int(csvRows.size());
    report.Step("Обработка тегов", count, 0);
    for (int i = 0; i < count; ++i) {
        if (i % 200 == 0) report.Step("Обработка тегов", count, i);
        TImportRow copy = csvRows[size_t(i)];
        copy.Selected = false;
        tagRows.push_back(std::move(copy));
    }
    report.Step("Обработка тегов", count, count);
}

}  // namespace qrv::import
