#include "config/ObjectTree.h"

#include <cassert>

namespace qrv::config {

TreeNode::TreeNode() { data_.Node = this; }

// Flattens the subtree first, so that deep trees never recurse in destructors.
TreeNode::~TreeNode() {
    std::vector<std::unique_ptr<TreeNode>> pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children_) pending.push_back(std::move(child));
        node->children_.clear();
    }
}

TreeNode* TreeNode::PrevSibling() const {
    if (!parent_ || index_ == 0) return nullptr;
    return parent_->children_[index_ - 1].get();
}

TreeNode* TreeNode::NextSibling() const {
    if (!parent_ || index_ + 1 >= parent_->children_.size()) return nullptr;
    return parent_->children_[index_ + 1].get();
}

int TreeNode::Level() const {
    int level = 0;
    for (const TreeNode* p = Parent(); p; p = p->Parent()) ++level;
    return level;
}

ObjectTree::ObjectTree() : root_(new TreeNode()) {}

ObjectTree::~ObjectTree() = default;

TreeNode* ObjectTree::GetNext(const TreeNode* node) const {
    if (!node) return nullptr;
    if (TreeNode* child = node->FirstChild()) return child;
    for (const TreeNode* n = node; n && n != root_.get(); n = n->parent_) {
        if (TreeNode* next = n->NextSibling()) return next;
    }
    return nullptr;
}

int ObjectTree::AbsoluteIndex(const TreeNode* node) const {
    int index = -1;
    for (const TreeNode* n = node; n && n != root_.get(); n = n->parent_) {
        index += 1;
        for (size_t i = 0; i < n->index_; ++i) index += n->parent_->children_[i]->subtreeCount_;
    }
    return index;
}

void ObjectTree::Renumber(TreeNode* parent, size_t from) {
    for (size_t i = from; i < parent->children_.size(); ++i) parent->children_[i]->index_ = i;
}

void ObjectTree::AddToCounts(TreeNode* from, int delta) {
    for (TreeNode* p = from; p; p = p->parent_) p->subtreeCount_ += delta;
}

TreeNode* ObjectTree::Attach(TreeNode* parent, size_t position, std::unique_ptr<TreeNode> node) {
    Changing();
    TreeNode* raw = node.get();
    raw->parent_ = parent;
    parent->children_.insert(parent->children_.begin() + std::ptrdiff_t(position), std::move(node));
    Renumber(parent, position);
    AddToCounts(parent, raw->subtreeCount_);
    Changed();
    return raw;
}

std::unique_ptr<TreeNode> ObjectTree::Detach(TreeNode* node) {
    Changing();
    TreeNode* parent = node->parent_;
    const size_t position = node->index_;
    std::unique_ptr<TreeNode> owned = std::move(parent->children_[position]);
    parent->children_.erase(parent->children_.begin() + std::ptrdiff_t(position));
    Renumber(parent, position);
    AddToCounts(parent, -owned->subtreeCount_);
    owned->parent_ = nullptr;
    Changed();
    return owned;
}

TreeNode* ObjectTree::AddChild(TreeNode* parent) {
    TreeNode* target = parent ? parent : root_.get();
    return Attach(target, target->children_.size(), std::unique_ptr<TreeNode>(new TreeNode()));
}

TreeNode* ObjectTree::InsertBefore(TreeNode* anchor) {
    return Attach(anchor->parent_, anchor->index_, std::unique_ptr<TreeNode>(new TreeNode()));
}

TreeNode* ObjectTree::InsertAfter(TreeNode* anchor) {
    return Attach(anchor->parent_, anchor->index_ + 1, std::unique_ptr<TreeNode>(new TreeNode()));
}

bool ObjectTree::InSubtree(const TreeNode* node, const TreeNode* top) const {
    for (const TreeNode* n = node; n; n = n->parent_)
        if (n == top) return true;
    return false;
}

void ObjectTree::DeleteNode(TreeNode* node) {
    if (!node || node == root_.get()) return;
    if (InSubtree(focused_, node)) focused_ = nullptr;
    Detach(node);
}

void ObjectTree::DeleteChildren(TreeNode* node) {
    while (node->ChildCount() > 0) DeleteNode(node->LastChild());
}

void ObjectTree::MoveBefore(TreeNode* node, TreeNode* anchor) {
    assert(!InSubtree(anchor, node));
    TreeNode* parent = anchor->parent_;
    std::unique_ptr<TreeNode> owned = Detach(node);
    Attach(parent, anchor->index_, std::move(owned));
}

void ObjectTree::MoveAfter(TreeNode* node, TreeNode* anchor) {
    assert(!InSubtree(anchor, node));
    TreeNode* parent = anchor->parent_;
    std::unique_ptr<TreeNode> owned = Detach(node);
    Attach(parent, anchor->index_ + 1, std::move(owned));
}

void ObjectTree::Clear() {
    Changing();
    focused_ = nullptr;
    root_->children_.clear();
    root_->subtreeCount_ = 1;
    Changed();
}

void ObjectTree::Swap(ObjectTree& other) {
    Changing();
    other.Changing();
    std::swap(root_, other.root_);
    std::swap(focused_, other.focused_);
    Changed();
    other.Changed();
}

void ObjectTree::ExpandAncestors(TreeNode* node) {
    for (TreeNode* p = node ? node->Parent() : nullptr; p; p = p->Parent()) p->expanded_ = true;
}

void ObjectTree::Changing() {
    if (changeAnnounced_) return;
    changeAnnounced_ = true;
    if (changingListener_) changingListener_();
}

void ObjectTree::Changed() {
    if (updateCount_ > 0) {
        changePending_ = true;
        return;
    }
    changeAnnounced_ = false;
    if (listener_) listener_();
}

void ObjectTree::EndUpdate() {
    if (updateCount_ == 0) return;
    if (--updateCount_ > 0 || !changePending_) return;
    changePending_ = false;
    changeAnnounced_ = false;
    if (listener_) listener_();
}

}  // namespace qrv::config
