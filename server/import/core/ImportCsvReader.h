#pragma once
// Reading the CSV file of an import into the rows of the CSV list: one row
// per data line, one cell per rule of the template, the rules' column
// indexes matched against the header.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigHooks.h"
#include "import/core/ImportRows.h"
#include "import/core/ImportRules.h"

namespace qrv::import {

// How the import reports: messages (translated here) go to the server's
// message box; progress gets its text, the total and the current count.
struct TImportReport {
    const config::TextTranslator* Translator = nullptr;
    std::function<void(const std::string& text)> ShowServerMessage;
    std::function<void(const std::string& text, int total, int current)> Progress;

    std::string T(std::string_view literal) const;
    void Show(std::string_view literal) const;
    void Step(std::string_view literal, int total, int current) const;
};

// The Field of every rule that takes a column, in rule order, duplicates
// kept; and how many of them repeat an earlier one (letter case ignored).
std::vector<std::string> TemplateFieldNamesOf(const TImportRuleList& rules);
int DuplicateFieldCountOf(const std::vector<std::string>& names);

// The column captions of the lists: a rule's Field, or "---" when it takes
// no column or its Field is empty.
std::vector<std::string> ImportColumnCaptions(const TImportRuleList& rules);

// "tab" anywhere in the text stands for the tab character.
std::string ImportDelimiter(std::string_view delimiterText);

// Fills every rule's FieldIndex from the header (letter case ignored, no
// trimming); false when a rule's field is missing.
bool MatchTemplateFields(TImportRuleList& rules, const std::vector<std::string>& header);

// The text a rule's cell shows for a line's (trimmed) fields.
std::string CsvCellText(const RULEOFIMPORT& rule, const std::vector<std::string>& fields);

// Reads the file into rows (emptied first). A byte-order mark selects
// UTF-8 or UTF-16, else the bytes are Windows-1251. Lines split by the
// import's CSV rule (a quoted field may hold the delimiter and line
// breaks). True also for a file of the header alone. The caller empties
// the tag list as well.
bool ReadImportCsv(const std::string& path, std::string_view delimiterText, TImportRuleList& rules,
                   TImportRows& rows, const TImportReport& report);

}  // namespace qrv::import
