/*
 * Adds groups and subdevices to an import tree and asks for new names of existing nodes. The
 * adders get a free name first, build the property list, choose the sibling to insert before, and
 * hand all of it to Place, which alone changes the tree here. The rename queries go through the
 * same name loop but only return the accepted name, so storing it in the node is left to the
 * caller.
 */
#include "import/core/ImportTreeEditing.h"

#include "dialogs/core/NameChecks.h"
#include "dialogs/core/NewElementLists.h"
#include "import/core/TagPlacement.h"

namespace qrv::import {

namespace {

using config::TreeNode;

// Asks until the name is free below `parent` (the node itself may keep
// its own), or the question is given up (empty).
std::string AskFreeName(TImportTreeEditing& editing, TNameQuestion question, const TreeNode* parent,
                        const TreeNode* self, const std::string& current) {
    // Without an asker the result is the same as for a question given up, so callers only have to
    // test for an empty name.
    if (!editing.AskName) return {};
    std::string offered = current;
    for (;;) {
        const std::optional<std::string> answer = editing.AskName(question, offered);
        if (!answer) return {};
        const std::string name(dialogs::TrimControls(*answer));
        if (name.empty()) {
            editing.Report.Show(dialogs::kNoNameMessage);
        } else {
            const TreeNode* holder = FindChildByName(parent, name);
            // For a new element self is null, so any holder blocks the name; on a rename, "Pump"
            // stays acceptable for the node already called "Pump".
            if (!holder || holder == self) return name;
            editing.Report.Show(dialogs::kNameTakenMessage);
        }
        // The answer is offered again as typed, so a refused name can be corrected instead of
        // entered anew.
        offered = *answer;
    }
}

// A null `before` appends the node as the last child of `parent`.
TreeNode* Place(TImportTreeEditing& editing, TreeNode* parent, TreeNode* before, config::TPropertyList list,
                const std::string& name, int image) {
    TreeNode* node = before ? editing.Tree->InsertBefore(before) : editing.Tree->AddChild(parent);
    node->Data().PropertyList = std::move(list);
    node->Data().IconIndex = image;
    // Set after the list has been moved in, as the level is known only once the node hangs in the
    // tree.
    node->Properties().SetValue("Level", std::to_string(node->Level()));
    node->Properties().SetValue("NameInTree", name);
    if (editing.Records) editing.Records->push_back(&node->Data());
    editing.Tree->SetFocusedNode(node);
    return node;
}

std::string Rename(TImportTreeEditing& editing, TreeNode* node, TNameQuestion question) {
    if (!node) return {};
    return AskFreeName(editing, question, node->Parent(), node, node->Properties().Value("NameInTree"));
}

}  // namespace

int AddImportGroupNode(TImportTreeEditing& editing, TreeNode* node) {
    if (!node || !editing.Tree) return 0;
    const std::string name = AskFreeName(editing, TNameQuestion::Group, node, nullptr, "");
    if (name.empty()) return 0;
    config::TPropertyList list;
    dialogs::FillNewGroupProperties(list, name, editing.Device);
    TreeNode* before = nullptr;
    const std::string category = node->Properties().Value("Category");
    if (category == "Group" || category == "SubDevice" || category == "Device") {
        // Groups stand ahead of tags: if the first child is a "Teg", the new group goes before it.
        // Under a node of another category it is appended.
        TreeNode* first = node->FirstChild();
        before = first && first->Properties().Value("Category") == "Teg" ? first : GroupInsertPoint(node);
    }
    Place(editing, node, before, std::move(list), name, 3);
    return 1;
}

TreeNode* AddSubDeviceNode(TImportTreeEditing& editing, TreeNode* node) {
    if (!node || !editing.Tree) return nullptr;
    const std::string name = AskFreeName(editing, TNameQuestion::SubDevice, node, nullptr, "");
    if (name.empty()) return nullptr;
    config::TPropertyList list;
    dialogs::FillNewSubDeviceProperties(list, name);
    return Place(editing, node, SubDeviceInsertPoint(node), std::move(list), name, 16);
}

std::string QuerySubDeviceRename(TImportTreeEditing& editing, TreeNode* node) {
    return Rename(editing, node, TNameQuestion::SubDevice);
}
std::string QueryGroupRename(TImportTreeEditing& editing, TreeNode* node) {
    return Rename(editing, node, TNameQuestion::Group);
}
std::string QueryTagRename(TImportTreeEditing& editing, TreeNode* node) {
    return Rename(editing, node, TNameQuestion::Tag);
}

}  // namespace qrv::import
