// Every action, ribbon button and menu entry of the main window with the
// handler it runs, in one table a reader can check line by line; the lines
// that change the project or write it are edits, which the edit lock
// makes do nothing. The plug-in
// entries of the add submenu are bound where they are made (one per
// protocol), and "Добавить тег" by the page of the shown element.
#include "app/core/MainWindowController.h"

namespace qrv::app {

namespace {

// The Idle text shared by the entries that only open a submenu.
constexpr const char* kSubmenu = "opens its submenu";

}  // namespace

// Builds the table anew on each call and returns it by value; nothing is bound until BindCommands
// walks it. The handlers capture this and references to members of Actions and Menus, so the
// controller must outlive every command bound from here.
std::vector<TCommandBinding> TMainWindowController::CommandTable() {
    TMainActions& a = Actions;
    TWindowMenus& m = Menus;
    // The item's Tag is read when the command runs, not when the table is built, so a tag changed
    // later is the one passed on. The item is held by reference and must be a lasting member, not
    // a local.
    const auto add = [this](TUiCommand& item) { return [this, &item] { pupmAllOperationAddClick(item.Tag()); }; };
    // Works as add does, but sends the tag to the shared handler for rename, copy, delete, import,
    // export and the other element operations.
    const auto element = [this](TUiCommand& item) {
        return [this, &item] { pupmAllOperationRenDelClick(item.Tag()); };
    };
    // Wrap a line in this when it changes the project or writes it. Lines without a handler stay
    // unwrapped: the wrapper is itself a handler, so BindCommands would no longer see them as
    // empty.
    const auto edit = [this](TUiCommand::Handler handler) { return UnlessEditLocked(std::move(handler)); };
    // Copying and exporting lines are left unwrapped and so run under the edit lock too. Some
    // handlers serve two commands, such as pupmAddNodeAndProtocolClick for acAddNode and the
    // server menu's entry, so a change to one reaches both.
    return {
        // File
        {&a.acNewConfig, [this] { NewConfigCommand(); }},
        {&a.acLoadConfig, [this] { acLoadConfigExecute(); }},
        {&a.acSaveConfig, edit([this] { acSaveConfigExecute(); })},
        {&a.acSaveConfigAs, edit([this] { acSaveConfigAsdxClick(); })},
        {&a.acCopyConfigAs, [this] { acCopyConfigAsExecute(); }},
        {&a.acMakeConfigAsStart, [this] { acMakeConfigAsStartExecute(); }},
        // Server, node and device
        {&a.acAddNode, edit([this] { pupmAddNodeAndProtocolClick(); })},
        {&a.acAddDevice, edit([this] { pmiAddPluginDeviceClick(); })},
        {&a.acAddGroup, edit([this] { acAddGroupExecute(); })},
        {&a.acAddTeg, {}, "bound by the page of an element with protocol tags"},
        // Edit
        {&a.acEditRename, edit([this] { acEditRenameExecute(); })},
        {&a.acCopy, [this] { acCopyExecute(); }},
        {&a.acPaste, edit([this] { acPasteExecute(); })},
        {&a.acDelete, edit([this] { acDeleteExecute(); })},
        {&a.acUndo, edit([this] { acUndoExecute(); })},
        {&a.acRedo, edit([this] { acRedoExecute(); })},
        {&a.acMoveUp, edit([this] { acMoveUpExecute(); })},
        {&a.acMoveDown, edit([this] { acMoveDownExecute(); })},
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
        {&m.pmiAddPluginDevice, edit([this] { pmiAddPluginDeviceClick(); })},
        {&m.pmiAddPluginSubDevice, edit([this] {
             // The hook is looked up at the click, so it may be set after binding; while it is
             // empty the entry does nothing.
             if (Hooks.pmiAddSubDeviceClick) Hooks.pmiAddSubDeviceClick();
         })},
        {&m.pmiAllAdd, {}, kSubmenu},
        {&m.pmiAllAddTagsFromServer, edit([this] {
             // A hook, when set, takes the place of the controller's own import. The
             // pmiAllImportTags line below calls the method directly with false and never consults
             // the hook.
             if (Hooks.ImportTagsIntoDevice) Hooks.ImportTagsIntoDevice(true);
             else ImportTagsIntoDevice(true);
         })},
        {&m.pmiAllAddNode, edit(add(m.pmiAllAddNode))},
        {&m.pmiAllAddDevice, edit(add(m.pmiAllAddDevice))},
        {&m.pmiAllAddSubDevice, edit(add(m.pmiAllAddSubDevice))},
        {&m.pmiAllAddGroup, edit(add(m.pmiAllAddGroup))},
        {&m.pmiAllAddTag, edit(add(m.pmiAllAddTag))},
        {&m.pmiAllAddPlugin, {}, kSubmenu},
        {&m.pmiAllAddPluginDevice, {}, kSubmenu},
        {&m.pmiAllAddDynamicGroup, {}, "hidden, and does nothing"},
        {&m.pmiAllRename, edit(element(m.pmiAllRename))},
        {&m.pmiAllDouble, edit(element(m.pmiAllDouble))},
        {&m.pmiAllDelete, edit(element(m.pmiAllDelete))},
        {&m.pmiAllDeleteMany, edit(element(m.pmiAllDeleteMany))},
        {&m.pmiAllCat, edit(element(m.pmiAllCat))},
        {&m.pmiAllCatMany, edit(element(m.pmiAllCatMany))},
        {&m.pmiAllCopy, element(m.pmiAllCopy)},
        {&m.pmiAllCopyMany, element(m.pmiAllCopyMany)},
        {&m.pmiAllPaste, edit(element(m.pmiAllPaste))},
        {&m.pmiAllImportNode, edit(element(m.pmiAllImportNode))},
        {&m.pmiAllExportNode, element(m.pmiAllExportNode)},
        {&m.pmiAllImportDevice, edit(element(m.pmiAllImportDevice))},
        {&m.pmiAllExportDevice, element(m.pmiAllExportDevice)},
        {&m.pmiAllVisibleTegs, edit(element(m.pmiAllVisibleTegs))},
        {&m.pmiAllTagsInWork, edit(element(m.pmiAllTagsInWork))},
        {&m.pmiAllDevicesInWork, edit(element(m.pmiAllDevicesInWork))},
        {&m.pmiAllTagsHDA, edit(element(m.pmiAllTagsHDA))},
        {&m.pmiAllTagsIEC104, edit(element(m.pmiAllTagsIEC104))},
        {&m.pmiAllTagsMQTT, edit(element(m.pmiAllTagsMQTT))},
        {&m.pmiExtOprionForDevice, edit([this] { pmiExtOprionForDeviceClick(); })},
        {&m.pmiAllExportTags, element(m.pmiAllExportTags)},
        {&m.pmiAllImportTags, edit([this] { ImportTagsIntoDevice(false); })},
        {&m.pmiDriverHelp, element(m.pmiDriverHelp)},
        {&m.pmiProtocolHelp, element(m.pmiProtocolHelp)},
        // The menu of the server element
        {&m.pupmAddNodeAndProtocol, edit([this] { pupmAddNodeAndProtocolClick(); })},
        {&m.pupmNodesInWork, edit([this] { BulkSettingsLauncher(5); })},
        {&m.pupmImportNode, edit([this] { pmImportNodeClick(); })},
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

// Applies the whole table. Lines without a handler are actively unbound, so a binding made
// elsewhere, such as the page's for acAddTeg, has to come after this call and is lost if this runs
// again.
void TMainWindowController::BindCommands() {
    for (TCommandBinding& line : CommandTable()) {
        // The handler can be moved out because the table is a temporary that lives just for this
        // loop.
        if (line.Handler) line.Command->Bind(std::move(line.Handler));
        else line.Command->Unbind();
    }
}

// Returns a handler that asks for the lock at every run instead of once at binding, so locking or
// unlocking takes effect without binding the commands again. Under the lock the command ends
// silently, with no message.
TUiCommand::Handler TMainWindowController::UnlessEditLocked(TUiCommand::Handler handler) {
    // The wrapped handler is moved into the closure, which owns it from then on.
    return [this, handler = std::move(handler)] {
        if (!EditLockInForce()) handler();
    };
}

void TMainWindowController::acSetFontsExecute() { EditFonts("F"); }

void TMainWindowController::acAboutExecute() {
    // Without the dialogs port the command does nothing.
    if (Ports.TreeDialogs) Ports.TreeDialogs->ShowAbout();
}

}  // namespace qrv::app
