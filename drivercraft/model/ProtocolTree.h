#pragma once
// The protocol tree of the tool: an object tree whose nodes own their
// records (ProtocolNodeRecord: the Key=Value lines, the image index and the
// back link to the node), and NodeRecords, the records of exactly the nodes
// in the tree in the order they were made. Whatever adds or deletes nodes
// goes through the functions here or keeps the list as they do.
#include <cstdint>
#include <vector>

#include "config/ObjectTree.h"

namespace qrv::drivercraft {

using config::TPropertyList;
using config::TreeNode;
using ProtocolNodeRecord = config::TTreeNodeData;
using NodeRecords = std::vector<ProtocolNodeRecord*>;

struct ProtocolTree {
    ProtocolTree() = default;
    ProtocolTree(const ProtocolTree&) = delete;
    ProtocolTree& operator=(const ProtocolTree&) = delete;

    config::ObjectTree Tree;
    NodeRecords Records;
    // The node whose properties the main window shows; never a deleted one.
    TreeNode* CurrentNode = nullptr;
    // The next node made from JSON goes before this one; the first such node clears it.
    TreeNode* PasteInsertBeforeNode = nullptr;
    // Handles of the CurrentVirtualNode lines: a counter, never an address.
    int64_t LastVirtualNode = 0;
};

// The first record whose node is `node`, or -1.
int FindNodeRecordIndex(const NodeRecords& records, const TreeNode* node);
// Appended when index is at least the last index, else put at index + 1
// (index -1: at the front).
void InsertNodeRecord(NodeRecords& records, ProtocolNodeRecord* record, int index);

// A new node as the last child of `parent` (null: the top level) with its
// record appended to the list.
TreeNode* AppendNodeWithRecord(ProtocolTree& tree, TreeNode* parent);
// Deletes the node with its subtree and their records; returns the node to
// show next (previous sibling, else next sibling, else parent).
TreeNode* DeleteNodeWithRecords(ProtocolTree& tree, TreeNode* node);
// No nodes and no records.
void ClearProtocolTree(ProtocolTree& tree);
// Only the "Main" node (Category=Main, NameInTree=Server).
void ResetTreeToMain(ProtocolTree& tree);

// The Main node stays shown but cannot be selected or edited.
inline bool IsNodeDisabled(const ProtocolTree& tree, const TreeNode* node) {
    return node && node == tree.Tree.GetFirst();
}

}  // namespace qrv::drivercraft
