#pragma once
// A main window for the dialogs that records what they ask of it: boxes,
// selections, the design timer, undo steps and help topics. Texts are
// translated by marking them with brackets.
#include <string>
#include <vector>

#include "config/ObjectTree.h"
#include "config/TreeAccess.h"
#include "dialogs/core/DialogHost.h"

namespace qrv::dialogs::testing {

class TFakeDialogHost : public IDialogHost {
public:
    std::string TranslateText(std::string_view literal) const override {
        return "[" + std::string(literal) + "]";
    }
    void ShowServerMessage(const std::string& text) override { serverMessages.push_back(text); }
    void ShowMessageBox(const std::string& text) override { messageBoxes.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        return yesAnswer;
    }

    config::ObjectTree& GetMainTree() override { return tree; }
    config::TreeNode* SelectedTreeNode() const override { return selected; }
    config::TreeNode* SelectedDeviceNode() const override { return selectedDevice; }
    void SelectTreeNode(config::TreeNode* node) override {
        selected = node;
        tree.SetFocusedNode(node);
        selections.push_back(node);
    }

    bool SuspendDesignTimeTimer() override {
        const bool was = timerEnabled;
        timerEnabled = false;
        ++timerSuspensions;
        return was;
    }
    void SetDesignTimeTimerEnabled(bool enabled) override { timerEnabled = enabled; }

    void SetModifiedWithSnapshot() override { undoSteps.push_back("snapshot"); }
    void SetModifiedWithSnapshotAfter() override { undoSteps.push_back("snapshot-after"); }
    void SetModifiedOnInsert() override { undoSteps.push_back("insert"); }
    void SetModifiedBeforeChange() override { undoSteps.push_back("before-change"); }
    void SetModifiedAfterChange() override { undoSteps.push_back("after-change"); }
    void SetModifiedOnEdit() override { undoSteps.push_back("edit"); }
    config::EditLockState& EditLock() override { return editLock; }
    config::CopyBuffer& PasteBuffer() override { return pasteBuffer; }
    std::string& PasteCategory() override { return pasteCategory; }

    // The SubDevice children of the selected node's device (the selected
    // node itself or its nearest Device ancestor).
    int CountDeviceSubDevices() override { return int(DeviceSubDeviceNames().size()); }
    bool DeviceHasSubDevice(const std::string& name) override {
        for (const std::string& existing : DeviceSubDeviceNames())
            if (existing == name) return true;
        return false;
    }

    bool HelpAvailable() const override { return helpAvailable; }
    void ShowHelpTopic(const std::string& topic) override { helpTopics.push_back(topic); }

    config::ObjectTree tree;
    config::TreeNode* selected = nullptr;
    config::TreeNode* selectedDevice = nullptr;
    config::EditLockState editLock;
    config::CopyBuffer pasteBuffer;
    std::string pasteCategory;
    bool yesAnswer = false;
    std::vector<std::string> questions;
    std::vector<config::TreeNode*> selections;
    bool timerEnabled = true;
    int timerSuspensions = 0;
    bool helpAvailable = true;
    std::vector<std::string> serverMessages;
    std::vector<std::string> messageBoxes;
    std::vector<std::string> undoSteps;
    std::vector<std::string> helpTopics;

private:
    std::vector<std::string> DeviceSubDeviceNames() const {
        const config::TreeNode* device = selected;
        while (device && config::GetNodeCategory(device) != "Device") device = device->Parent();
        std::vector<std::string> names;
        for (size_t i = 0; device && i < device->ChildCount(); ++i)
            if (config::GetNodeCategory(device->Child(i)) == "SubDevice")
                names.push_back(config::GetNodeValue(device->Child(i), "NameSubDevice"));
        return names;
    }
};

// A child of `parent` (null: top level) with the given lines.
inline config::TreeNode* AddElement(config::ObjectTree& tree, config::TreeNode* parent,
                                    std::vector<std::string> lines) {
    config::TreeNode* node = tree.AddChild(parent);
    node->Properties() = config::TPropertyList(std::move(lines));
    return node;
}

inline config::TreeNode* AddNamed(config::ObjectTree& tree, config::TreeNode* parent,
                                  const std::string& category, const std::string& name) {
    return AddElement(tree, parent, {"Category=" + category, "NameInTree=" + name});
}

inline std::vector<std::string> ChildNames(const config::TreeNode* parent) {
    std::vector<std::string> names;
    for (size_t i = 0; i < parent->ChildCount(); ++i) names.push_back(config::GetNodeName(parent->Child(i)));
    return names;
}

}  // namespace qrv::dialogs::testing
