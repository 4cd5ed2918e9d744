// The tree's context menu: the items by the kind of the node under the
// pointer, the add items of its pop-up and the identifier commands.
#include "app/DriverConstructor.h"
#include "app/NodeIdentifierMenu.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"
#include "model/TextTrim.h"

namespace qrv::drivercraft {

ContextMenuState DriverConstructor::MouseDown(TreeNode* node, bool rightButton) {
    ContextMenuState menu;
    if (!node) return menu;
    if (view_.CancelEnabled) Cancel();
    view_.ApplyEnabled = view_.CancelEnabled = false;
    SelectAsCurrent(node);
    ShowNodeProperties(node);
    document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
    if (!rightButton) {
        UpdatePasteMenu();
        return menu;
    }
    const std::string& category = currentCategory_;
    if (category == CategoryTag) {
        menu.Copy = menu.CopyMany = menu.Cut = menu.CutMany = menu.Duplicate = menu.Delete = menu.DeleteMany = true;
    } else if (category == CategoryDevice) {
        menu.Copy = menu.Cut = menu.Delete = menu.GroupOperation = true;
    } else if (category == CategorySubDevice) {
        menu.AddSecondSubdevice = !IsCategory(node->Parent(), CategorySubDevice);
        menu.Delete = menu.Copy = menu.Cut = menu.GroupOperation = true;
    } else if (category == CategoryGroup) {
        menu.AddGroup = menu.Copy = menu.Cut = menu.Delete = menu.GroupOperation = true;
    }
    PopupMenu(menu);
    return menu;
}

void DriverConstructor::PopupMenu(ContextMenuState& menu) {
    menu.AddDevice = menu.AddSubdevice = menu.AddGroup = menu.AddDynTag = menu.AddTag = false;
    menu.SetIdent = menu.SetIdentAllLevel = false;
    menu.IdentItems.clear();
    menu.LevelItems.clear();
    TreeNode* node = document_.Tree.Tree.FocusedNode();
    menu.IdentNode = node;
    if (!node || IsNodeDisabled(node)) {
        menu.Paste = pasteVisible_;
        return;
    }
    const std::string category = NodeCategory(node);
    if (category == CategoryProtocol) {
        menu.AddDevice = true;
    } else if (category == CategoryDevice) {
        menu.SetIdent = true;
        menu.IdentItems = IdentifierItems(node, Tr("Ручной ввод"));
    } else if (category == CategorySubDevice || category == CategoryGroup) {
        menu.AddTag = menu.AddGroup = menu.SetIdent = true;
        menu.IdentItems = IdentifierItems(node, Tr("Ручной ввод"));
    } else if (category == CategoryDynamicGroup) {
        menu.AddDynTag = true;
    } else if (category == CategoryStaticGroup) {
        menu.AddTag = menu.AddGroup = true;
        if (!IsCategory(node->Parent(), CategorySubDevice)) {
            menu.AddSubdevice = true;
            view_.AddSubDeviceVisible = view_.AddSubDeviceEnabled = true;
        }
    } else if (category == CategoryDynamicTag) {
        menu.Delete = menu.Copy = menu.Duplicate = true;
    } else if (category == CategoryTag) {
        menu.SetIdent = menu.SetIdentAllLevel = true;
        menu.IdentItems = IdentifierItems(node, Tr("Ручной ввод"));
        menu.LevelItems = LevelItems(node);
    }
    UpdatePasteMenu();
    menu.Paste = pasteVisible_;
}

void DriverConstructor::SetIdentItem(TreeNode* node, const std::string& caption) {
    if (!node) return;
    const std::string key = IdentifierKey(NodeCategory(node));
    if (key.empty() || node->Properties().Value(key) == caption) return;
    if (!StoreIdentifierChecked(node, caption, true, services())) return;
    ShowNodeProperties(node);
    document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
}

void DriverConstructor::SetIdentManual(TreeNode* node) {
    if (!node || !dialogs_) return;
    const std::string category = NodeCategory(node);
    const std::string key = IdentifierKey(category);
    const std::string current = node->Properties().Value(key);
    std::string text = current;
    for (;;) {
        if (!dialogs_->InputQuery(Tr("Ввод ID"), ">", text)) text = current;
        const std::string answer = TrimmedText(text);
        if (answer == current || key.empty()) return;
        if (StoreIdentifierChecked(node, answer, true, services())) break;
        text = answer;
    }
    ShowNodeProperties(node);
    document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
}

void DriverConstructor::SetIdentAllLevel(TreeNode* node, const std::string& caption) {
    if (!node) return;
    const std::string prefix = TrimmedText(caption);
    TreeNode* parent = node->Parent();
    bool stored = false;
    for (size_t i = 0; parent && i < parent->ChildCount(); ++i) {
        TreeNode* child = parent->Child(i);
        const std::string key = IdentifierKey(NodeCategory(child));
        if (key.empty()) continue;
        const std::string id = prefix + NodeNameInTree(child);
        if (child->Properties().Value(key) == id) continue;
        if (StoreIdentifierChecked(child, id, false, services())) stored = true;
    }
    if (stored) document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
    ShowNodeProperties(node);
}

}  // namespace qrv::drivercraft
