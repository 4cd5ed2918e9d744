#pragma once
// Splitting the lines of an import CSV file into fields. Every occurrence of
// the delimiter text (any length, case-sensitive) ends a field; a delimiter
// at the end of a line adds no empty last field (a;b; gives a and b, n final
// delimiters give n-1 empty fields) and an empty line has no fields.
//
// A field that starts with '"' runs to the closing quote followed by the
// delimiter or the line end, "" inside being one '"'; such a field may hold
// the delimiter and line breaks. A lone '"' inside it (not doubled, not
// followed by the delimiter or the line end), or a quote that is never
// closed, leaves that field to split as above, so files written without
// quoting read as they always did. Quotes are ordinary text when the
// delimiter itself holds '"'.
#include <string>
#include <string_view>
#include <vector>

namespace qrv::importcsv {

struct ImportCsvLineFields {
    std::vector<std::string> fields;
    // Per field: whether it was written between quotes.
    std::vector<bool> quoted;
    // The file line (from 1) the record starts on; SplitImportCsvRecords only.
    size_t line = 0;
    // A quoted field is still open at the end of the line: the caller joins
    // the next line (with the line break between them) and splits again.
    // Only reported when moreLines is set; the fields are then incomplete.
    bool quoteOpen = false;
};

// Splits one line (or lines the caller joined). Without moreLines a field
// whose quote is still open at the end splits as an unquoted one.
ImportCsvLineFields SplitImportCsvLine(std::string_view line, std::string_view delimiter, bool moreLines = false);

// Splits a whole file text into its records: lines end at CR, LF or CR LF,
// a line break at the very end adds no line, empty lines stay (with no
// fields), and a quoted field that runs over line breaks keeps them in its
// value. A quote not closed before the end of the text leaves its line to
// split as an unquoted one; the lines after it are read on their own.
std::vector<std::vector<std::string>> SplitImportCsvText(std::string_view text, std::string_view delimiter);
// The same records with their quoting and the line each starts on.
std::vector<ImportCsvLineFields> SplitImportCsvRecords(std::string_view text, std::string_view delimiter);

}  // namespace qrv::importcsv
