#pragma once
// The main window as the configuration dialogs see it: its texts and
// boxes, the main tree and its selection, the design-time timer, the
// modified state, the selected device's subdevices and the help viewer.
#include "dialogs/core/DialogHost.h"

namespace qrv::app {

class TMainWindowController;

class TMainWindowDialogHost : public dialogs::IDialogHost {
public:
    explicit TMainWindowDialogHost(TMainWindowController& window) : window_(window) {}

    std::string TranslateText(std::string_view literal) const override;
    void ShowServerMessage(const std::string& text) override;
    void ShowMessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    config::ObjectTree& GetMainTree() override;
    config::TreeNode* SelectedTreeNode() const override;
    config::TreeNode* SelectedDeviceNode() const override;
    // Through the tree's selection change, so the node's page is shown.
    void SelectTreeNode(config::TreeNode* node) override;
    bool SuspendDesignTimeTimer() override;
    void SetDesignTimeTimerEnabled(bool enabled) override;
    void SetModifiedWithSnapshot() override;
    void SetModifiedWithSnapshotAfter() override;
    void SetModifiedOnInsert() override;
    void SetModifiedBeforeChange() override;
    void SetModifiedAfterChange() override;
    void SetModifiedOnEdit() override;
    config::EditLockState& EditLock() override;
    config::CopyBuffer& PasteBuffer() override;
    std::string& PasteCategory() override;
    int CountDeviceSubDevices() override;
    bool DeviceHasSubDevice(const std::string& name) override;
    bool HelpAvailable() const override;
    void ShowHelpTopic(const std::string& topicPath) override;

private:
    TMainWindowController& window_;
};

}  // namespace qrv::app
