/*
 * Keeps the property names in a row list apart and converts a property to and from the single text
 * the dialogs pass around. Join and Split mirror each other around one separator, so the order of
 * parts in the two must stay the same. MakeUniquePropertyName splits a name into base and number,
 * then tries numbers against PropertyNameExists until one is free.
 */
#include "properties/PropertyRows.h"

#include "config/TreeEditing.h"
#include "core/NumberParsing.h"

namespace qrv::drivercraft {
namespace {

constexpr std::string_view kRowSeparator = "{:}";

}  // namespace

// The comparison is exact, case included. With the default -1 no index is skipped, so every row
// counts.
bool PropertyRowList::PropertyNameExists(std::string_view name, int except) const {
    for (size_t i = 0; i < Rows.size(); ++i)
        if (int(i) != except && Rows[i].Caption == name) return true;
    return false;
}

void PropertyRowList::GetPropertyNames(std::vector<std::string>& names) const {
    for (const PropertyRow& row : Rows) names.push_back(row.Caption);
}

std::string PropertyRowText::Join() const {
    std::string text;
    // Six parts each followed by the separator, then the code, give the seven pieces Split
    // expects.
    for (const std::string* part : {&Name, &Comment, &TypeWord, &Value, &Minimum, &Maximum})
        text += *part + std::string(kRowSeparator);
    return text + std::to_string(EditCode);
}

bool PropertyRowText::Split(std::string_view text, PropertyRowText& parts) {
    if (text.empty()) return false;
    std::vector<std::string> pieces;
    for (;;) {
        const size_t at = text.find(kRowSeparator);
        pieces.emplace_back(text.substr(0, at));
        if (at == text.npos) break;
        text.remove_prefix(at + kRowSeparator.size());
    }
    std::string* fields[] = {&parts.Name,  &parts.Comment, &parts.TypeWord,
                             &parts.Value, &parts.Minimum, &parts.Maximum};
    // A short text is accepted: "a{:}b" fills Name and Comment and empties the other four, so
    // nothing from an earlier use of `parts` survives.
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = i < pieces.size() ? pieces[i] : std::string();
    const auto code = pieces.size() > 6 ? ParseWholeInteger(pieces[6], INT32_MIN, INT32_MAX) : std::nullopt;
    parts.EditCode = code ? int32_t(*code) : 1;
    return true;
}

std::string SplitTrailingNumber(std::string_view name, int& number, bool& digitsFound) {
    std::string base = config::StripTrailingNumber(name);
    digitsFound = base.size() != name.size();
    number = config::TrailingNumber(name);
    if (number <= 0) number = 1;
    return base;
}

std::string MakeUniquePropertyName(const PropertyRowList& rows, std::string_view name) {
    int number = 1;
    bool digits = false;
    const std::string base = SplitTrailingNumber(name, number, digits);
    std::string candidate = digits ? base + std::to_string(number) : std::string(name);
    while (rows.PropertyNameExists(candidate)) candidate = base + std::to_string(number++);
    return candidate;
}

}  // namespace qrv::drivercraft
