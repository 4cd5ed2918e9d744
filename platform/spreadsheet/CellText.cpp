/*
 * Turns a stored cell into display text, choosing the conversion by the cell's type. Numbers are
 * parsed and printed anew, shared strings are looked up by index, booleans become words, and the
 * text types are passed on with little or no change. A cell without a value gives an empty text,
 * while a value that cannot be converted gives nothing, so callers can tell the two apart.
 */
#include "spreadsheet/CellText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "spreadsheet/XmlPart.h"

namespace spreadsheet {
namespace {

// Whole numbers up to this are written with all their digits.
constexpr double kWholeLimit = 1e15;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "1.5e+20" as "1.5E20", "1e-05" as "1E-5".
std::string ExponentText(std::string text) {
    const size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::string digits = text.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.erase(0, 1);
    // Drops leading zeros but leaves one digit when all are zeros: "05" becomes "5", "00" becomes
    // "0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return text.substr(0, e) + "E" + (negative ? "-" : "") + digits;
}

std::optional<std::string> SharedString(const std::string& stored, const std::vector<std::string>& table) {
    const std::string_view digits = Trimmed(stored);
    size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The parse must use up the whole text, so "12x" is refused rather than read as 12; the index
    // counts from 0.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || index >= table.size())
        return std::nullopt;
    return table[index];
}

std::optional<std::string> BooleanText(const std::string& stored) {
    const std::string_view v = Trimmed(stored);
    if (v == "1" || v == "true") return "True";
    if (v == "0" || v == "false") return "False";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> NumberText(const std::string& stored) {
    const std::string_view digits = Trimmed(stored);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars also accepts "inf" and "nan", which the last test turns away.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    char text[40];
    // Minus zero equals 0 and is printed from 0.0, so no "-0" appears. 1e15 is no longer below the
    // limit and comes out as "1e+15", then "1E15"; 0.1 stored as 0.10000000000000001 comes out as
    // "0.1".
    if (value == std::trunc(value) && std::fabs(value) < kWholeLimit)
        std::snprintf(text, sizeof text, "%.0f", value == 0 ? 0.0 : value);
    else
        std::snprintf(text, sizeof text, "%.15g", value);
    return ExponentText(text);
}

std::optional<std::string> StoredCellText(const TStoredCell& cell, const std::vector<std::string>& sharedStrings) {
    if (!cell.hasValue) return std::string();
    if (cell.type.empty() || cell.type == "n") return NumberText(cell.value);
    if (cell.type == "s") return SharedString(cell.value, sharedStrings);
    if (cell.type == "b") return BooleanText(cell.value);
    if (cell.type == "inlineStr") return cell.value;
    if (cell.type == "str") return UndoStringEscapes(cell.value);
    if (cell.type == "e" || cell.type == "d") return cell.value;
    return std::nullopt;
}

}  // namespace spreadsheet
