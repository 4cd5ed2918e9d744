#include "properties/PropertyCommands.h"

#include "properties/PropertyColumns.h"
#include "properties/PropertyJson.h"
#include "properties/PropertyTypes.h"

namespace qrv::drivercraft {
namespace {

std::string OrElse(std::string text, const std::string& fallback) { return text.empty() ? fallback : text; }

}  // namespace

PropertyListCommands::PropertyListCommands(PropertyRowList& rows, PropertyDialogs& dialogs,
                                           const ProgramServices& services,
                                           std::function<config::TPropertyList*()> node,
                                           std::function<void()> saveUndo)
    : rows_(rows), dialogs_(dialogs), services_(services), node_(std::move(node)), saveUndo_(std::move(saveUndo)) {}

bool PropertyListCommands::RowFromText(const std::string& text, PropertyRow& row) const {
    PropertyRowText parts;
    if (!PropertyRowText::Split(text, parts)) return false;
    int32_t editable = 0, view = viNone;
    SplitEditCode(parts.EditCode, editable, view);
    const std::string choice = OrElse(dialogs_.Chooser().GetComboItemText(), parts.Minimum);
    const std::string data = OrElse(dialogs_.Chooser().GetComboDataItemText(), parts.Maximum);
    std::string minimum = parts.Minimum, maximum = parts.Maximum;
    if (parts.TypeWord == "combo") {
        minimum = choice;
        maximum.clear();
    } else if (parts.TypeWord == "combodata") {
        minimum = choice;
        maximum = data;
    } else if (parts.TypeWord == "string" || parts.TypeWord == "bool") {
        minimum.clear();
        maximum.clear();
    } else if (parts.TypeWord == "password") {
        maximum.clear();
    }
    row.Caption = parts.Name;
    row.SubItems = {parts.TypeWord, parts.Comment, EditColumnText(services_, editable == 1),
                    ViewColumnText(services_, view), parts.Value, minimum, maximum};
    return true;
}

PropertySettings PropertyListCommands::SettingsOf(const PropertyRow& row) const {
    PropertySettings settings;
    settings.Name = row.Caption;
    settings.Comment = row.At(ColumnComment);
    settings.Editable = RowIsEditable(row, services_) ? 1 : 0;
    settings.View = RowView(row, services_);
    settings.Type = GetPropertyTypeIndex(row.At(ColumnType));
    settings.Value = row.At(ColumnValue);
    settings.Minimum = row.At(ColumnType) == "password" ? (row.At(ColumnMinimum) == "tpswAscii" ? "0" : "1")
                                                        : row.At(ColumnMinimum);
    settings.Maximum = row.At(ColumnMaximum);
    return settings;
}

void PropertyListCommands::StoreAndFill() {
    config::TPropertyList* node = node_ ? node_() : nullptr;
    if (!node) return;
    FillPropertyList(rows_, services_, StorePropertyList(rows_, *node, services_));
}

void PropertyListCommands::CommonEnding() {
    StoreAndFill();
    if (saveUndo_) saveUndo_();
}

void PropertyListCommands::Add() {
    EditedPropertyName.clear();
    PropertyRow row;
    if (!RowFromText(dialogs_.RunAddPropertyDialog(rows_), row)) return;
    rows_.Rows.push_back(std::move(row));
    CommonEnding();
}

void PropertyListCommands::Edit() {
    if (!rows_.HasSelection()) return;
    const int index = rows_.Selected;
    EditedPropertyName = rows_.Rows[size_t(index)].Caption;
    const PropertySettings start = SettingsOf(rows_.Rows[size_t(index)]);
    PropertyRow row;
    if (!RowFromText(dialogs_.RunEditPropertyDialog(rows_, index, start), row)) return;
    rows_.Rows[size_t(index)] = std::move(row);
    CommonEnding();
}

void PropertyListCommands::Delete() {
    if (!rows_.HasSelection()) return;
    const int index = rows_.Selected;
    const size_t count = rows_.Rows.size();
    rows_.Rows.erase(rows_.Rows.begin() + index);
    StoreAndFill();
    if (count > 1 && index > 1 && size_t(index - 1) < rows_.Rows.size()) rows_.Selected = index - 1;
    if (saveUndo_) saveUndo_();
}

void PropertyListCommands::Duplicate() {
    if (!rows_.HasSelection()) return;
    const int index = rows_.Selected;
    PropertyRow copy = rows_.Rows[size_t(index)];
    copy.Caption = MakeUniquePropertyName(rows_, copy.Caption);
    rows_.Rows.insert(rows_.Rows.begin() + index + 1, std::move(copy));
    CommonEnding();
    if (size_t(index + 1) < rows_.Rows.size()) rows_.Selected = index + 1;
}

bool PropertyListCommands::MovePropertyRow(int from, int to) {
    const PropertyRow copy = rows_.Rows[size_t(from)];
    const bool last = size_t(to) + 1 == rows_.Rows.size();
    const int at = last ? int(rows_.Rows.size()) : (to > from ? to + 1 : to);
    rows_.Rows.insert(rows_.Rows.begin() + at, copy);
    rows_.Rows.erase(rows_.Rows.begin() + (at < from ? from + 1 : from));
    rows_.Selected = to;
    if (config::TPropertyList* node = node_ ? node_() : nullptr) StorePropertyList(rows_, *node, services_);
    return true;
}

bool PropertyListCommands::MoveUp() {
    if (!rows_.HasSelection() || rows_.Selected == 0) return false;
    MovePropertyRow(rows_.Selected, rows_.Selected - 1);
    if (saveUndo_) saveUndo_();
    return true;
}

bool PropertyListCommands::MoveDown() {
    if (!rows_.HasSelection() || size_t(rows_.Selected) + 1 == rows_.Rows.size()) return false;
    MovePropertyRow(rows_.Selected, rows_.Selected + 1);
    if (saveUndo_) saveUndo_();
    return true;
}

void PropertyListCommands::Copy() {
    if (!rows_.HasSelection()) return;
    CopiedPropertyRows = {rows_.Rows[size_t(rows_.Selected)]};
}

void PropertyListCommands::CopyPlus() {
    if (rows_.HasSelection()) CopiedPropertyRows.push_back(rows_.Rows[size_t(rows_.Selected)]);
}

void PropertyListCommands::CopyAll() {
    CopiedPropertyRows.insert(CopiedPropertyRows.end(), rows_.Rows.begin(), rows_.Rows.end());
}

void PropertyListCommands::Insert() {
    for (PropertyRow copy : CopiedPropertyRows) {
        copy.Caption = MakeUniquePropertyName(rows_, copy.Caption);
        const int at = rows_.HasSelection() ? rows_.Selected + 1 : int(rows_.Rows.size());
        rows_.Rows.insert(rows_.Rows.begin() + at, std::move(copy));
        CommonEnding();
        if (size_t(at) < rows_.Rows.size()) rows_.Selected = at;
    }
}

}  // namespace qrv::drivercraft
