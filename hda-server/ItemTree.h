#pragma once
// The items the host serves, as a tree built from their names: a defined
// item is a leaf carrying its full name, the branches above it are made
// from its name's segments and carry one segment each. Leaves and
// branches share one name space under a parent. Not locked: CHDATables
// guards it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "KavroHDAsvr.h"

namespace hda {

struct CHDAItem {
    CHDAItem* Parent = nullptr;
    std::vector<std::unique_ptr<CHDAItem>> Children;
    com::DWORD ReadRights = 1;
    com::DWORD WriteRights = 0;
    std::string Name;
    HDAItemHandle Handle = 0;
};

class CItemTree {
public:
    CItemTree();

    char Qualifier() const { return qualifier_; }
    void SetQualifier(char qualifier) { qualifier_ = qualifier; }

    // "A.B.C": A, B, C; ".A": "", A; "A.": A; "A..B": A, "", B; "": none.
    std::vector<std::string> SplitItemName(std::string_view name) const;
    // The new leaf's handle; kInvalidHDAItem when the name is taken.
    HDAItemHandle DefineItem(std::string_view fullName, com::DWORD readRights, com::DWORD writeRights);
    const CHDAItem* FindItem(std::string_view fullName) const;
    // Removes the node and what is below it, then every branch it leaves
    // empty (never the root).
    bool DeleteItem(std::string_view fullName);
    void Clear();

    // Browsing walks by short names (the text after the last qualifier).
    const CHDAItem* FindBranchNode(const std::vector<std::string>& segments) const;
    // Whether the path names a node (empty: the root); `leaf` when it has
    // no children.
    bool FindBrowsePosition(std::string_view path, bool& leaf) const;
    // Branch (1): the children with children, by name; leaf (2) and items
    // (4): the childless ones, by short name; flat (3): every leaf below,
    // by full name. Empty when the segments name no node.
    std::vector<std::string> ListBranchChildren(const std::vector<std::string>& segments,
                                                com::OPCHDA_BROWSETYPE type) const;
    void CollectLeaves(const CHDAItem& node, std::vector<std::string>& names) const;

    const CHDAItem& Root() const { return root_; }

private:
    static CHDAItem* ChildNamed(const CHDAItem& node, std::string_view name);
    std::string_view ShortName(const CHDAItem& node) const;
    HDAItemHandle NewHandle();
    void ForgetHandles(const CHDAItem& node);
    CHDAItem* Walk(const std::vector<std::string>& segments, size_t count) const;

    CHDAItem root_;
    char qualifier_ = '.';
    std::unordered_set<HDAItemHandle> handles_;
    HDAItemHandle lastHandle_ = 0;
};

}  // namespace hda
