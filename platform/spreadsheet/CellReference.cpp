/*
 * Turns the text of cell references, row numbers and ranges into positions counted from 1, or into
 * nothing when the text does not fit. A reference is split into a run of letters and a run of
 * digits, each converted by a helper that gives up once the sheet's limit is passed. A range
 * parses both its ends as single references.
 */
#include "spreadsheet/CellReference.h"

namespace spreadsheet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Digits only, at most the limit; the number must not start with 0.
std::optional<int32_t> Number(std::string_view text, int32_t limit) {
    if (text.empty() || text.front() == '0') return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long run of digits cannot overflow the value.
        if (value > limit) return std::nullopt;
    }
    return int32_t(value);
}

// Base 26 without a zero digit, A as 1 and Z as 26: "AB" gives 1 * 26 + 2 = 28. The caller passes
// letters only; nothing else is checked here.
std::optional<int32_t> ColumnNumber(std::string_view letters) {
    if (letters.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : letters) {
        value = value * 26 + (Upper(c) - 'A' + 1);
        if (value > kMaxColumns) return std::nullopt;
    }
    return int32_t(value);
}

std::string_view WithoutDollar(std::string_view text) {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<TCellPosition> ParseCellReference(std::string_view text) {
    text = WithoutDollar(text);
    size_t letters = 0;
    while (letters < text.size() && Upper(text[letters]) >= 'A' && Upper(text[letters]) <= 'Z') ++letters;
    const auto column = ColumnNumber(text.substr(0, letters));
    const auto row = Number(WithoutDollar(text.substr(letters)), kMaxRows);
    if (!column || !row) return std::nullopt;
    return TCellPosition{*row, *column};
}

std::optional<int32_t> ParseRowNumber(std::string_view text) { return Number(text, kMaxRows); }

std::optional<int32_t> LastRowOfRange(std::string_view text) {
    const size_t colon = text.find(':');
    // Without a colon this takes the whole text.
    const auto first = ParseCellReference(text.substr(0, colon));
    if (!first) return std::nullopt;
    if (colon == std::string_view::npos) return first->row;
    const auto last = ParseCellReference(text.substr(colon + 1));
    if (!last || last->row < first->row) return std::nullopt;
    return last->row;
}

}  // namespace spreadsheet
