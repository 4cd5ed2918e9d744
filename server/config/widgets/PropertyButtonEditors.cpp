#include "config/widgets/PropertyButtonEditors.h"

#include "config/widgets/VirtualPropertyTree.h"

namespace qrv::config {

void TVTPropertyButtonEdit::SetField(const QModelIndex& node, const TField& field) {
    SetNode(node);
    const std::string* text = std::get_if<std::string>(&field.Data);
    held_ = text ? *text : std::string();
    FEdit->setText(grid_.FieldValueText(field));
}

void TVTPropertyButtonEdit::MyButtonClick() {
    held_ = RunCallback(held_);
    UpdateEdit();
    FEdit->EndEdit();
    update();
}

std::string TVTPropertyButtonEdit::RunCallback(const std::string& value) const {
    return callback_ ? callback_(value) : value;
}

void TVTPropertyButtonEdit::UpdateEdit() { FEdit->setText(QString::fromStdString(held_)); }

void TVTPropertyGetString::SetField(const QModelIndex& node, const TField& field) {
    TVTPropertyButtonEdit::SetField(node, field);
    Param1 = field.Param1;
    Param2 = field.Param2;
    Param3 = field.Param3;
    Param4 = field.Param4;
}

std::string TVTPropertyGetString::RunCallback(const std::string& value) const {
    return onGetString_ ? onGetString_(value, Param1, Param2, Param3, Param4) : value;
}

void TVTPropertyEditFonts::UpdateEdit() {
    FEdit->setText(
        QString::fromStdString(grid_.Fields().Translate("Вызов редактора настройки шрифтов...")));
}

}  // namespace qrv::config
