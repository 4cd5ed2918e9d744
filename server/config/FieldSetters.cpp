#include "config/FieldSetters.h"

#include <climits>
#include <stdexcept>

#include "core/NumberParsing.h"

namespace qrv::config {

namespace {

TField& Entry(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
              TDataType type) {
    if (index >= grid.Fields.size()) grid.Fields.resize(index + 1);
    TField& field = grid.Fields[index];
    field.Category = std::string(category);
    field.Name = std::string(name);
    field.DataType = type;
    return field;
}

void SetTextValue(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                  TDataType type, std::string_view value) {
    Entry(grid, index, category, name, type).Data = std::string(value);
}

int64_t ItemIndex(const std::vector<std::string>& items, std::string_view value) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return int64_t(i);
    return 0;
}

const TField& At(const FieldSet& grid, size_t index) {
    if (index >= grid.Fields.size()) throw std::out_of_range("no field at that position");
    return grid.Fields[index];
}

template <typename T>
const T& ValueAt(const FieldSet& grid, size_t index) {
    const T* value = std::get_if<T>(&At(grid, index).Data);
    if (!value) throw std::out_of_range("the field holds another kind of value");
    return *value;
}

}  // namespace

std::vector<std::string> SplitComboItems(std::string_view items) {
    std::vector<std::string> result;
    std::string item;
    char quote = 0;
    for (char c : items) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            if (!item.empty()) result.push_back(std::move(item));
            item.clear();
            continue;
        }
        item += c;
    }
    if (!item.empty()) result.push_back(std::move(item));
    return result;
}

void SetStringField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                    std::string_view value) {
    SetTextValue(grid, index, category, name, dtString, value);
}

void SetIPAddressField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                       std::string_view value) {
    SetTextValue(grid, index, category, name, dtIPAddress, value);
}

void SetIntegerField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                     int64_t minimum, int64_t maximum, int64_t value) {
    TField& field = Entry(grid, index, category, name, dtInteger);
    field.Data = value;
    field.MinIntValue = minimum;
    field.MaxIntValue = maximum;
}

void SetExtendedField(FieldSet& grid, size_t index, std::string_view category,
                      std::string_view name, long double minimum, long double maximum,
                      long double value) {
    TField& field = Entry(grid, index, category, name, dtExtended);
    field.Data = value;
    field.MinExtValue = minimum;
    field.MaxExtValue = maximum;
}

void SetBoolField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                  std::string_view items, std::string_view value) {
    TField& field = Entry(grid, index, category, name, dtCombo);
    field.ComboData = SplitComboItems(items);
    field.Data = ItemIndex(field.ComboData, value);
}

void SetListComboField(FieldSet& grid, size_t index, std::string_view category,
                       std::string_view name, std::string_view items, TPropertyList& list,
                       std::string_view key) {
    const std::vector<std::string> choices = SplitComboItems(items);
    // An empty line of the key is filled in place, so no second line of
    // that name appears.
    if (list.Value(key).empty() && !choices.empty()) list.SetValue(key, choices.front());
    TField& field = Entry(grid, index, category, name, dtCombo);
    field.ComboData = choices;
    field.Data = ItemIndex(field.ComboData, list.Value(key));
}

void SetBracedBoolField(FieldSet& grid, size_t index, std::string_view category,
                        std::string_view name, std::string_view items, std::string_view value) {
    const size_t brace = value.find('}');
    SetBoolField(grid, index, category, name, items,
                 brace == value.npos ? value : value.substr(brace + 1));
}

void SetEditScriptField(FieldSet& grid, size_t index, std::string_view category,
                        std::string_view name, std::string_view script) {
    SetTextValue(grid, index, category, name, dtEditScript, script);
}

void SetChangePasswordField(FieldSet& grid, size_t index, std::string_view category,
                            std::string_view name, std::string_view value) {
    SetTextValue(grid, index, category, name, dtChangePassword, value);
}

void SetPasswordField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                      std::string_view value) {
    SetTextValue(grid, index, category, name, dtPassword, value);
}

void SetCalcScaleField(FieldSet& grid, size_t index, std::string_view category,
                       std::string_view name, std::string_view scale) {
    SetTextValue(grid, index, category, name, dtCalcScale, scale);
}

void SetGetStringField(FieldSet& grid, size_t index, std::string_view category,
                       std::string_view name, std::string_view value,
                       const std::vector<std::string>& params) {
    TField& field = Entry(grid, index, category, name, dtGetString);
    field.Data = std::string(value);
    std::string* slots[] = {&field.Param1, &field.Param2, &field.Param3, &field.Param4};
    for (size_t i = 0; i < 4; ++i) *slots[i] = i < params.size() ? params[i] : std::string();
}

void SetLogFileField(size_t& index, TPropertyList& list, FieldSet& grid, bool serverLogOn) {
    if (!serverLogOn) return;
    if (list.Value("CreateLogFile").empty()) list.SetValue("CreateLogFile", "0");
    auto value = ParseWholeInteger(list.Value("CreateLogFile"), INT32_MIN, INT32_MAX);
    if (!value) {
        list.SetValue("CreateLogFile", "0");
        value = 0;
    }
    SetBoolField(grid, index++, grid.Translate("Журнал"), grid.Translate("Разрешение записи"),
                 "false,true", (*value & 1) ? "true" : "false");
}

void StoreLogFileField(size_t& index, TPropertyList& list, const FieldSet& grid, bool serverLogOn) {
    if (!serverLogOn) return;
    const bool on = FieldItem(grid, index++) == "true";
    list.SetValue("CreateLogFile", on ? "1" : "0");
}

const std::string& FieldText(const FieldSet& grid, size_t index) {
    return ValueAt<std::string>(grid, index);
}

int64_t FieldInteger(const FieldSet& grid, size_t index) {
    if (At(grid, index).DataType != dtInteger) throw std::out_of_range("no integer field");
    return ValueAt<int64_t>(grid, index);
}

long double FieldExtended(const FieldSet& grid, size_t index) {
    if (At(grid, index).DataType != dtExtended) throw std::out_of_range("no number field");
    return ValueAt<long double>(grid, index);
}

const std::string& FieldItem(const FieldSet& grid, size_t index) {
    const TField& field = At(grid, index);
    const int64_t selected = ValueAt<int64_t>(grid, index);
    if (field.DataType != dtCombo || selected < 0 || size_t(selected) >= field.ComboData.size())
        throw std::out_of_range("no item selected");
    return field.ComboData[size_t(selected)];
}

}  // namespace qrv::config
