/*
 * Keeps the item tree and hands out the handles of its nodes. Leaves store the full name and
 * branches a single segment, so look-ups walk the branches by segment and then compare the whole
 * name at the last level. Browsing instead compares short names at every level. DefineItem creates
 * the branches it lacks and DeleteItem prunes those it empties, so below the root a node without
 * children is an item. Parents own their children, and the Parent pointers only refer back.
 */
#include "ItemTree.h"

#include <algorithm>

namespace hda {

// The root takes handle 1, so the first node defined gets 2; defining "A.B" in a new tree gives
// branch A handle 2 and the leaf handle 3.
CItemTree::CItemTree() { root_.Handle = NewHandle(); }

std::vector<std::string> CItemTree::SplitItemName(std::string_view name) const {
    std::vector<std::string> segments;
    while (!name.empty()) {
        size_t cut = name.find(qualifier_);
        if (cut == std::string_view::npos) {
            segments.emplace_back(name);
            break;
        }
        segments.emplace_back(name.substr(0, cut));
        // Dropping the qualifier with the segment makes a trailing one end the loop, so "A."
        // yields no empty last segment.
        name.remove_prefix(cut + 1);
    }
    return segments;
}

CHDAItem* CItemTree::ChildNamed(const CHDAItem& node, std::string_view name) {
    for (const auto& child : node.Children)
        if (child->Name == name) return child.get();
    return nullptr;
}

// The node reached from the root through the first `count` segments.
CHDAItem* CItemTree::Walk(const std::vector<std::string>& segments, size_t count) const {
    // The cast lets a const look-up return a node that DeleteItem may change; a missing segment
    // turns node null and ends the walk.
    auto* node = const_cast<CHDAItem*>(&root_);
    for (size_t i = 0; i < count && node; ++i) node = ChildNamed(*node, segments[i]);
    return node;
}

HDAItemHandle CItemTree::NewHandle() {
    do {
        // The counter runs on instead of filling gaps, so a released handle is not given out again
        // until the counter wraps round. After a wrap the loop skips 0, the invalid value and the
        // handles still in use.
        ++lastHandle_;
    } while (lastHandle_ == 0 || lastHandle_ == kInvalidHDAItem || handles_.count(lastHandle_));
    handles_.insert(lastHandle_);
    return lastHandle_;
}

HDAItemHandle CItemTree::DefineItem(std::string_view fullName, com::DWORD readRights, com::DWORD writeRights) {
    if (FindItem(fullName)) return kInvalidHDAItem;
    auto segments = SplitItemName(fullName);
    CHDAItem* node = &root_;
    // Writing i + 1 < size() rather than i < size() - 1 keeps an empty name from wrapping the
    // unsigned size.
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        CHDAItem* next = ChildNamed(*node, segments[i]);
        if (!next) {
            auto branch = std::make_unique<CHDAItem>();
            branch->Parent = node;
            branch->Name = segments[i];
            branch->Handle = NewHandle();
            // The raw pointer is taken before the move; the node itself stays at its address when
            // its unique_ptr moves into Children.
            next = branch.get();
            node->Children.push_back(std::move(branch));
        }
        node = next;
    }
    auto leaf = std::make_unique<CHDAItem>();
    leaf->Parent = node;
    leaf->ReadRights = readRights;
    leaf->WriteRights = writeRights;
    leaf->Name = std::string(fullName);
    leaf->Handle = NewHandle();
    // Copied first, because leaf is null once it has been moved into the tree.
    HDAItemHandle handle = leaf->Handle;
    node->Children.push_back(std::move(leaf));
    return handle;
}

const CHDAItem* CItemTree::FindItem(std::string_view fullName) const {
    auto segments = SplitItemName(fullName);
    // For "A.B.C" the walk goes through A and B, and the child wanted there is named "A.B.C", not
    // "C". An empty name walks no segment and searches directly under the root.
    const CHDAItem* node = Walk(segments, segments.empty() ? 0 : segments.size() - 1);
    return node ? ChildNamed(*node, fullName) : nullptr;
}

// Must run before the nodes are destroyed, since it reads the handles of the whole subtree from
// them.
void CItemTree::ForgetHandles(const CHDAItem& node) {
    handles_.erase(node.Handle);
    for (const auto& child : node.Children) ForgetHandles(*child);
}

bool CItemTree::DeleteItem(std::string_view fullName) {
    auto* node = const_cast<CHDAItem*>(FindItem(fullName));
    if (!node) return false;
    while (node != &root_) {
        // Read before the erase below, which destroys node.
        CHDAItem* parent = node->Parent;
        ForgetHandles(*node);
        auto& siblings = parent->Children;
        siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                    [node](const auto& child) { return child.get() == node; }));
        // If "A.B.C" is the sole item, the leaf, B and A go in turn and the loop ends at the root;
        // with "A.D" also defined, it stops once B is gone, because A still has a child.
        if (!siblings.empty()) break;
        node = parent;
    }
    return true;
}

void CItemTree::Clear() {
    // The root keeps its handle, and lastHandle_ is not reset, so items defined afterwards do not
    // start again at the old numbers.
    for (const auto& child : root_.Children) ForgetHandles(*child);
    root_.Children.clear();
}

std::string_view CItemTree::ShortName(const CHDAItem& node) const {
    // The result is a view into node.Name and is valid only while the node lives.
    std::string_view name = node.Name;
    size_t cut = name.rfind(qualifier_);
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

const CHDAItem* CItemTree::FindBranchNode(const std::vector<std::string>& segments) const {
    const CHDAItem* node = &root_;
    for (const auto& segment : segments) {
        const CHDAItem* next = nullptr;
        for (const auto& child : node->Children)
            if (ShortName(*child) == segment) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

bool CItemTree::FindBrowsePosition(std::string_view path, bool& leaf) const {
    const CHDAItem* node = FindBranchNode(SplitItemName(path));
    if (!node) return false;
    // An empty path on an empty tree reports the root as a leaf; on failure leaf is not written.
    leaf = node->Children.empty();
    return true;
}

std::vector<std::string> CItemTree::ListBranchChildren(const std::vector<std::string>& segments,
                                                       com::OPCHDA_BROWSETYPE type) const {
    std::vector<std::string> names;
    const CHDAItem* node = FindBranchNode(segments);
    if (!node) return names;
    if (type == com::OPCHDA_FLAT) {
        CollectLeaves(*node, names);
        return names;
    }
    for (const auto& child : node->Children) {
        if (!child->Children.empty()) {
            if (type == com::OPCHDA_BRANCH) names.push_back(child->Name);
        } else if (type == com::OPCHDA_LEAF || type == com::OPCHDA_ITEMS) {
            names.emplace_back(ShortName(*child));
        }
    }
    return names;
}

// Goes depth first and appends to names, so leaves come out in the order of the children at each
// level.
void CItemTree::CollectLeaves(const CHDAItem& node, std::vector<std::string>& names) const {
    for (const auto& child : node.Children) {
        if (child->Children.empty())
            names.push_back(child->Name);
        else
            CollectLeaves(*child, names);
    }
}

}  // namespace hda
