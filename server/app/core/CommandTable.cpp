// Every action, ribbon button and menu entry of the main window with the
// handler it runs, in one table a reader can check line by line. The plug-in
// entries of the add submenu are bound where they are made (one per
// protocol), and "Добавить тег" by the page of the shown element.
#include "app/core/MainWindowController.h"

namespace qrv::app {

namespace {

constexpr const char* kSubmenu = "opens its submenu";

}  // namespace

std::vector<TCommandBinding> TMainWindowController::CommandTable() {
    TMainActions& a = Actions;
    TWindowMenus& m = Menus;
    const auto add = [this](TUiCommand& item) { return [this, &item] { pupmAllOperationAddClick(item.Tag()); }; };
    const auto element = [this](TUiCommand& item) {
        return [this, &item] { pupmAllOperationRenDelClick(item.Tag()); };
    };
    return {
        // File
        {&a.acNewConfig, [this] { acNewConfigExecute(); }},
        {&a.acLoadConfig, [this] { acLoadConfigExecute(); }},
        {&a.acSaveConfig, [this] { acSaveConfigExecute(); }},
        {&a.acSaveConfigAs, [this] { acSaveConfigAsdxClick(); }},
        {&a.acCopyConfigAs, [this] { acCopyConfigAsExecute(); }},
        {&a.acMakeConfigAsStart, [this] { acMakeConfigAsStartExecute(); }},
        // Server, node and device
        {&a.acAddNode, [this] { pupmAddNodeAndProtocolClick(); }},
        {&a.acAddDevice, [this] { pmiAddPluginDeviceClick(); }},
        {&a.acAddGroup, [this] { acAddGroupExecute(); }},
        {&a.acAddTeg, {}, "bound by the page of an element with protocol tags"},
        // Edit
        {&a.acEditRename, [this] { acEditRenameExecute(); }},
        {&a.acCopy, [this] { acCopyExecute(); }},
        {&a.acPaste, [this] { acPasteExecute(); }},
        {&a.acDelete, [this] { acDeleteExecute(); }},
        {&a.acUndo, [this] { acUndoExecute(); }},
        {&a.acRedo, [this] { acRedoExecute(); }},
        {&a.acMoveUp, [this] { acMoveUpExecute(); }},
        {&a.acMoveDown, [this] { acMoveDownExecute(); }},
        // Run-time mode
        {&a.acStart, [this] { acStartExecute(); }},
        {&a.acStop, [this] { acStopExecute(); }},
        {&a.acExitFromProgram, [this] { acExitFromProgramExecute(); }},
        // Without a category
        {&a.acSetFonts, [this] { acSetFontsExecute(); }},
        {&a.acHelp, [this] { acHelpExecute(); }},
        {&a.acAbout, [this] { acAboutExecute(); }},
        {&a.acDriverConstructor, [this] { acDriverConstructorExecute(); }},
        {&a.acDelNode, {}, "kept with an empty handler"},
        {&a.acDelDevice, {}, "kept with an empty handler"},

        // The element menu of the design tree
        {&m.pmiAddPluginDevice, [this] { pmiAddPluginDeviceClick(); }},
        {&m.pmiAddPluginSubDevice,
         [this] {
             if (Hooks.pmiAddSubDeviceClick) Hooks.pmiAddSubDeviceClick();
         }},
        {&m.pmiAllAdd, {}, kSubmenu},
        {&m.pmiAllAddTagsFromServer,
         [this] {
             if (Hooks.ImportTagsIntoDevice) Hooks.ImportTagsIntoDevice(true);
             else ImportTagsIntoDevice(true);
         }},
        {&m.pmiAllAddNode, add(m.pmiAllAddNode)},
        {&m.pmiAllAddDevice, add(m.pmiAllAddDevice)},
        {&m.pmiAllAddSubDevice, add(m.pmiAllAddSubDevice)},
        {&m.pmiAllAddGroup, add(m.pmiAllAddGroup)},
        {&m.pmiAllAddTag, add(m.pmiAllAddTag)},
        {&m.pmiAllAddPlugin, {}, kSubmenu},
        {&m.pmiAllAddPluginDevice, {}, kSubmenu},
        {&m.pmiAllAddDynamicGroup, {}, "hidden, and does nothing"},
        {&m.pmiAllRename, element(m.pmiAllRename)},
        {&m.pmiAllDouble, element(m.pmiAllDouble)},
        {&m.pmiAllDelete, element(m.pmiAllDelete)},
        {&m.pmiAllDeleteMany, element(m.pmiAllDeleteMany)},
        {&m.pmiAllCat, element(m.pmiAllCat)},
        {&m.pmiAllCatMany, element(m.pmiAllCatMany)},
        {&m.pmiAllCopy, element(m.pmiAllCopy)},
        {&m.pmiAllCopyMany, element(m.pmiAllCopyMany)},
        {&m.pmiAllPaste, element(m.pmiAllPaste)},
        {&m.pmiAllImportNode, element(m.pmiAllImportNode)},
        {&m.pmiAllExportNode, element(m.pmiAllExportNode)},
        {&m.pmiAllImportDevice, element(m.pmiAllImportDevice)},
        {&m.pmiAllExportDevice, element(m.pmiAllExportDevice)},
        {&m.pmiAllVisibleTegs, element(m.pmiAllVisibleTegs)},
        {&m.pmiAllTagsInWork, element(m.pmiAllTagsInWork)},
        {&m.pmiAllDevicesInWork, element(m.pmiAllDevicesInWork)},
        {&m.pmiAllTagsHDA, element(m.pmiAllTagsHDA)},
        {&m.pmiAllTagsIEC104, element(m.pmiAllTagsIEC104)},
        {&m.pmiAllTagsMQTT, element(m.pmiAllTagsMQTT)},
        {&m.pmiExtOprionForDevice, [this] { pmiExtOprionForDeviceClick(); }},
        {&m.pmiAllExportTags, element(m.pmiAllExportTags)},
        {&m.pmiAllImportTags, [this] { ImportTagsIntoDevice(false); }},
        {&m.pmiDriverHelp, element(m.pmiDriverHelp)},
        {&m.pmiProtocolHelp, element(m.pmiProtocolHelp)},
        // The menu of the server element
        {&m.pupmAddNodeAndProtocol, [this] { pupmAddNodeAndProtocolClick(); }},
        {&m.pupmNodesInWork, [this] { BulkSettingsLauncher(5); }},
        {&m.pupmImportNode, [this] { pmImportNodeClick(); }},
        // The menu of the tag list
        {&m.pupmmiSelectAll, [this] { pupmmiSelectAllClick(); }},
        {&m.pmiAllCopyGroup, {}, "the server's tag list gives it no handler"},
        // The menu of the message lists
        {&m.pupmTempStop, [this] { pupmTempStopClick(); }},
        {&m.pupmClear, [this] { pupmClearClick(); }},
        {&m.pupmCopyMesToClipboard, [this] { pupmCopyMesToClipboardClick(); }},
        // The edit-lock menus and the notification-area menu
        {&m.pmiEnableCfgEdit, [this] { pmiEnableCfgEditClick(); }},
        {&m.pmiHacking, {}, "a disabled line that only tells"},
        {&m.Sh, [this] { ShClick(); }},
    };
}

void TMainWindowController::BindCommands() {
    for (TCommandBinding& line : CommandTable()) {
        if (line.Handler) line.Command->Bind(std::move(line.Handler));
        else line.Command->Unbind();
    }
}

void TMainWindowController::acSetFontsExecute() { EditFonts("F"); }

void TMainWindowController::acAboutExecute() {
    if (Ports.TreeDialogs) Ports.TreeDialogs->ShowAbout();
}

}  // namespace qrv::app
