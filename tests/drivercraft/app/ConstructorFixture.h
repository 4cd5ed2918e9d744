/*
 * Lets a test drive the main window's controller without a screen. A test puts the dialogs'
 * answers into FakeDialogs, acts through the helpers, which select a node and then call the
 * controller as the window would, and reads the tree or the recorded calls afterwards. SetUp
 * creates the data folders before the controller is started, so a derived fixture has to call it
 * before it uses a helper.
 */
#pragma once
// The main window's controller over a fresh data folder, with a recording
// message port and dialogs that answer as a test sets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "DrivercraftTestSupport.h"
#include "app/DriverConstructor.h"
#include "model/NodeKinds.h"

namespace qrv::drivercraft::testing {

// Notes what the controller passes in and answers from the public fields. With the fields left as
// they are, the dialogs act as cancelled: false, no nodes, a count of 0, an empty file name and an
// unchanged page.
class FakeDialogs : public ConstructorDialogs {
public:
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& text) override {
        queries.push_back(caption + "|" + prompt + "|" + text);
        // Answers are used up from the front. With one entry in inputs, the first query gets it
        // and the second returns false with its text untouched.
        if (inputs.empty()) return false;
        text = inputs.front();
        inputs.erase(inputs.begin());
        return true;
    }
    std::vector<TreeNode*> ShowNodesOperationDialog(ProtocolTree& tree, TreeNode* parent,
                                                    NodesOperation operation) override {
        operations.push_back(operation);
        return ticked ? ticked(tree, parent) : std::vector<TreeNode*>{};
    }
    int AskDuplicateCount() override { return duplicateCount; }
    bool ShowCopyGroupDialog(ProtocolTree& tree, TreeNode* node, int) override {
        return groupOperation ? groupOperation(tree, node) : false;
    }
    bool RunTemplateDialog(bool create, const std::string& tagName, std::string& templateText,
                           std::string& useTemplate, const DK::XML_N& properties,
                           const DK::XML_N& deviceProperties) override {
        // The call and both property sets are recorded before the answer is looked at, so a test
        // can check them for a cancelled dialog too.
        templateCalls.push_back((create ? "create|" : "edit|") + tagName);
        templateProperties = properties;
        templateDeviceProperties = deviceProperties;
        if (!templateAnswer) return false;
        // The first of the pair is the template's text, the second the template to use.
        templateText = templateAnswer->first;
        useTemplate = templateAnswer->second;
        return true;
    }
    void EditHtmlText(PageLines& lines) override {
        if (pageEdit) pageEdit(lines);
    }
    std::string ChooseProtocolFile(const std::string& folder) override {
        openFolders.push_back(folder);
        return chosenFile;
    }

    std::vector<std::string> inputs, queries;
    std::vector<NodesOperation> operations;
    std::function<std::vector<TreeNode*>(ProtocolTree&, TreeNode*)> ticked;
    int duplicateCount = 0;
    std::function<bool(ProtocolTree&, TreeNode*)> groupOperation;
    std::vector<std::string> templateCalls;
    DK::XML_N templateProperties, templateDeviceProperties;
    std::optional<std::pair<std::string, std::string>> templateAnswer;
    std::function<void(PageLines&)> pageEdit;
    std::vector<std::string> openFolders;
    std::string chosenFile;
};

class ConstructorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders = MakeDrivercraftFolders(temp.Path(), temp.Path());
        std::filesystem::create_directories(folders.DataDir + "/SERVERCFG");
        std::filesystem::create_directories(folders.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF");
        std::filesystem::create_directories(folders.DataDir + "/SERVERPLUGINS/INPOUT");
        Start();
    }

    // The controller gets the addresses of messages and dialogs, so what a test sets in them later
    // takes effect at once. Both are declared before the controller and are therefore destroyed
    // after it.
    void Start() {
        constructor = std::make_unique<DriverConstructor>(
            ConstructorPorts{ProgramServices{nullptr, &messages}, &dialogs, nullptr}, folders);
        constructor->FormShow();
    }
    // Closes the form and opens a new controller over the same folders, so that a test can see
    // what was kept on disk. Fetch nodes again afterwards, since those held from before belong to
    // the old controller.
    void Restart() {
        constructor->FormClose();
        Start();
    }

    DriverConstructor& c() { return *constructor; }
    TreeNode* Protocol() { return c().ProtocolNode(); }
    // These helpers go by position: the device is the protocol's first child, and the dynamic and
    // static nodes are the device's first and last children.
    TreeNode* Device() { return Protocol()->FirstChild(); }
    TreeNode* Dynamics() { return Device()->FirstChild(); }
    TreeNode* Statics() { return Device()->LastChild(); }
    void Select(TreeNode* node) { c().MouseDown(node, false); }
    ContextMenuState Menu(TreeNode* node) { return c().MouseDown(node, true); }
    // Selecting the parent first matters, because AddObject is given only the item and works from
    // the current node. The parent is therefore no longer the current node's concern of the test:
    // a later command needs its own Select.
    TreeNode* Add(TreeNode* parent, int item) {
        Select(parent);
        return c().AddObject(item);
    }
    // The edit the nodeview would make, then Apply.
    void Edit(TreeNode* node, const std::function<void(NodeEditBuffers&)>& change) {
        // The order counts: the selection decides which node the buffers stand for, the change is
        // reported and the timer tick run by hand, and only then does Apply take the edit over.
        Select(node);
        change(c().Edits());
        c().NodeViewChanged();
        c().ActionTimerTick();
        c().Apply();
    }
    std::string Value(const TreeNode* node, const char* key) { return node->Properties().Value(key); }
    std::string PluginsPath(const std::string& rest) { return folders.DataDir + "/SERVERPLUGINS/" + rest; }

    // Declared first and so destroyed last: the folder still exists while the controller is being
    // destroyed.
    TTempFolder temp;
    DrivercraftFolders folders;
    RecordingMessages messages;
    FakeDialogs dialogs;
    std::unique_ptr<DriverConstructor> constructor;
};

}  // namespace qrv::drivercraft::testing
