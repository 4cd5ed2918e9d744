#pragma once
// The model behind every import tree: nodes with a record, a check box of
// one of three kinds, hidden, expanded and has-children (expand button)
// marks, and a focused node. A view follows it through one observer.
//
// Tri-state check boxes: ticking or unticking a node through Check gives
// the same state to every descendant that has a check box (below tri-state
// nodes), each one asked first through the checking hook; then every
// tri-state ancestor shows Checked, Unchecked, or Mixed for children that
// differ (children without a check box do not count).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImportNodeRecord.h"

namespace qrv::util {

enum class TCheckType { None, CheckBox, TriState };
enum class TCheckState { Unchecked, Checked, Mixed };

class TImportNode {
public:
    TImportNode() = default;
    // Takes its descendants apart without recursion: trees from outside
    // input nest as deep as that input.
    ~TImportNode();
    TImportNode(const TImportNode&) = delete;
    TImportNode& operator=(const TImportNode&) = delete;

    TImportNode* Parent() const { return parent_; }
    int ChildCount() const { return int(children_.size()); }
    TImportNode* Child(int i) const { return children_[size_t(i)].get(); }
    TImportNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    // Position among its siblings (kept by the tree, so it costs nothing).
    int Index() const { return index_; }
    TImportNode* NextSibling() const;

    ImportNodeRecord* Record() const { return record_; }
    TCheckType CheckType() const { return checkType_; }
    TCheckState CheckState() const { return checkState_; }
    bool HasCheckBox() const { return checkType_ != TCheckType::None; }
    bool Hidden() const { return hidden_; }
    bool Expanded() const { return expanded_; }
    // The expand button: shown for children or for the has-children mark.
    bool ShowsExpandButton() const { return hasChildren_ || !children_.empty(); }

private:
    friend class TImportTree;
    TImportNode* parent_ = nullptr;
    int index_ = 0;
    std::vector<std::unique_ptr<TImportNode>> children_;
    ImportNodeRecord* record_ = nullptr;
    TCheckType checkType_ = TCheckType::None;
    TCheckState checkState_ = TCheckState::Unchecked;
    bool hidden_ = false;
    bool expanded_ = false;
    bool hasChildren_ = false;
};

// Told of every change, so that a view can follow. Rows are child positions.
class TImportTreeObserver {
public:
    virtual ~TImportTreeObserver() = default;
    virtual void BeforeInsert(TImportNode* parent, int row) = 0;
    virtual void AfterInsert() = 0;
    virtual void BeforeRemove(TImportNode* parent, int first, int last) = 0;
    virtual void AfterRemove() = 0;
    virtual void BeforeReorder() = 0;
    virtual void AfterReorder() = 0;
    virtual void Changed(TImportNode* node) = 0;
    virtual void ExpansionChanged(TImportNode* node) = 0;
    virtual void FocusChanged(TImportNode* node) = 0;
};

class TImportTree {
public:
    TImportTree();
    TImportTree(const TImportTree&) = delete;
    TImportTree& operator=(const TImportTree&) = delete;

    // The invisible top; its children are the top-level nodes.
    TImportNode* Top() const { return top_.get(); }
    TImportNode* FirstTopLevel() const { return top_->FirstChild(); }

    // Appends a node carrying the record as the last child of the parent
    // (the top when null) and points the record at it.
    TImportNode* AddChild(TImportNode* parent, ImportNodeRecord* record);
    // The same at a child position (0 to the child count).
    TImportNode* InsertChild(TImportNode* parent, int row, ImportNodeRecord* record);
    void DeleteNode(TImportNode* node);
    void DeleteChildren(TImportNode* node);
    void Clear();

    void SetCheckType(TImportNode* node, TCheckType type);
    // Sets the state of one node, nothing else.
    void SetCheckState(TImportNode* node, TCheckState state);
    // The operator's tick, propagated as above. False when the hook refused
    // the node itself or it has no check box.
    bool Check(TImportNode* node, TCheckState state);
    // Copies the node's state to every following sibling with a check box,
    // propagated as by Check.
    void CheckFollowingSiblings(TImportNode* node);
    // Asked before a node is ticked or unticked; false keeps its state.
    std::function<bool(const TImportNode*, TCheckState)> checking;

    void SetHidden(TImportNode* node, bool hidden);
    void SetExpanded(TImportNode* node, bool expanded);
    void SetHasChildren(TImportNode* node, bool hasChildren);
    // Tells the view the node's texts or picture changed.
    void NodeChanged(TImportNode* node);

    TImportNode* Focused() const { return focused_; }
    void SetFocused(TImportNode* node);

    // Orders the children of every node by less (reversed when descending).
    void Sort(const std::function<bool(const TImportNode*, const TImportNode*)>& less, bool descending);

    // Every node below the top in pre-order, hidden ones included; the walk
    // keeps its own stack, so any depth is walked.
    void ForEach(const std::function<void(TImportNode*)>& visit) const;
    int TotalCount() const;
    // Pre-order position (0 = first top-level node), or -1.
    int AbsoluteIndex(const TImportNode* node) const;

    void SetObserver(TImportTreeObserver* observer) { observer_ = observer; }

private:
    // Gives the children from the position on their positions.
    static void Renumber(TImportNode* parent, int from);
    void CheckDown(TImportNode* node, TCheckState state);
    // A tri-state node's state from its children with a check box; false
    // when it is no tri-state node or has no such child.
    bool UpdateFromChildren(TImportNode* node);
    void UpdateAncestors(TImportNode* node);
    bool Allowed(const TImportNode* node, TCheckState state) const;
    void Assign(TImportNode* node, TCheckState state);
    bool Contains(const TImportNode* ancestor, const TImportNode* node) const;

    std::unique_ptr<TImportNode> top_;
    TImportNode* focused_ = nullptr;
    TImportTreeObserver* observer_ = nullptr;
};

// The node and everything below it.
int SubtreeSize(const TImportNode* node);
// The node and then everything below it in pre-order, without recursion.
void ForEachInSubtree(TImportNode* node, const std::function<void(TImportNode*)>& visit);
// The Category of the node's record; empty for null or a node without one.
std::string NodeCategory(const TImportNode* node);
// The record's value of the key; empty for null or a node without one.
std::string NodeValue(const TImportNode* node, std::string_view key);

}  // namespace qrv::util
