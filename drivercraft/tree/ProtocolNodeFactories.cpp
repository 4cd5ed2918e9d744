/*
 * Creates nodes through one shared routine, AddNamedNode, which the public add functions call with
 * a stem, a function that fills the properties and, for groups and subdevices, a child to insert
 * before. The insert positions keep the children of a parent sorted by kind: subdevices ahead of
 * groups, groups ahead of tags. The tree and its record list change together, so the place in the
 * list is worked out before the tree is touched.
 */
#include "tree/ProtocolNodeFactories.h"

#include <initializer_list>
#include <string_view>
#include <unordered_set>

#include "model/NodeDefaults.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"

namespace qrv::drivercraft {
namespace {

using BuildLines = void (*)(TPropertyList&, std::string_view, std::string_view);

// The earliest child of the run of those kinds that ends the child list.
TreeNode* TrailingRunStart(const TreeNode* parent, std::initializer_list<std::string_view> kinds) {
    // Walks back from the last child and stops at the first other kind. For Group, Tag, Group,
    // Tag, Tag and the kind Tag it returns the fourth child; the earlier tag is not part of the
    // run. If the last child is of another kind the result is null, which AddNamedNode takes as
    // "append".
    TreeNode* start = nullptr;
    for (TreeNode* child = parent->LastChild(); child && IsAnyCategory(child, kinds); child = child->PrevSibling())
        start = child;
    return start;
}

// The record goes after the one of the child it was put before, else after
// that of the parent's last child, else after the parent's.
TreeNode* AddNamedNode(ProtocolTree& tree, TreeNode* parent, TreeNode* before, std::string_view stem,
                       BuildLines build, const std::unordered_set<std::string>& alsoTaken = {}) {
    if (!parent) return nullptr;
    const std::string name = NewNodeName(parent, stem, alsoTaken);
    // Must be settled before the insertion: after AddChild the parent's last child would be the
    // new node itself, which has no record yet.
    const TreeNode* reference = before ? before : parent->LastChild() ? parent->LastChild() : parent;
    const int referenceIndex = FindNodeRecordIndex(tree.Records, reference);
    TreeNode* node = before ? tree.Tree.InsertBefore(before) : tree.Tree.AddChild(parent);
    build(node->Properties(), name, "");
    InsertNodeRecord(tree.Records, &node->Data(), referenceIndex);
    tree.Tree.SetFocusedNode(node);
    return node;
}

void AppendGroup(ProtocolTree& tree, TreeNode* device, BuildLines build, std::string_view name,
                 const std::string& help) {
    build(AppendNodeWithRecord(tree, device)->Properties(), name, help);
}

// Descends through children of every kind, so subdevices nested in groups or in other subdevices
// are found too. Both the name and the SubDeviceID are collected because either may be the one
// that clashes.
void CollectSubDeviceNames(const TreeNode* node, std::unordered_set<std::string>& names) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const TreeNode* child = node->Child(i);
        if (IsCategory(child, CategorySubDevice)) {
            names.insert(NodeNameInTree(child));
            names.insert(child->Properties().Value("SubDeviceID"));
        }
        CollectSubDeviceNames(child, names);
    }
}

// A new subdevice's name is its identifier, which the plug-in's code needs
// unique in the whole device, not only among siblings.
std::unordered_set<std::string> SubDeviceNamesOfDevice(const TreeNode* parent) {
    // Climbs to the nearest device, which may be the parent itself. When there is none up to the
    // root, only the names below the parent are collected.
    const TreeNode* scope = parent;
    while (scope->Parent() && !IsCategory(scope, CategoryDevice)) scope = scope->Parent();
    std::unordered_set<std::string> names;
    CollectSubDeviceNames(IsCategory(scope, CategoryDevice) ? scope : parent, names);
    return names;
}

}  // namespace

TreeNode* AddProtocolDeviceNode(ProtocolTree& tree, TreeNode* parent, const ProgramServices& services) {
    TreeNode* device = AddNamedNode(tree, parent, nullptr, CategoryDevice,
                                    [](TPropertyList& list, std::string_view name, std::string_view help) {
                                        BuildDeviceValues(list, name, help);
                                    });
    if (!device) return nullptr;
    AppendGroup(tree, device, BuildDynamicGroupValues, "DynamicTags", DynamicGroupHelp(services));
    AppendGroup(tree, device, BuildStaticGroupValues, "StaticGroup", StaticGroupHelp(services));
    return device;
}

TreeNode* AddProtocolSubDeviceNode(ProtocolTree& tree, TreeNode* parent) {
    // Checked here as well as in AddNamedNode, because SubDeviceNamesOfDevice dereferences the
    // parent while the arguments are being evaluated.
    if (!parent) return nullptr;
    return AddNamedNode(tree, parent, FindSubDeviceInsertPosition(parent), CategorySubDevice, BuildSubDeviceValues,
                        SubDeviceNamesOfDevice(parent));
}

TreeNode* AddProtocolGroupNode(ProtocolTree& tree, TreeNode* parent) {
    TreeNode* before = parent ? FindChildInsertPosition(parent) : nullptr;
    return AddNamedNode(tree, parent, before, CategoryGroup, BuildGroupValues);
}

TreeNode* AddProtocolTagNode(ProtocolTree& tree, TreeNode* parent) {
    return AddNamedNode(tree, parent, nullptr, CategoryTag, BuildTagValues);
}

// Shares the stem with ordinary tags, so both kinds draw their numbers from one series under a
// parent.
TreeNode* AddProtocolDynamicTagNode(ProtocolTree& tree, TreeNode* parent) {
    return AddNamedNode(tree, parent, nullptr, CategoryTag, BuildDynamicTagValues);
}

TreeNode* FindChildInsertPosition(const TreeNode* parent) {
    if (!IsAnyCategory(parent, {CategoryGroup, CategorySubDevice, CategoryDevice, CategoryStaticGroup})) return nullptr;
    return TrailingRunStart(parent, {CategoryTag});
}

TreeNode* FindSubDeviceInsertPosition(const TreeNode* parent) {
    if (!IsAnyCategory(parent, {CategoryStaticGroup, CategorySubDevice})) return nullptr;
    // Groups and tags count as one run: with SubDevice, Group, Tag the Group is returned, and the
    // new subdevice lands between the first two.
    return TrailingRunStart(parent, {CategoryTag, CategoryGroup});
}

TreeNode* DeleteProtocolNode(ProtocolTree& tree, TreeNode* node) {
    if (!node || IsCategory(node, CategoryProtocol)) return nullptr;
    return DeleteNodeWithRecords(tree, node);
}

}  // namespace qrv::drivercraft
