#pragma once
// The object tree of the configuration: a plain tree of nodes, each owning
// its node record (TTreeNodeData) with the element's property list. It keeps
// what a view needs (focused node, expanded flags, subtree counts for
// absolute indexes, an update bracket) without being a widget; a Qt model
// can show it and listen to its change notification.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "config/PropertyList.h"

namespace qrv::config {

class TreeNode;

// The children one element may hold: paste, imports and the add commands
// stop there.
inline constexpr size_t kMaxChildrenPerElement = 10000;
// The position of the last of them; nothing is put in before it.
inline constexpr size_t kLastChildPosition = kMaxChildrenPerElement - 1;

// The node record of one tree node. The record lives exactly as long as its
// node, so a node reaches its record in constant time and never a freed one.
struct TTreeNodeData {
    TPropertyList PropertyList;
    int IconIndex = 0;
    int SelectedIconIndex = -1;  // -1: the same as IconIndex
    TreeNode* Node = nullptr;    // back link to the node owning this record
};

class TreeNode {
public:
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    ~TreeNode();

    TTreeNodeData& Data() { return data_; }
    const TTreeNodeData& Data() const { return data_; }
    TPropertyList& Properties() { return data_.PropertyList; }
    const TPropertyList& Properties() const { return data_.PropertyList; }

    // Null for a top-level node: the invisible root is no parent.
    TreeNode* Parent() const { return parent_ && parent_->parent_ ? parent_ : nullptr; }
    size_t ChildCount() const { return children_.size(); }
    TreeNode* Child(size_t index) const { return children_.at(index).get(); }
    TreeNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TreeNode* LastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    TreeNode* PrevSibling() const;
    TreeNode* NextSibling() const;
    // Position among its siblings, counted from 0.
    size_t IndexInParent() const { return index_; }
    // Number of nodes in the subtree, the node itself included.
    int SubtreeCount() const { return subtreeCount_; }
    bool Expanded() const { return expanded_; }
    // 0 for a top-level node.
    int Level() const;

private:
    friend class ObjectTree;
    TreeNode();

    TreeNode* parent_ = nullptr;  // the invisible root for top-level nodes
    size_t index_ = 0;
    int subtreeCount_ = 1;
    bool expanded_ = false;
    std::vector<std::unique_ptr<TreeNode>> children_;
    TTreeNodeData data_;
};

class ObjectTree {
public:
    ObjectTree();
    ~ObjectTree();
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // The first top-level node (the server root of a configuration), or null.
    TreeNode* GetFirst() const { return root_->FirstChild(); }
    size_t TopLevelCount() const { return root_->ChildCount(); }
    TreeNode* TopLevel(size_t index) const { return root_->Child(index); }
    // Number of nodes of the whole tree.
    int TotalCount() const { return root_->subtreeCount_ - 1; }
    // Pre-order successor (a node, its subtree, then its next sibling).
    TreeNode* GetNext(const TreeNode* node) const;
    // Position in a pre-order walk of all nodes, 0 for the first top-level node.
    int AbsoluteIndex(const TreeNode* node) const;

    // New node with an empty record as the last child of the parent
    // (null: a top-level node).
    TreeNode* AddChild(TreeNode* parent);
    // New node as the previous or next sibling of the anchor.
    TreeNode* InsertBefore(TreeNode* anchor);
    TreeNode* InsertAfter(TreeNode* anchor);
    // Deletes the node with its subtree; the focus is cleared when it was inside.
    void DeleteNode(TreeNode* node);
    void DeleteChildren(TreeNode* node);
    // Moves a node with its subtree next to an anchor outside that subtree.
    void MoveBefore(TreeNode* node, TreeNode* anchor);
    void MoveAfter(TreeNode* node, TreeNode* anchor);
    void Clear();
    // Exchanges the whole content (nodes, focus) with another tree.
    void Swap(ObjectTree& other);

    TreeNode* FocusedNode() const { return focused_; }
    void SetFocusedNode(TreeNode* node) { focused_ = node; }
    void SetExpanded(TreeNode* node, bool expanded) { node->expanded_ = expanded; }
    void ExpandAncestors(TreeNode* node);

    // Update bracket: changes inside it are announced once when the
    // outermost bracket closes; outside it, at each change. Before the first
    // change that is announced so, the tree says that it is about to change,
    // so a view can let go of its nodes while they are still valid.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    void SetChangingListener(std::function<void()> listener) { changingListener_ = std::move(listener); }

private:
    TreeNode* Attach(TreeNode* parent, size_t position, std::unique_ptr<TreeNode> node);
    std::unique_ptr<TreeNode> Detach(TreeNode* node);
    static void Renumber(TreeNode* parent, size_t from);
    static void AddToCounts(TreeNode* from, int delta);
    bool InSubtree(const TreeNode* node, const TreeNode* top) const;
    void Changing();
    void Changed();

    std::unique_ptr<TreeNode> root_;
    TreeNode* focused_ = nullptr;
    int updateCount_ = 0;
    bool changePending_ = false;
    bool changeAnnounced_ = false;
    std::function<void()> listener_;
    std::function<void()> changingListener_;
};

}  // namespace qrv::config
