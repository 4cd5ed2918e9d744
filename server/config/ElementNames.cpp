/*
 * Checks an element name for a dot or a quotation mark and picks the refusal text that suits the
 * element's category.
 */
#include "config/ElementNames.h"

namespace qrv::config {
namespace {

struct TNameTexts {
    std::string_view Category;
    const char* Dot;
    const char* Quote;
};

constexpr TNameTexts kNameTexts[] = {
    {"Device", "В имени устройства не должно быть точки", "В имени устройства не должно быть кавычек"},
    {"SubDevice", "В имени подустройства не должно быть точки", "В имени подустройства не должно быть кавычек"},
    {"Group", "В имени группы не должно быть точки", "В имени группы не должно быть кавычек"},
    {"Teg", "В имени тега не должно быть точки", "В имени тега не должно быть кавычек"},
};

}  // namespace

// The dot is looked for first, so a."b reports Dot although the quote breaks a rule as well.
TNameMark ForbiddenNameMark(std::string_view name) {
    if (name.find('.') != std::string_view::npos) return TNameMark::Dot;
    if (name.find('"') != std::string_view::npos) return TNameMark::Quote;
    return TNameMark::None;
}

const char* ElementNameRefusal(std::string_view category, std::string_view name) {
    const TNameMark mark = ForbiddenNameMark(name);
    if (mark == TNameMark::None) return nullptr;
    for (const TNameTexts& texts : kNameTexts)
        if (texts.Category == category) return mark == TNameMark::Dot ? texts.Dot : texts.Quote;
    // A bad name in a category without a row, such as "Bus", gets no refusal; the category must
    // match a row letter for letter.
    return nullptr;
}

}  // namespace qrv::config
