#include "app/core/MainWindowDialogHost.h"

#include "app/core/MainWindowController.h"

namespace qrv::app {

std::string TMainWindowDialogHost::TranslateText(std::string_view literal) const { return window_.T(literal); }
void TMainWindowDialogHost::ShowServerMessage(const std::string& text) { window_.ShowServerMessage(text); }
void TMainWindowDialogHost::ShowMessageBox(const std::string& text) { window_.ShowMessageBox(text); }
bool TMainWindowDialogHost::AskYesNo(const std::string& question) { return window_.Ports.Boxes->AskYesNo(question); }
config::TreeNode* TMainWindowDialogHost::SelectedDeviceNode() const { return window_.SelectedDeviceNode; }
void TMainWindowDialogHost::SetModifiedOnEdit() { window_.Modified.SetModifiedOnEdit(); }
config::EditLockState& TMainWindowDialogHost::EditLock() { return window_.Config.EditLock; }
config::CopyBuffer& TMainWindowDialogHost::PasteBuffer() { return window_.Clipboard; }
std::string& TMainWindowDialogHost::PasteCategory() { return window_.ClipboardCategory; }
config::ObjectTree& TMainWindowDialogHost::GetMainTree() { return window_.GetMainTree(); }
config::TreeNode* TMainWindowDialogHost::SelectedTreeNode() const { return window_.SelectedTreeNode; }

void TMainWindowDialogHost::SelectTreeNode(config::TreeNode* node) {
    if (!node) return;
    config::ObjectTree& tree = window_.GetMainTree();
    tree.SetFocusedNode(node);
    tree.ExpandAncestors(node);
    window_.Ports.View->ShowTreeFocus(node);
    window_.DesignTreeChange(node);
}

bool TMainWindowDialogHost::SuspendDesignTimeTimer() { return window_.SuspendDesignTimeTimer(); }
void TMainWindowDialogHost::SetDesignTimeTimerEnabled(bool enabled) { window_.SetDesignTimeTimerEnabled(enabled); }
void TMainWindowDialogHost::SetModifiedWithSnapshot() { window_.Modified.SetModifiedWithSnapshot(); }
void TMainWindowDialogHost::SetModifiedWithSnapshotAfter() { window_.Modified.SetModifiedWithSnapshotAfter(); }
void TMainWindowDialogHost::SetModifiedOnInsert() { window_.Modified.SetModifiedOnInsert(); }
void TMainWindowDialogHost::SetModifiedBeforeChange() { window_.Modified.SetModifiedBeforeChange(); }
void TMainWindowDialogHost::SetModifiedAfterChange() { window_.Modified.SetModifiedAfterChange(); }
int TMainWindowDialogHost::CountDeviceSubDevices() { return window_.CountDeviceSubDevices(); }
bool TMainWindowDialogHost::DeviceHasSubDevice(const std::string& name) { return window_.DeviceHasSubDevice(name); }
bool TMainWindowDialogHost::HelpAvailable() const { return window_.Ports.Help != nullptr; }

void TMainWindowDialogHost::ShowHelpTopic(const std::string& topicPath) {
    if (window_.Ports.Help) window_.Ports.Help->ShowHelpTopic(topicPath);
}

}  // namespace qrv::app
