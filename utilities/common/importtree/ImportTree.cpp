/*
 * Owns the nodes of a tree and reports changes to one observer. Inserting, removing and sorting
 * are framed by a Before and an After call, while states and marks are reported once set. Nodes
 * store their own child position, so inserting, deleting a single node and sorting renumber the
 * siblings. Check sets a node, carries the state down and then recomputes the ancestors from their
 * children. Records are linked by plain pointers and not owned, so a record has to outlive its
 * node.
 */
#include "ImportTree.h"

#include <algorithm>

namespace qrv::util {
namespace {

// Records outlive their nodes; they must not point at a deleted one.
void ForgetNodes(TImportNode* node) {
    ForEachInSubtree(node, [](TImportNode* n) {
        if (n->Record()) n->Record()->node = nullptr;
    });
}

}  // namespace

TImportNode::~TImportNode() {
    std::vector<std::unique_ptr<TImportNode>> pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<TImportNode> node = std::move(pending.back());
        pending.pop_back();
        // The children are handed over before the node is destroyed, so its own destructor finds
        // none and the calls never nest deeper than one level.
        for (auto& child : node->children_) pending.push_back(std::move(child));
        node->children_.clear();
    }
}

TImportNode* TImportNode::NextSibling() const {
    if (!parent_) return nullptr;
    const int next = index_ + 1;
    return next < parent_->ChildCount() ? parent_->Child(next) : nullptr;
}

TImportTree::TImportTree() : top_(std::make_unique<TImportNode>()) {}

TImportNode* TImportTree::AddChild(TImportNode* parent, ImportNodeRecord* record) {
    return InsertChild(parent, parent ? parent->ChildCount() : top_->ChildCount(), record);
}

TImportNode* TImportTree::InsertChild(TImportNode* parent, int row, ImportNodeRecord* record) {
    if (!parent) parent = top_.get();
    // With 3 children, row 7 inserts at 3 and row -1 at 0. The observer is told this corrected
    // row.
    row = std::clamp(row, 0, parent->ChildCount());
    auto node = std::make_unique<TImportNode>();
    node->parent_ = parent;
    node->record_ = record;
    if (record) record->node = node.get();
    TImportNode* inserted = node.get();
    if (observer_) observer_->BeforeInsert(parent, row);
    parent->children_.insert(parent->children_.begin() + row, std::move(node));
    Renumber(parent, row);
    if (observer_) observer_->AfterInsert();
    return inserted;
}

// A node counts as its own ancestor, and a null node gives false, so callers need no test for a
// missing focus.
bool TImportTree::Contains(const TImportNode* ancestor, const TImportNode* node) const {
    for (; node; node = node->Parent())
        if (node == ancestor) return true;
    return false;
}

void TImportTree::DeleteNode(TImportNode* node) {
    if (!node || node == top_.get()) return;
    // This has to come before the erase, because the search climbs from the focused node through
    // its parents. The observer gets no FocusChanged for it.
    if (Contains(node, focused_)) focused_ = nullptr;
    TImportNode* parent = node->parent_;
    const int row = node->Index();
    if (observer_) observer_->BeforeRemove(parent, row, row);
    ForgetNodes(node);
    parent->children_.erase(parent->children_.begin() + row);
    Renumber(parent, row);
    if (observer_) observer_->AfterRemove();
}

void TImportTree::DeleteChildren(TImportNode* node) {
    if (!node || node->children_.empty()) return;
    // Only descendants go, so a focus on the node itself stays.
    if (focused_ != node && Contains(node, focused_)) focused_ = nullptr;
    if (observer_) observer_->BeforeRemove(node, 0, node->ChildCount() - 1);
    for (const auto& child : node->children_) ForgetNodes(child.get());
    node->children_.clear();
    if (observer_) observer_->AfterRemove();
}

void TImportTree::Clear() { DeleteChildren(top_.get()); }

void TImportTree::SetCheckType(TImportNode* node, TCheckType type) {
    node->checkType_ = type;
    NodeChanged(node);
}

void TImportTree::SetCheckState(TImportNode* node, TCheckState state) {
    node->checkState_ = state;
    NodeChanged(node);
}

bool TImportTree::Allowed(const TImportNode* node, TCheckState state) const {
    return node->HasCheckBox() && (!checking || checking(node, state));
}

void TImportTree::Assign(TImportNode* node, TCheckState state) {
    if (node->checkState_ == state) return;
    node->checkState_ = state;
    NodeChanged(node);
}

// The hook is asked about the node first, and a refusal leaves the whole tree as it was. Ticking a
// tri-state node with two unticked boxes below it, one of which the hook refuses, first makes the
// node Checked and then Mixed, and still returns true.
bool TImportTree::Check(TImportNode* node, TCheckState state) {
    if (!node || !Allowed(node, state)) return false;
    Assign(node, state);
    if (node->checkType_ == TCheckType::TriState) {
        CheckDown(node, state);
        UpdateFromChildren(node);
    }
    UpdateAncestors(node);
    return true;
}

void TImportTree::CheckDown(TImportNode* node, TCheckState state) {
    // Tri-state nodes whose children from that position are still due; a
    // node's own state follows once all its children are done.
    std::vector<std::pair<TImportNode*, size_t>> due{{node, 0}};
    while (!due.empty()) {
        auto& [parent, next] = due.back();
        if (next == parent->children_.size()) {
            TImportNode* done = parent;
            due.pop_back();
            // The start node is left out here; Check updates it after this walk.
            if (!due.empty()) UpdateFromChildren(done);
            continue;
        }
        // The position moves on before the push below, which may relocate the entries and
        // invalidate both references.
        TImportNode* child = parent->children_[next++].get();
        // A refused child, or one without a check box, also keeps everything below it from being
        // visited.
        if (!Allowed(child, state)) continue;
        Assign(child, state);
        if (child->checkType_ == TCheckType::TriState) due.emplace_back(child, 0);
    }
}

bool TImportTree::UpdateFromChildren(TImportNode* node) {
    if (node->checkType_ != TCheckType::TriState) return false;
    bool anyChecked = false, anyUnchecked = false;
    for (const auto& child : node->children_) {
        if (!child->HasCheckBox()) continue;
        // A Mixed child sets both flags, so a single one makes the parent Mixed.
        anyChecked |= child->checkState_ != TCheckState::Unchecked;
        anyUnchecked |= child->checkState_ != TCheckState::Checked;
    }
    // Neither flag is set when no child has a check box; the node then keeps its own state.
    if (!anyChecked && !anyUnchecked) return false;
    Assign(node, anyChecked && anyUnchecked ? TCheckState::Mixed
                 : anyChecked             ? TCheckState::Checked
                                          : TCheckState::Unchecked);
    return true;
}

// The climb ends at the first ancestor that is not tri-state, and those above it keep their state.
// Ancestors are set without asking the hook.
void TImportTree::UpdateAncestors(TImportNode* node) {
    for (TImportNode* p = node->parent_; p && p != top_.get(); p = p->parent_)
        if (!UpdateFromChildren(p)) return;
}

// Hidden siblings are included, and the hook can refuse each one separately.
void TImportTree::CheckFollowingSiblings(TImportNode* node) {
    const TCheckState state = node->checkState_;
    for (TImportNode* s = node->NextSibling(); s; s = s->NextSibling())
        if (s->HasCheckBox()) Check(s, state);
}

void TImportTree::SetHidden(TImportNode* node, bool hidden) {
    node->hidden_ = hidden;
    NodeChanged(node);
}

void TImportTree::SetExpanded(TImportNode* node, bool expanded) {
    // A view that follows the change reports it back through its own signal; that repeated call
    // ends here.
    if (node->expanded_ == expanded) return;
    node->expanded_ = expanded;
    if (observer_) observer_->ExpansionChanged(node);
}

void TImportTree::SetHasChildren(TImportNode* node, bool hasChildren) {
    node->hasChildren_ = hasChildren;
    NodeChanged(node);
}

void TImportTree::NodeChanged(TImportNode* node) {
    if (observer_) observer_->Changed(node);
}

void TImportTree::SetFocused(TImportNode* node) {
    if (focused_ == node) return;
    focused_ = node;
    if (observer_) observer_->FocusChanged(node);
}

void TImportTree::Sort(const std::function<bool(const TImportNode*, const TImportNode*)>& less, bool descending) {
    if (observer_) observer_->BeforeReorder();
    // Descending swaps the arguments instead of negating the result, so the order stays strict and
    // equal nodes keep their sequence in both directions.
    const auto order = [&](const auto& a, const auto& b) { return descending ? less(b.get(), a.get()) : less(a.get(), b.get()); };
    // The walk calls the visitor before it reads the node's children, so reordering them there
    // neither skips nor repeats a node.
    ForEachInSubtree(top_.get(), [&](TImportNode* node) {
        std::stable_sort(node->children_.begin(), node->children_.end(), order);
        Renumber(node, 0);
    });
    if (observer_) observer_->AfterReorder();
}

void TImportTree::Renumber(TImportNode* parent, int from) {
    for (size_t i = size_t(from); i < parent->children_.size(); ++i) parent->children_[i]->index_ = int(i);
}

void TImportTree::ForEach(const std::function<void(TImportNode*)>& visit) const {
    ForEachInSubtree(top_.get(), [&](TImportNode* node) {
        if (node != top_.get()) visit(node);
    });
}

// The walk counts the invisible top too, hence the one less.
int TImportTree::TotalCount() const { return SubtreeSize(top_.get()) - 1; }

// For a top-level A with child B, followed by C, the positions are 0, 1 and 2. The walk has no
// early exit, so each call passes over the whole tree.
int TImportTree::AbsoluteIndex(const TImportNode* node) const {
    int index = -1, found = -1;
    ForEach([&](TImportNode* n) {
        ++index;
        if (n == node) found = index;
    });
    return found;
}

int SubtreeSize(const TImportNode* node) {
    int n = 0;
    // The cast only fits the shared walk's signature; the counting visitor changes nothing.
    ForEachInSubtree(const_cast<TImportNode*>(node), [&n](TImportNode*) { ++n; });
    return n;
}

void ForEachInSubtree(TImportNode* node, const std::function<void(TImportNode*)>& visit) {
    // Each entry: a node whose children from that position are still due.
    std::vector<std::pair<TImportNode*, int>> due;
    visit(node);
    due.emplace_back(node, 0);
    while (!due.empty()) {
        auto& [parent, next] = due.back();
        if (next == parent->ChildCount()) {
            due.pop_back();
            continue;
        }
        TImportNode* child = parent->Child(next++);
        visit(child);
        due.emplace_back(child, 0);
    }
}

std::string NodeCategory(const TImportNode* node) { return NodeValue(node, "Category"); }

// A key the record lacks gives an empty string too, so the caller cannot tell these cases apart.
std::string NodeValue(const TImportNode* node, std::string_view key) {
    return node && node->Record() ? node->Record()->Value(key) : std::string();
}

}  // namespace qrv::util
