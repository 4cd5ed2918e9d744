#include "nodeview/PropertyPageState.h"

namespace qrv::drivercraft {

PropertyPageState::PropertyPageState() {
    ChoiceEditorEntry = Editors.Register([this](const std::string& text) {
        return Dialogs ? EditChoiceString(text, *Dialogs, EnableChooserDone) : text;
    });
    SyncEditorEntry = Editors.Register([this](const std::string& text) {
        if (!Dialogs) return text;
        return EditSyncString(text, GetComboItemText(), PropertyNames ? PropertyNames() : std::vector<std::string>(),
                              EditedPropertyName ? EditedPropertyName() : std::string(), *Dialogs, EnableChooserDone);
    });
}

std::string PropertyPageState::GetComboItemText() const {
    return ChoiceList && ChoiceList->Lines.size() >= 4 ? ChoiceList->Lines[3] : std::string();
}

std::string PropertyPageState::GetComboDataItemText() const {
    return SyncList && SyncList->Lines.size() >= 5 ? SyncList->Lines[4] : std::string();
}

}  // namespace qrv::drivercraft
