#include "config/widgets/PropertyButtonEditors.h"

#include "config/widgets/PropertyGridView.h"

namespace qrv::config {

void TVTPropertyButtonEdit::SetField(const QModelIndex& node, const std::string& held) {
    SetNode(node);
    held_ = held;
    FEdit->setText(grid_.NodeValueText(node).value_or(QString()));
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

void TVTPropertyGetString::SetParams(const TField& field) {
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
        grid_.Translate("Вызов редактора настройки шрифтов..."));
}

}  // namespace qrv::config
