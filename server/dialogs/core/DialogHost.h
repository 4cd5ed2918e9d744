#pragma once
// What the configuration dialogs ask of the main window: texts and boxes,
// the main tree with its selection, the design-time timer, the modified
// state with its undo steps, the subdevices of the selected device and the
// help viewer. The main window implements it; tests fake it. Every call
// comes from the window's thread.
#include <string>
#include <string_view>

#include "config/CopyBuffer.h"
#include "config/EditLockState.h"
#include "config/ObjectTree.h"

namespace qrv::dialogs {

class IDialogHost {
public:
    virtual ~IDialogHost() = default;

    virtual std::string TranslateText(std::string_view literal) const = 0;
    // The program's message box, captioned with the product name.
    virtual void ShowServerMessage(const std::string& text) = 0;
    // A plain message box.
    virtual void ShowMessageBox(const std::string& text) = 0;
    // Yes and No with translated captions, captioned with the product name;
    // true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;

    virtual config::ObjectTree& GetMainTree() = 0;
    virtual config::TreeNode* SelectedTreeNode() const = 0;
    // The device at the top of the selected element's branch, or null.
    virtual config::TreeNode* SelectedDeviceNode() const = 0;
    // Selects and focuses the node in the tree and makes it the window's
    // selected node, with everything a selection change shows.
    virtual void SelectTreeNode(config::TreeNode* node) = 0;

    // Stops the design-time timer; true when it ran.
    virtual bool SuspendDesignTimeTimer() = 0;
    virtual void SetDesignTimeTimerEnabled(bool enabled) = 0;

    virtual void SetModifiedWithSnapshot() = 0;
    virtual void SetModifiedWithSnapshotAfter() = 0;
    virtual void SetModifiedOnInsert() = 0;
    virtual void SetModifiedBeforeChange() = 0;
    virtual void SetModifiedAfterChange() = 0;
    // Renames: modified, no undo step.
    virtual void SetModifiedOnEdit() = 0;

    // The loaded project's edit lock.
    virtual config::EditLockState& EditLock() = 0;
    // The paste buffer and the Category of what it holds.
    virtual config::CopyBuffer& PasteBuffer() = 0;
    virtual std::string& PasteCategory() = 0;

    // About the device at the top of the selected element's branch.
    virtual int CountDeviceSubDevices() = 0;
    virtual bool DeviceHasSubDevice(const std::string& name) = 0;

    // False when no help viewer is there.
    virtual bool HelpAvailable() const = 0;
    // A help file below the program folder with its topic.
    virtual void ShowHelpTopic(const std::string& topicPath) = 0;
};

// Remembered placement of a dialog for the program run; -1 until the
// dialog first closed.
struct TDialogPlacement {
    int Left = -1;
    int Top = -1;
    int Width = -1;
    int Height = -1;
};

}  // namespace qrv::dialogs
