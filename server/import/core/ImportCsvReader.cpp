/*
 * Turns a CSV file into import rows shaped by the template's rules. ReadImportCsv decodes and
 * splits the text, takes the first line as the header and holds it against the rules twice: by
 * number of columns, then by name through MatchTemplateFields, which stores each rule's column in
 * FieldIndex. CsvCellText relies on those indexes for the data lines, so the matching has to come
 * before the first row is built.
 */
#include "import/core/ImportCsvReader.h"

#include <fstream>
#include <iterator>

#include "CommandFileText.h"
#include "importcsv/ImportCsvSplit.h"
#include "win/TextCase.h"

namespace qrv::import {

namespace {

// Cuts bytes up to 32 at both ends, so spaces, tabs and line breaks. Without the cast to unsigned
// char, UTF-8 bytes from 128 up would compare as negative where char is signed and be cut too.
std::string TrimmedField(const std::string& field) {
    size_t from = 0, to = field.size();
    while (from < to && static_cast<unsigned char>(field[from]) <= 32) ++from;
    while (to > from && static_cast<unsigned char>(field[to - 1]) <= 32) --to;
    return field.substr(from, to - from);
}

}  // namespace

std::string TImportReport::T(std::string_view literal) const {
    return Translator ? Translator->TranslateText(literal) : std::string(literal);
}

void TImportReport::Show(std::string_view literal) const {
    if (ShowServerMessage) ShowServerMessage(T(literal));
}

void TImportReport::Step(std::string_view literal, int total, int current) const {
    if (Progress) Progress(T(literal), total, current);
}

std::vector<std::string> TemplateFieldNamesOf(const TImportRuleList& rules) {
    std::vector<std::string> names;
    for (const auto& rule : rules)
        if (rule.Rule.IsField) names.push_back(rule.Rule.Field);
    return names;
}

int DuplicateFieldCountOf(const std::vector<std::string>& names) {
    int count = 0;
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (win::TextEqualsNoCase(names[i], names[j])) {
                ++count;
                // One earlier match is enough: Name, name, NAME count as 2 repeats, not 3.
                break;
            }
    return count;
}

std::vector<std::string> ImportColumnCaptions(const TImportRuleList& rules) {
    std::vector<std::string> captions;
    for (const auto& rule : rules)
        captions.push_back(rule.Rule.IsField && !rule.Rule.Field.empty() ? rule.Rule.Field : "---");
    return captions;
}

std::string ImportDelimiter(std::string_view delimiterText) {
    return delimiterText.find("tab") != std::string_view::npos ? "\t" : std::string(delimiterText);
}

bool MatchTemplateFields(TImportRuleList& rules, const std::vector<std::string>& header) {
    for (auto& entry : rules) {
        RULEOFIMPORT& rule = entry.Rule;
        rule.FieldIndex = -1;
        if (!rule.IsField) continue;
        for (size_t i = 0; i < header.size(); ++i)
            if (win::TextEqualsNoCase(header[i], rule.Field)) {
                rule.FieldIndex = int32_t(i);
                break;
            }
        // Rules after the missing one keep the FieldIndex they had, so the indexes are of use only
        // after a true result.
        if (rule.FieldIndex < 0) return false;
    }
    return true;
}

std::string CsvCellText(const RULEOFIMPORT& rule, const std::vector<std::string>& fields) {
    if (rule.IsField) {
        // A line with fewer fields than the header gives "###" here instead of a read past its
        // end.
        if (rule.Field.empty() || rule.FieldIndex < 0 || size_t(rule.FieldIndex) >= fields.size()) return "###";
        return fields[size_t(rule.FieldIndex)];
    }
    if (rule.IsValue) return TrimmedField(rule.Value);
    return "???";
}

bool ReadImportCsv(const std::string& path, std::string_view delimiterText, TImportRuleList& rules,
                   TImportRows& rows, const TImportReport& report) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A file that cannot be opened leaves the old rows in place; the later failures return with
    // rows empty.
    rows.clear();
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) return false;
    const std::string text = util::DecodeCommandFileText(bytes).utf8;
    auto lines = importcsv::SplitImportCsvText(text, ImportDelimiter(delimiterText));
    if (lines.empty()) return false;
    const std::vector<std::string> header = std::move(lines.front());
    if (header.empty()) {
        report.Show("В CSV файле нет шапки");
        return false;
    }
    const auto fieldNames = TemplateFieldNamesOf(rules);
    const int total = int(fieldNames.size());
    // Rules that share a column need it only once in the header. Fields Name, Type, name give a
    // total of 3 with 1 duplicate, so 2 columns pass (3 - 2 = 1) and 1 column is refused (3 - 1 =
    // 2).
    if (int(header.size()) < total && total - int(header.size()) != DuplicateFieldCountOf(fieldNames)) {
        report.Show("Число столбцов в CSV файле меньше чем в шаблоне");
        return false;
    }
    if (!MatchTemplateFields(rules, header)) {
        report.Show("В CSV файле отсутствуют необходимые поля");
        return false;
    }
    const int count = int(lines.size()) - 1;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // With 450 data lines this reports at 0, 200 and 400; the call after the loop reports the
        // full 450.
        if (i % 200 == 0) report.Step("Загрузка файла", count, i);
        std::vector<std::string>& fields = lines[size_t(i) + 1];
        for (auto& field : fields) field = TrimmedField(field);
        TImportRow row;
        row.Cells.reserve(rules.size());
        for (const auto& rule : rules) row.Cells.push_back(CsvCellText(rule.Rule, fields));
        rows.push_back(std::move(row));
    }
    report.Step("Загрузка файла", count, count);
    return true;
}

}  // namespace qrv::import
