#pragma once
// What the nodeview keeps for the whole run, shared by every TDMProp: the
// working values of the property settings page, its choice and
// synchronisation lists, the category of the node the main window shows,
// the device page's editor-only flag, and the editor routines the lists name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nodeview/ChoiceEditors.h"
#include "nodeview/ComboItemList.h"

namespace qrv::drivercraft {

struct PropertyPageState {
    PropertyPageState();
    PropertyPageState(const PropertyPageState&) = delete;
    PropertyPageState& operator=(const PropertyPageState&) = delete;

    int32_t InitBool = 0;  // TMyBool index
    double InitNumber = 0;
    double MinNumber = 0;
    double MaxNumber = 100;
    std::string InitText;
    std::string ChoiceText;
    std::string SyncText;
    // Readable until the next property settings page is built.
    std::unique_ptr<ComboItemList> ChoiceList;
    std::unique_ptr<ComboItemList> SyncList;

    // The Category of the node the main window shows.
    std::string CurrentNodeCategory;
    // "Использовать только в редакторе" of the device page (NoEnableInRuntime).
    uint8_t EditorOnly = 0;

    ComboEditorRegistry Editors;
    int ChoiceEditorEntry = 0;
    int SyncEditorEntry = 0;

    // What the two editor routines work with: the forms, the main window's
    // property names and the name being edited, and the chooser's "Готово".
    ChoiceDialogs* Dialogs = nullptr;
    std::function<std::vector<std::string>()> PropertyNames;
    std::function<std::string()> EditedPropertyName;
    std::function<void()> EnableChooserDone;

    // Line 3 of the choice list, line 4 of the synchronisation list; empty
    // without the list or with too few lines.
    std::string GetComboItemText() const;
    std::string GetComboDataItemText() const;
};

}  // namespace qrv::drivercraft
