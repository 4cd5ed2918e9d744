#include "model/NodeIdentifiers.h"

#include <initializer_list>
#include <vector>

#include "model/NodeKinds.h"

namespace qrv::drivercraft {
namespace {

const TreeNode* NearestOf(const TreeNode* from, std::initializer_list<std::string_view> kinds) {
    for (const TreeNode* n = from; n; n = n->Parent()) {
        if (IsAnyCategory(n, kinds)) return n;
    }
    return nullptr;
}

bool HasValue(const TreeNode* node, std::string_view key, std::string_view id) {
    return node->Properties().Value(key) == id;
}

// Below `scope`, entering groups only: a node of the kinds other than
// `excluded` whose `key` holds the identifier.
bool FoundThroughGroups(const TreeNode* scope, const TreeNode* excluded,
                        std::initializer_list<std::string_view> kinds, std::string_view key,
                        std::string_view id) {
    for (size_t i = 0; i < scope->ChildCount(); ++i) {
        const TreeNode* child = scope->Child(i);
        if (child != excluded && IsAnyCategory(child, kinds) && HasValue(child, key, id)) return true;
        if (IsCategory(child, CategoryGroup) && FoundThroughGroups(child, excluded, kinds, key, id))
            return true;
    }
    return false;
}

bool SiblingOfKindHas(const TreeNode* scope, const TreeNode* node, std::string_view kind,
                      std::string_view key, std::string_view id) {
    for (size_t i = 0; i < scope->ChildCount(); ++i) {
        const TreeNode* child = scope->Child(i);
        if (child != node && IsCategory(child, kind) && HasValue(child, key, id)) return true;
    }
    return false;
}

void SetOnKind(TreeNode* node, std::string_view kind, std::string_view key, std::string_view id) {
    if (IsCategory(node, kind)) node->Properties().SetValue(key, id);
}

}  // namespace

bool DeviceIdExists(const TreeNode* node, std::string_view id) {
    const TreeNode* protocol = node ? NearestOf(node->Parent(), {CategoryProtocol}) : nullptr;
    return protocol && SiblingOfKindHas(protocol, node, CategoryDevice, "DeviceID", id);
}

bool SubDeviceIdExists(const TreeNode* node, std::string_view id) {
    const TreeNode* device = node ? NearestOf(node->Parent(), {CategoryDevice}) : nullptr;
    if (!device) return false;
    std::vector<const TreeNode*> due{device};
    while (!due.empty()) {
        const TreeNode* scope = due.back();
        due.pop_back();
        for (size_t i = 0; i < scope->ChildCount(); ++i) {
            const TreeNode* child = scope->Child(i);
            if (child != node && IsCategory(child, CategorySubDevice) && HasValue(child, "SubDeviceID", id))
                return true;
            due.push_back(child);
        }
    }
    return false;
}

bool GroupIdExists(const TreeNode* node, std::string_view id) {
    const TreeNode* scope = node ? NearestOf(node->Parent(), {CategorySubDevice, CategoryStaticGroup}) : nullptr;
    return scope && FoundThroughGroups(scope, node, {CategoryGroup}, "GroupID", id);
}

bool TagIdExists(const TreeNode* start, const TreeNode* excluded, std::string_view id) {
    const TreeNode* scope = NearestOf(start, {CategorySubDevice, CategoryStaticGroup, CategoryDynamicGroup});
    return scope && FoundThroughGroups(scope, excluded, {CategoryTag, CategoryDynamicTag}, "TagID", id);
}

const TreeNode* FindDeviceDynamicGroup(const TreeNode* node) {
    const TreeNode* device = NearestOf(node, {CategoryDevice});
    return device ? device->FirstChild() : nullptr;
}

bool TagIdTaken(const TreeNode* node, std::string_view id) {
    const TreeNode* parent = node ? node->Parent() : nullptr;
    if (!parent) return false;
    if (TagIdExists(parent, node, id)) return true;
    const TreeNode* other = nullptr;
    if (IsCategory(node, CategoryDynamicTag)) {
        other = parent->NextSibling();
    } else if (IsCategory(node, CategoryTag)) {
        other = FindDeviceDynamicGroup(node);
    }
    return other && other->ChildCount() > 0 && TagIdExists(other, node, id);
}

void SetNodeTagId(TreeNode* node, std::string_view id) { SetOnKind(node, CategoryTag, "TagID", id); }

void SetNodeGroupId(TreeNode* node, std::string_view id) { SetOnKind(node, CategoryGroup, "GroupID", id); }

void ClearNodeSubDeviceId(TreeNode* node) { SetOnKind(node, CategorySubDevice, "SubDeviceID", ""); }

void ClearNodeDeviceId(TreeNode* node) { SetOnKind(node, CategoryDevice, "DeviceID", ""); }

}  // namespace qrv::drivercraft
