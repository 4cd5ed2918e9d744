/*
 * Keeps three things in step when nodes come and go: the object tree, the flat list of records and
 * the two node pointers held beside them. The records live inside their nodes and the list only
 * points at them, so an entry has to leave the list no later than its node is deleted. Deleting
 * and clearing therefore drop list entries and pointers first and touch the tree last.
 */
#include "model/ProtocolTree.h"

#include <algorithm>
#include <unordered_set>

#include "model/NodeKinds.h"

namespace qrv::drivercraft {
namespace {

// Climbs from the node to the root, so the cost is the depth and not the size of the subtree. A
// null node is in no subtree, which lets callers pass unset pointers.
bool InSubtree(const TreeNode* node, const TreeNode* top) {
    for (const TreeNode* n = node; n; n = n->Parent())
        if (n == top) return true;
    return false;
}

void CollectSubtreeRecords(TreeNode* node, std::unordered_set<const ProtocolNodeRecord*>& records) {
    records.insert(&node->Data());
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectSubtreeRecords(node->Child(i), records);
}

}  // namespace

int FindNodeRecordIndex(const NodeRecords& records, const TreeNode* node) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [node](const ProtocolNodeRecord* r) { return r->Node == node; });
    return found == records.end() ? -1 : int(found - records.begin());
}

void InsertNodeRecord(NodeRecords& records, ProtocolNodeRecord* record, int index) {
    // The size is cast before 1 is taken off, so an empty list gives -1 and not a huge unsigned
    // number. With three records, index 0 inserts at position 1 and index 2 appends.
    if (index >= int(records.size()) - 1) {
        records.push_back(record);
        return;
    }
    records.insert(records.begin() + (index + 1), record);
}

TreeNode* AppendNodeWithRecord(ProtocolTree& tree, TreeNode* parent) {
    TreeNode* node = tree.Tree.AddChild(parent);
    tree.Records.push_back(&node->Data());
    return node;
}

TreeNode* DeleteNodeWithRecords(ProtocolTree& tree, TreeNode* node) {
    if (!node) return nullptr;
    // The neighbour is chosen while the links still exist. It lies outside the subtree, so it
    // outlives the deletion; it is null when the last node goes.
    TreeNode* next = node->PrevSibling();
    if (!next) next = node->NextSibling();
    if (!next) next = node->Parent();
    std::unordered_set<const ProtocolNodeRecord*> gone;
    CollectSubtreeRecords(node, gone);
    // Gathering the subtree in a set first lets one pass clean the list and keeps the order of the
    // remaining records.
    std::erase_if(tree.Records, [&gone](const ProtocolNodeRecord* r) { return gone.count(r) > 0; });
    // The pointer may be at a descendant and not at the node itself, hence the test of the whole
    // subtree.
    if (InSubtree(tree.CurrentNode, node)) tree.CurrentNode = nullptr;
    if (InSubtree(tree.PasteInsertBeforeNode, node)) tree.PasteInsertBeforeNode = nullptr;
    tree.Tree.DeleteNode(node);
    return next;
}

void ClearProtocolTree(ProtocolTree& tree) {
    // LastVirtualNode is not reset, so its count carries on across a cleared tree.
    tree.Records.clear();
    tree.CurrentNode = nullptr;
    tree.PasteInsertBeforeNode = nullptr;
    tree.Tree.Clear();
}

void ResetTreeToMain(ProtocolTree& tree) {
    ClearProtocolTree(tree);
    // The list is empty at this point, so Main's record becomes the first one.
    TreeNode* main = AppendNodeWithRecord(tree, nullptr);
    main->Properties().AddLine("Category=" + std::string(CategoryMain));
    main->Properties().AddLine("NameInTree=Server");
}

}  // namespace qrv::drivercraft
