#pragma once
// The rows of the property list of the current node (lvProperties), kept
// apart from any widget: a caption (the property's name) and seven
// sub-items per row, with the selected row. Whatever shows the list
// (the main window's eight-column view) reads and selects through this.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::drivercraft {

// Sub-items of a row, in column order after the caption.
enum PropertyColumn : size_t {
    ColumnType = 0,      // "Тип данных": the type word
    ColumnComment = 1,   // "Комментарий"
    ColumnEdit = 2,      // "Редактирование": "Разрешено" or "Запрещено", translated
    ColumnView = 3,      // "Отображение": "В регионе", "В адресе" or "Не отображать", translated
    ColumnValue = 4,     // "Значение"
    ColumnMinimum = 5,   // "Минимум/Выбор"
    ColumnMaximum = 6,   // "Максимум/Тип"
};
inline constexpr size_t kPropertySubItems = 7;

struct PropertyRow {
    std::string Caption;
    std::array<std::string, kPropertySubItems> SubItems;

    const std::string& At(PropertyColumn column) const { return SubItems[column]; }
    bool operator==(const PropertyRow&) const = default;
};

struct PropertyRowList {
    std::vector<PropertyRow> Rows;
    // The selected (and focused) row, -1 for none.
    int Selected = -1;

    bool HasSelection() const { return Selected >= 0 && size_t(Selected) < Rows.size(); }
    void Clear() {
        Rows.clear();
        Selected = -1;
    }
    // A row other than `except` (-1: none) has exactly that caption.
    bool PropertyNameExists(std::string_view name, int except = -1) const;
    // Appends every caption, in row order.
    void GetPropertyNames(std::vector<std::string>& names) const;
};

// A property as the dialogs hand it over: name, comment, type word, value,
// minimum, maximum and edit code joined by "{:}".
struct PropertyRowText {
    std::string Name;
    std::string Comment;
    std::string TypeWord;
    std::string Value;
    std::string Minimum;
    std::string Maximum;
    int32_t EditCode = 1;

    std::string Join() const;
    // The parts by position; a missing edit code (or one that is no number)
    // counts as 1. Nothing for an empty text.
    static bool Split(std::string_view text, PropertyRowText& parts);
};

// The name without its trailing digits; `number` is those digits, 1 when
// there are none or they give 0 or less or no number.
std::string SplitTrailingNumber(std::string_view name, int& number, bool& digitsFound);

// The name itself when no row has it, else its base followed by the first
// number (from its own, or 1) that makes a free name.
std::string MakeUniquePropertyName(const PropertyRowList& rows, std::string_view name);

}  // namespace qrv::drivercraft
