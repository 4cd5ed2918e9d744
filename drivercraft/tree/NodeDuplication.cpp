/*
 * Copies a node beside itself as many times as the port answers. The node's properties are read
 * once; each pass then finds a free name, appends a child to the same parent, overwrites the
 * copied identifiers and enters the record in the list. A pass must finish before the next one
 * starts, because the next name is sought among the children made so far.
 */
#include "tree/NodeDuplication.h"

#include <string>

#include "model/NodeIdentifiers.h"
#include "model/NodeNames.h"
#include "config/TreeEditing.h"

namespace qrv::drivercraft {
namespace {

bool ChildNamedExactly(const TreeNode* parent, const std::string& name) {
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Properties().Value("NameInTree") == name) return true;
    return false;
}

}  // namespace

TreeNode* DuplicateProtocolNode(ProtocolTree& tree, TreeNode* node, const DuplicateCountPort& askCount) {
    if (!node || node->Properties().Value("NameInTree") == "0") return nullptr;
    TreeNode* parent = node->Parent();
    if (!parent) return nullptr;
    const int count = askCount ? askCount() : 0;
    if (count <= 0) return nullptr;

    const TPropertyList source = node->Properties();
    const std::string sourceName = source.Value("NameInTree");
    // The trailing digits become the counter: "Tag12" gives the stem "Tag" and 12, and as the
    // source itself holds that name, the first copy is "Tag13" or the next free one. A name
    // without digits starts at 1.
    size_t digits = sourceName.size();
    while (digits > 0 && sourceName[digits - 1] >= '0' && sourceName[digits - 1] <= '9') --digits;
    const std::string stem = sourceName.substr(0, digits);
    int number = 1;
    if (digits < sourceName.size()) {
        // Digits too large for an int make std::stoi throw, and numbering then starts at 1.
        try {
            number = std::stoi(sourceName.substr(digits));
        } catch (...) {
            number = 1;
        }
        if (number == 0) number = 1;
    }

    TreeNode* last = nullptr;
    for (int copy = 0; copy < count; ++copy) {
        while (ChildNamedExactly(parent, stem + std::to_string(number))) ++number;
        const std::string name = stem + std::to_string(number);
        // Read before AddChild, which makes the new node the last child; the record is placed by
        // the index of the previous one.
        TreeNode* lastChild = parent->LastChild();
        TreeNode* made = tree.Tree.AddChild(parent);
        made->Properties() = source;
        if (const std::string tagId = source.Value("TagID"); !tagId.empty())
            SetNodeTagId(made, NumberedUntilFree(tagId, [&](const std::string& id) {
                             return TagIdExists(node, made, id);
                         }));
        if (const std::string groupId = source.Value("GroupID"); !groupId.empty())
            SetNodeGroupId(made, NumberedUntilFree(groupId, [&](const std::string& id) {
                               return GroupIdExists(made, id);
                           }));
        ClearNodeSubDeviceId(made);
        ClearNodeDeviceId(made);
        made->Data().Node = made;
        made->Properties().SetValue("NameInTree", name);
        made->Properties().SetValue("Name", name);
        InsertNodeRecord(tree.Records, &made->Data(), FindNodeRecordIndex(tree.Records, lastChild));
        last = made;
    }
    tree.Tree.SetFocusedNode(last);
    return last;
}

}  // namespace qrv::drivercraft
