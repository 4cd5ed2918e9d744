#pragma once
// The group operations on tags without their window: the dialog's own copy
// of every tag below a node (with the containers leading to it), the ticks,
// the five operations on the copies and the write-back of the applied
// operations' keys into the protocol tree by the tags' pre-order positions.
#include <array>
#include <string>
#include <vector>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

enum GroupOperation { OpRename = 0, OpComments = 1, OpDataType = 2, OpAccess = 3, OpEditType = 4 };

// Kept for the program run and shown again at the next opening.
struct GroupOperationSettings {
    int LastOperation = OpRename;
    std::string RenameSearch, RenameReplace;
    // 0 search and replace, 1 insert at the beginning, 2 at the end (the search text is inserted).
    int CommentMode = 0;
    std::string CommentSearch, CommentReplace;
    int DataTypeIndex = 0;
    int AccessIndex = 0;
    std::array<bool, 4> EditPermissions{};  // enDelete, enCopy, enRename, enMove
};
GroupOperationSettings& GroupOperationMemory();

// The choices of the data-type and access parameters, in order, and their codes.
const std::vector<std::string>& GroupDataTypeNames();
uint32_t GroupDataTypeCode(int index);
const std::vector<std::string>& GroupAccessNames();
uint32_t GroupAccessCode(int index);
inline constexpr const char* GroupEditNames[4] = {"enDelete", "enCopy", "enRename", "enMove"};

class GroupOperationsWork {
public:
    // Renames are checked against the tags' siblings in `tree`, which must not
    // change while the work lives.
    GroupOperationsWork(const ProtocolTree& tree, const TreeNode* node);
    GroupOperationsWork(const GroupOperationsWork&) = delete;
    GroupOperationsWork& operator=(const GroupOperationsWork&) = delete;

    // The copies in pre-order, the top node "Tags" first.
    const std::vector<TreeNode*>& Items() const { return items_; }
    bool IsTag(const TreeNode* item) const;
    // The protocol-tree node the item was copied from; null for the top node.
    TreeNode* OriginalOf(const TreeNode* item) const;
    // A tag's tick; a container is ticked when every tag below it is.
    bool IsChecked(const TreeNode* item) const;
    // The item and every tag below it take the tick.
    void SetChecked(TreeNode* item, bool checked);
    // The second column of the operation's page for a tag; empty for containers.
    std::string ColumnText(const TreeNode* item, int operation) const;

    // On the ticked tags' copies only; marks the operation applied.
    void Apply(int operation, const GroupOperationSettings& settings);
    bool Applied(int operation) const;
    // The applied operations' keys of every tag copied back into the protocol tree.
    void WriteBack(ProtocolTree& tree) const;

private:
    std::vector<TreeNode*> TickedTags() const;

    // A sibling of the tag's original other than it carries the name, as renamed so far.
    bool SiblingHasName(const TreeNode* item, const std::string& name) const;

    ProtocolTree copy_;
    std::vector<TreeNode*> items_;
    std::vector<TreeNode*> originals_;
    std::vector<bool> ticked_;
    std::array<bool, 4> applied_{};  // rename, comments, data type, access-or-edit
};

}  // namespace qrv::drivercraft
