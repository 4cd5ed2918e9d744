#pragma once
// The tree commands' dialogs in the main window: rename, add group,
// duplication, copy several, the unlock password, the bulk tag settings,
// the extended properties and the node-and-protocol chooser.
#include <QWidget>

#include "app/core/MainWindowController.h"
#include "dialogs/DialogServices.h"

namespace qrv::app {

// What the settings dialogs take from the main window: its settings,
// folders and texts, the modified mark, its width nudge and its property
// grid's font.
dialogs::TDialogServices WindowDialogServices(TMainWindowController& controller, QWidget* window);

class TQtTreeDialogs : public ITreeDialogs {
public:
    TQtTreeDialogs(TMainWindowController& controller, QWidget* window);

    bool RenameTreeNode(const std::string& category, config::ObjectTree& tree, config::TreeNode* node) override;
    bool AddGroupNode(config::ObjectTree& tree, config::TreeNode* node, config::TreeNode* device) override;
    void DuplicateTagNode(config::ObjectTree& tree, config::TreeNode* tag) override;
    std::vector<config::TreeNode*> ShowCopyMany(config::ObjectTree& tree,
                                                const std::vector<std::pair<std::string, config::TreeNode*>>& names,
                                                const std::vector<std::string>& comments, int mode) override;
    std::optional<std::string> AskUnlockPassword() override;

    void ShowAddDelTegsFromWork(config::ObjectTree& tree, config::TreeNode* node, int mode) override;
    void EditExtPropertys(config::ObjectTree& tree, config::TreeNode* node) override;
    void ShowAddNodeAndProtocol(const std::string& preset) override;
    void ShowAddProtocolTeg(const cJSON* singleTags) override;
    void ShowTextInHtmlEditor(const std::string& text) override;
    void ShowAbout() override;

private:
    TMainWindowController& controller_;
    dialogs::TDialogServices services_;
};

// The value dialogs of the run-time tag list, over the window.
class TQtTagValueDialogs : public ITagValueDialogs {
public:
    TQtTagValueDialogs(dialogs::TDialogsContext& context, QWidget* window) : context_(context), window_(window) {}
    std::optional<std::string> AskTagValue(const TTagValueRequest& request, std::string& display) override;

private:
    dialogs::TDialogsContext& context_;
    QWidget* window_;
};

}  // namespace qrv::app
