// The design tree's context menu: which items an element shows, the
// dispatch of the items by their Tag, the several-elements operations, the
// bulk launchers and the node and device export and import.
#include "app/core/MainWindowController.h"
#include "config/ExportFile.h"
#include "config/TreeAccess.h"
#include "config/TreeEditing.h"
#include "config/TreePermissions.h"
#include "dialogs/core/PluginChoosers.h"
#include "dialogs/core/PluginElementAdd.h"

namespace qrv::app {

namespace {

void Show(std::initializer_list<TUiCommand*> items, bool visible) {
    for (TUiCommand* item : items) item->SetVisible(visible);
}

}  // namespace

// Sets the items for the node and, when popup is true, opens the menu. The root has a menu of its
// own, whose two captions are set just before it opens; the five other categories share one, and
// an unknown category opens none.
void TMainWindowController::PrepareTreeContextMenu(config::TreeNode* node, bool popup) {
    if (!node) return;
    SetContextMenuItems(node, true);
    if (!popup) return;
    const std::string category = config::GetNodeCategory(node);
    if (category == "Main") {
        Menus.pupmAddNodeAndProtocol.SetCaption(T("Добавить протокол"));
        Menus.pupmImportNode.SetCaption(T("Импорт узла"));
        return Ports.View->PopupMenu(TPopupMenuKind::Server);
    }
    if (category == "Bus" || category == "Device" || category == "SubDevice" || category == "Group" ||
        category == "Teg")
        Ports.View->PopupMenu(TPopupMenuKind::AllOperation);
}

// The same item rules without opening a menu, and with the several-elements items left alone
// wherever the category does not set them itself.
void TMainWindowController::UpdateTreeContextMenu(config::TreeNode* node) {
    if (node) SetContextMenuItems(node, false);
}

// Decides what the menu shows for one element: a common group is hidden first, then the branch for
// the category shows or hides its own items. A new item has to be considered in every branch, as
// its visibility otherwise carries over from the element shown before.
void TMainWindowController::SetContextMenuItems(config::TreeNode* node, bool prepare) {
    TWindowMenus& m = Menus;
    const config::TPropertyList& list = node->Properties();
    const std::string category = list.Value("Category");
    // Hidden for every element, so a branch below names only those of them that it wants to show.
    Show({&m.pmiAllImportNode, &m.pmiAllExportNode, &m.pmiAllImportDevice, &m.pmiAllExportDevice,
          &m.pmiExtOprionForDevice, &m.pmiAllVisibleTegs, &m.pmiAllTagsInWork, &m.pmiAllDevicesInWork,
          &m.pmiAddPluginDevice, &m.pmiAddPluginSubDevice, &m.pmiAllExportTags, &m.pmiAllImportTags,
          &m.pmiAllAddTagsFromServer, &m.pmiAllAddDynamicGroup},
         false);
    // This matters for a Bus, whose branch does not touch the three items: they are hidden when
    // the menu is prepared and keep their state on a mere update. The other branches set them in
    // either case.
    if (prepare) Show({&m.pmiAllDeleteMany, &m.pmiAllCatMany, &m.pmiAllCopyMany}, false);
    m.pmiAllAdd.SetVisible(true);
    m.pmiAllTagsIEC104.SetVisible(App.Runtime.Services.IEC104Enabled);
    m.pmiAllTagsMQTT.SetVisible(App.Runtime.Services.MQTTEnabled);

    const bool copy = config::CanCopyNode(list);
    const bool del = config::CanDeleteElement(*node);
    const bool ren = config::CanRenameNode(list);
    // Each right rules its single command and the matching one for several elements; cutting needs
    // only the right to copy here. Used for subdevices, groups and tags.
    const auto byRights = [&] {
        m.pmiAllRename.SetVisible(ren);
        Show({&m.pmiAllDelete, &m.pmiAllDeleteMany}, del);
        Show({&m.pmiAllCat, &m.pmiAllCopy, &m.pmiAllCatMany, &m.pmiAllCopyMany}, copy);
    };
    const bool paste = Actions.acPaste.Enabled();
    if (category == "Main") {
        Show({&m.pmiAllImportNode, &m.pmiAllAddPlugin}, true);
        Show({&m.pmiAllAddNode, &m.pmiAllAddDevice, &m.pmiAllAddSubDevice, &m.pmiAllAddGroup, &m.pmiAllAddTag,
              &m.pmiAllAddPluginDevice, &m.pmiAddPluginSubDevice, &m.pmiAllRename, &m.pmiAllDelete, &m.pmiAllCat,
              &m.pmiAllCopy, &m.pmiAllDeleteMany, &m.pmiAllCatMany, &m.pmiAllCopyMany, &m.pmiAllDouble},
             false);
        m.pmiAllPaste.SetVisible(paste);
    } else if (category == "Bus") {
        Show({&m.pmiAllExportNode, &m.pmiAllImportDevice, &m.pmiAllDevicesInWork, &m.pmiAllRename, &m.pmiAllDelete,
              &m.pmiAllCat, &m.pmiAllCopy},
             true);
        // With the plugin catalogue loaded, the direct entry for a plugin device takes the place
        // of the add submenu, so one is shown and the other hidden.
        if (Ports.Plugins && Ports.Plugins->IsPluginCatalogueLoaded()) {
            m.pmiAddPluginDevice.SetVisible(true);
            m.pmiAllAdd.SetVisible(false);
        }
        Show({&m.pmiAllAddNode, &m.pmiAllAddDevice, &m.pmiAllAddPlugin, &m.pmiAllAddGroup, &m.pmiAllAddTag,
              &m.pmiAllDouble, &m.pmiAllPaste},
             false);
        if (paste) m.pmiAllPaste.SetVisible(true);
        UpdatePasteCommand();
    } else if (category == "Device") {
        Show({&m.pmiAllExportDevice, &m.pmiAllVisibleTegs, &m.pmiAllTagsInWork, &m.pmiAllRename, &m.pmiAllDelete,
              &m.pmiAllCat, &m.pmiAllCopy, &m.pmiAllDeleteMany, &m.pmiAllCatMany, &m.pmiAllCopyMany},
             true);
        m.pmiExtOprionForDevice.SetVisible(list.Value("TypeDevice") == "PROGRAM" ||
                                           list.Value("SubTypeDevice") == "SCRIPT");
        m.pmiAllExportTags.SetVisible(config::PluginCanExportTags(list, App.Catalogue));
        // The two ways to bring in tags exclude each other: where the plugin can add them from the
        // server, the plain import stays hidden, as set at the top.
        if (config::PluginCanAddTagsFromServer(list, App.Catalogue))
            m.pmiAllAddTagsFromServer.SetVisible(true);
        else
            m.pmiAllImportTags.SetVisible(config::PluginCanImportTags(list, App.Catalogue));
        m.pmiAllAddSubDevice.SetVisible(dialogs::PluginHasManySubDevices(Dialogs, list.Value("PluginProperties")));
        Show({&m.pmiAllAddNode, &m.pmiAllAddDevice, &m.pmiAllAddPlugin, &m.pmiAllAddPluginDevice, &m.pmiAllDouble},
             false);
        m.pmiAllPaste.SetVisible(paste);
    } else if (category == "SubDevice") {
        byRights();
        const std::string properties = list.Value("PluginProperties");
        m.pmiAddPluginSubDevice.SetVisible(dialogs::PluginHasManySubDevices(Dialogs, properties));
        m.pmiAllAddDynamicGroup.SetVisible(dialogs::PluginHasManyGroups(properties));
        Show({&m.pmiAllAdd, &m.pmiAllAddNode, &m.pmiAllAddDevice, &m.pmiAllAddPlugin, &m.pmiAllAddPluginDevice,
              &m.pmiAllDouble},
             false);
        m.pmiAllPaste.SetVisible(paste);
    } else if (category == "Group") {
        // Adding inside a group depends on the right to copy the group, not on a right of its own.
        Show({&m.pmiAllAdd, &m.pmiAllAddGroup}, copy);
        byRights();
        m.pmiAllExportTags.SetVisible(config::PluginCanExportTags(list, App.Catalogue));
        Show({&m.pmiAllAddNode, &m.pmiAllAddDevice, &m.pmiAllAddPlugin, &m.pmiAllAddPluginDevice, &m.pmiAllAddTag,
              &m.pmiAllDouble, &m.pmiAllImportTags},
             false);
        m.pmiAllPaste.SetVisible(paste);
    } else if (category == "Teg") {
        byRights();
        m.pmiAllDouble.SetVisible(copy);
        Show({&m.pmiAllAdd, &m.pmiAllAddNode, &m.pmiAllAddDevice, &m.pmiAllAddPlugin, &m.pmiAllAddPluginDevice,
              &m.pmiAllAddGroup, &m.pmiAllAddTag},
             false);
        m.pmiAllPaste.SetVisible(paste);
    }
}

// Runs as the menu opens and keeps the add submenu only if at least one of its entries is visible,
// so it never opens empty. A submenu already hidden by SetContextMenuItems stays hidden.
void TMainWindowController::pupmAllOperationPopup() {
    TWindowMenus& m = Menus;
    if (!m.pmiAllAdd.Visible()) return;
    m.pmiAllAdd.SetVisible(false);
    // The fixed entries and those made for the plugins are gathered in one list. A pointer in it
    // may be null, such as an entry that was not created, which is why the loop tests it before
    // asking for its visibility.
    std::vector<TUiCommand*> entries = {&m.pmiAllAddNode,    &m.pmiAllAddDevice,        &m.pmiAllAddSubDevice,
                                        &m.pmiAllAddGroup,   &m.pmiAllAddTag,           &m.pmiAllAddPlugin,
                                        &m.pmiAllAddPluginDevice, m.ProtocolTagEntry.get()};
    for (auto& protocol : m.PluginNodeEntries) entries.push_back(protocol.Protocol.get());
    for (auto& device : m.PluginDeviceItems) entries.push_back(device.get());
    for (TUiCommand* item : entries)
        if (item && item->Visible()) {
            m.pmiAllAdd.SetVisible(true);
            return;
        }
}

void TMainWindowController::pupmAddNodeAndProtocolClick() {
    if (Ports.TreeDialogs) Ports.TreeDialogs->ShowAddNodeAndProtocol("124");
}

void TMainWindowController::pmiAddPluginDeviceClick() {
    Menus.pmiAddPluginDevice.SetTag(PluginDeviceIndex);
    acAddPluginExecute(PluginDeviceIndex);
}

// The tag says which kind of element to add, and an unknown one does nothing. Where an action's
// Enabled is tested, that happens at the click, so an item still shown for an action switched off
// meanwhile has no effect.
void TMainWindowController::pupmAllOperationAddClick(intptr_t tag) {
    TMainActions& a = Actions;
    switch (tag) {
        case 0:
            if (a.acAddNode.Enabled()) pupmAddNodeAndProtocolClick();
            return;
        case 1:
            if (a.acAddDevice.Enabled()) pmiAddPluginDeviceClick();
            return;
        case 2: {
            // The timer returns to the state it had before, so one that was already off is not
            // started by this command.
            const bool wasRunning = SuspendDesignTimeTimer();
            if (Hooks.pmiAddSubDeviceClick) Hooks.pmiAddSubDeviceClick();
            SetDesignTimeTimerEnabled(wasRunning);
            return;
        }
        case 3:
            if (a.acAddGroup.Enabled()) acAddGroupExecute();
            return;
        case 4:
            a.acAddTeg.Execute();
            return;
        default:
            return;
    }
}

// Runs the command that belongs to the item's tag. The numbers have to match the tags given to the
// menu items, and a number without a case is ignored. Tags 11, 12 and 13 become the modes 1, 3 and
// 2 of CopyDeleteSeveral: copy, cut and delete.
void TMainWindowController::pupmAllOperationRenDelClick(intptr_t tag) {
    TMainActions& a = Actions;
    TWindowMenus& m = Menus;
    // The item is off while its command runs and on again whatever happens.
    const auto guarded = [](TUiCommand& item, const std::function<void()>& command) {
        // Off before the command starts, since a command may process waiting messages and a second
        // click among them must not start it again.
        item.SetEnabled(false);
        try {
            command();
        } catch (...) {
            // Ignored, as the menu's commands do.
        }
        item.SetEnabled(true);
    };
    switch (tag) {
        case 0:
            if (a.acEditRename.Enabled()) guarded(m.pmiAllRename, [this] { acEditRenameExecute(); });
            return;
        case 1:
            if (a.acDelete.Enabled())
                guarded(m.pmiAllDelete, [this] {
                    // Waiting messages are handled before the deletion; the item is already off by
                    // then.
                    ProcessAppMessages();
                    acDeleteExecute();
                });
            return;
        case 2:
            // Cutting is tied to the copy action and has no action of its own here. Unlike rename
            // and delete it runs outside guarded, so an exception reaches the caller.
            if (!a.acCopy.Enabled()) return;
            ProcessAppMessages();
            return acCatExecute();
        case 3:
            if (a.acCopy.Enabled()) acCopyExecute();
            return;
        case 4:
            if (a.acPaste.Enabled()) acPasteExecute();
            return;
        case 5:
            if (a.acCopy.Enabled()) guarded(m.pmiAllDouble, [this] { pmiDoubleTegClick(); });
            return;
        case 6:
            return pmiImportDeviceClick();
        case 7:
            return pmiExportDeviceClick();
        case 8:
            return BulkSettingsLauncher(0);
        case 9:
            return BulkSettingsLauncher(1);
        case 11:
            return CopyDeleteSeveral(1);
        case 12:
            return CopyDeleteSeveral(3);
        case 13:
            return CopyDeleteSeveral(2);
        case 20:
            return pmImportNodeClick();
        case 21:
            return pmExportNodeClick();
        case 30:
            return BulkSettingsLauncher(2);
        case 31:
            return BulkSettingsLauncher(3);
        case 32:
            return BulkSettingsLauncher(4);
        case 33:
            return BulkSettingsLauncher(6);
        case 201:
            return ImportTagsIntoDevice(false);
        case 301:
            return ShowPluginDescription(true);
        case 302:
            return ShowPluginDescription(false);
        default:
            return;
    }
}

// Opens the dialog for the focused element in the given mode, with the design timer stopped while
// it is open. Without the dialogs or a focused node it returns before the timer is touched.
void TMainWindowController::BulkSettingsLauncher(int mode) {
    config::TreeNode* node = Config.MainTree.FocusedNode();
    if (!Ports.TreeDialogs || !node) return;
    tmDesignTimeTimer.SetEnabled(false);
    Ports.TreeDialogs->ShowAddDelTegsFromWork(Config.MainTree, node, mode);
    // Read again, as the dialog works on the tree itself and the node from before may be gone or
    // no longer focused. The page is then shown anew from the present properties.
    node = Config.MainTree.FocusedNode();
    if (node) {
        UpdateSelectedAncestors(node);
        ShowElementPage(node->Properties());
    }
    tmDesignTimeTimer.SetEnabled(true);
}

void TMainWindowController::pmiExtOprionForDeviceClick() {
    config::TreeNode* node = Config.MainTree.FocusedNode();
    if (!Ports.TreeDialogs || !node) return;
    tmDesignTimeTimer.SetEnabled(false);
    Ports.TreeDialogs->EditExtPropertys(Config.MainTree, node);
    // As in BulkSettingsLauncher, the focus is read afresh, because the dialog was given the tree
    // and may have changed it.
    node = Config.MainTree.FocusedNode();
    if (node) {
        UpdateSelectedAncestors(node);
        ShowElementPage(node->Properties());
    }
    tmDesignTimeTimer.SetEnabled(true);
}

// Copies (mode 1), deletes (mode 2) or cuts (mode 3) several siblings at once. It offers the
// siblings of the focused node that have the category of the selected one, lets the dialog choose
// among them, notes protocol and category for a later paste in modes 1 and 3, and removes the
// chosen nodes in modes 2 and 3.
void TMainWindowController::CopyDeleteSeveral(int mode) {
    config::ObjectTree& tree = Config.MainTree;
    config::TreeNode* focused = tree.FocusedNode();
    if (!Ports.TreeDialogs || !focused || !SelectedTreeNode) return;
    if (mode != 1) ProcessAppMessages();
    const std::string category = config::GetNodeCategory(SelectedTreeNode);
    const char* right = mode == 2 ? "en_del" : "en_copy";
    std::vector<std::pair<std::string, config::TreeNode*>> names;
    std::vector<std::string> comments;
    config::TreeNode* parent = focused->Parent();
    // A node without a parent has its siblings at the top level, so the walk then begins at the
    // tree's first node.
    for (config::TreeNode* n = parent ? parent->FirstChild() : tree.GetFirst(); n; n = n->NextSibling()) {
        const config::TPropertyList& list = n->Properties();
        // Only the text "false" withholds the right; an element without the property is offered.
        // Cutting asks for the copy right, and en_del is looked at in mode 2 alone.
        if (list.Value("Category") != category || list.Value(right) == "false") continue;
        names.emplace_back(list.Value("NameInTree"), n);
        // Filled in step with names, so that the same index means the same element in both lists.
        comments.push_back(list.Value("Comment"));
    }
    const std::vector<config::TreeNode*> chosen = Ports.TreeDialogs->ShowCopyMany(tree, names, comments, mode);
    // An empty choice ends here, before the clipboard notes or the tree are changed.
    if (chosen.empty()) return;
    if (mode != 2) {
        // Without a selected device, as when whole nodes are copied, the protocol is noted as
        // "PROGRAM".
        ClipboardProtocol = SelectedDeviceNode ? SelectedDeviceNode->Properties().Value("SubTypeDevice") : "PROGRAM";
        ClipboardCategory = category;
        if (mode == 1) return UpdatePasteCommand();
    }
    RunTreeCommand(
        [&] {
            Ports.View->ShowPropertyPage();
            tree.BeginUpdate();
            // Nodes of category Bus are recorded with a snapshot, anything below them as a change
            // to the parent. The call before the deletion and the one after it must be of the same
            // kind, so both look at this flag.
            const bool wholeTree = category == "Bus";
            try {
                if (wholeTree) {
                    Modified.SetModifiedWithSnapshot();
                } else if (config::TreeNode* up = SelectedTreeNode->Parent()) {
                    ShowNodeProperties(up);
                    ShowTreeNode(up);
                    // The selection moves to the parent before anything is deleted, so it does not
                    // rest on a node about to vanish, and the parent is the selected element when
                    // the change is recorded.
                    SelectInTree(up);
                    Modified.SetModifiedBeforeChange();
                }
                // Taken before the loop, as the chosen nodes can no longer be asked for their
                // parent once they are deleted. If there is no parent, the tree's first node is
                // shown instead.
                config::TreeNode* show = chosen.front()->Parent();
                for (config::TreeNode* n : chosen) config::DeleteTreeNode(tree, n, *this);
                if (!show) show = tree.GetFirst();
                ShowNodeProperties(show);
                ShowTreeNode(show);
                SelectInTree(show);
                if (wholeTree)
                    Modified.SetModifiedWithSnapshotAfter();
                else
                    Modified.SetModifiedAfterChange();
            } catch (...) {
                // BeginUpdate needs its EndUpdate on this path too, or the tree would stay in its
                // update state; the exception then goes on to RunTreeCommand.
                tree.EndUpdate();
                throw;
            }
            tree.EndUpdate();
        },
        true);
    // After a cut the paste command is brought up to date only when the nodes are gone; a copy did
    // so above.
    if (mode == 3) UpdatePasteCommand();
}

// The common frame of the exports and imports: one at a time, with the design timer stopped.
// Whatever way the command ends, the flag is cleared, the cursor restored and the timer started,
// so a command may simply return early.
void TMainWindowController::RunImportExport(const std::function<void()>& command) {
    if (TreeEditBusy) return;
    NoteWatchedEdit();
    // Set before the messages are processed, so that a second import or export among them is
    // turned away at the top.
    TreeEditBusy = true;
    tmDesignTimeTimer.SetEnabled(false);
    ProcessAppMessages();
    try {
        command();
    } catch (...) {
        // The frame ends as always, without a message.
    }
    TreeEditBusy = false;
    Ports.View->SetBusyCursor(false);
    tmDesignTimeTimer.SetEnabled(true);
}

// Asks for a file and writes the selected element to it, as a device (.sdv) or a node (.snd). The
// suggested name is the element's own name with that extension.
void TMainWindowController::ExportElement(bool device) {
    if (!SelectedTreeNode) return;
    RunImportExport([&] {
        TFileDialogRequest request;
        request.Name = device ? "sdExportDevice" : "sdExportNode";
        request.Folder = App.Settings.DataFolder + "/SERVEREXPORT";
        request.Filter = T(device ? "*.sdv (файлы экспорта устройств)|*.sdv" : "*.snd (файлы экспорта узлов)|*.snd");
        request.DefaultExtension = device ? "sdv" : "snd";
        request.FileName = config::GetNodeName(SelectedTreeNode) + (device ? ".sdv" : ".snd");
        const std::string path = Ports.Files ? Ports.Files->SaveFileName(request) : "";
        // An empty path means that no file was chosen or that there is no file dialog; neither is
        // reported as an error.
        if (path.empty()) return;
        // Set only after the file dialog has closed; RunImportExport sets the normal cursor again.
        Ports.View->SetBusyCursor(true);
        const bool written = device ? config::ExportDeviceFile(path, SelectedTreeNode)
                                    : config::ExportNodeFile(path, SelectedTreeNode);
        // A file left unwritten is said, not passed over.
        if (!written) ShowServerMessage(T("Не удалось записать файл ") + path);
    });
}

// Imports a device file below the selected node. The file has to pass in turn: its element must be
// a device, its protocol must equal the node's TypePlugin, and ImportElement must find no refusal.
void TMainWindowController::pmiImportDeviceClick() {
    // RunImportExport tests the busy flag too, but only after the limit message below could have
    // appeared in the middle of another command.
    if (TreeEditBusy || !SelectedTreeNode) return;
    // With 999 children one more may still come; at 1000 the import is refused before a file is
    // asked for.
    if (SelectedTreeNode->ChildCount() >= 1000) return ShowServerMessage(T("Допустимо не более 1000 уcтройств "));
    RunImportExport([this] {
        const std::string protocol = SelectedTreeNode->Properties().Value("TypePlugin");
        TFileDialogRequest request{"sdImportDevice", App.Settings.DataFolder + "/SERVEREXPORT", "",
                                   T("*.sdv (файлы импорта устройств)|*.sdv"), "sdv"};
        const std::string path = Ports.Files ? Ports.Files->OpenFileName(request) : "";
        if (path.empty()) return;
        Ports.View->SetBusyCursor(true);
        if (!ExportFileHolds(path, "Device")) return;
        if (config::ReadDeviceFileProtocol(path) != protocol)
            return ShowServerMessage(T("Имя протокола в устройстве не совпадает с именем текущего протокола"));
        ImportElement(true, path);
    });
}

// Follows the same path as the device import but has no protocol to compare: a node file brings
// its own.
void TMainWindowController::pmImportNodeClick() {
    if (TreeEditBusy || !SelectedTreeNode) return;
    if (SelectedTreeNode->ChildCount() >= 1000) return ShowServerMessage(T("Допустимо не более 1000 уздов"));
    RunImportExport([this] {
        TFileDialogRequest request{"sdImportNode", App.Settings.DataFolder + "/SERVEREXPORT", "",
                                   T("*.snd (файлы импорта узлов)|*.snd"), "snd"};
        const std::string path = Ports.Files ? Ports.Files->OpenFileName(request) : "";
        if (path.empty()) return;
        Ports.View->SetBusyCursor(true);
        if (ExportFileHolds(path, "Bus")) ImportElement(false, path);
    });
}

// An element of another kind is refused with the file and its kind named;
// a file with no element at all is left to the import, which adds nothing.
bool TMainWindowController::ExportFileHolds(const std::string& path, const std::string& category) {
    const std::optional<std::string> kind = config::ReadExportFileCategory(path);
    if (!kind || *kind == category) return true;
    ShowServerMessage(T("Файл ") + path + T(" содержит элемент категории ") + "\"" + *kind + "\"" + T(", а не ") +
                      "\"" + category + "\"");
    return false;
}

void TMainWindowController::ImportElement(bool device, const std::string& path) {
    // A subtree out of place would only be refused at the save, one wider
    // than an element may hold never.
    const auto translate = [this](std::string_view text) { return T(text); };
    // Both checks read the file before the tree is touched, so a refused import leaves no
    // half-built subtree behind. The second runs only when the first found nothing, and the user
    // sees a single reason.
    std::string refusal = config::ExportFilePlacementRefusal(path, SelectedTreeNode, translate);
    if (refusal.empty()) refusal = config::ExportFileChildrenRefusal(path, translate);
    if (!refusal.empty()) return ShowServerMessage(refusal);
    config::ObjectTree& tree = Config.MainTree;
    config::PastePosition& paste = Config.Paste;
    // Cleared so that a node left from an earlier paste is not taken for the result of this
    // import.
    paste.FirstPastedNode = nullptr;
    if (device)
        config::ImportDeviceFile(path, tree, SelectedTreeNode, paste);
    else
        config::ImportNodeFile(path, tree, SelectedTreeNode, paste);
    // Set means that the import created something. Only then is the new element selected, the
    // change recorded and the clipboard category emptied; a file that added nothing leaves the
    // configuration unmodified.
    if (config::TreeNode* created = paste.FirstPastedNode) {
        SelectInTree(created);
        UpdateSelectedAncestors(created);
        // Given back as null, so the next paste or import does not begin with this node.
        paste.FirstPastedNode = nullptr;
        Modified.SetModifiedOnInsert();
        ClipboardCategory.clear();
    }
    config::UpdateItemImages(tree);
}

}  // namespace qrv::app
