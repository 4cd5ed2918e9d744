#include "package/ProtocolTreeJson.h"

#include <array>
#include <string_view>
#include <vector>

#include "config/SubtreeJson.h"
#include "model/NodeKinds.h"

namespace qrv::drivercraft {
namespace {

enum class Walker { Protocol, Device, SubDevice, Group, DynamicGroup, StaticGroup, Tag, DynamicTag, Open };

struct WalkerKind {
    std::string_view Category;
    Walker Kind;
};

constexpr std::array<WalkerKind, 6> WalkerKinds = {{
    {CategorySubDevice, Walker::SubDevice},
    {CategoryGroup, Walker::Group},
    {CategoryDynamicGroup, Walker::DynamicGroup},
    {CategoryStaticGroup, Walker::StaticGroup},
    {CategoryTag, Walker::Tag},
    {CategoryDynamicTag, Walker::DynamicTag},
}};

constexpr unsigned Bit(Walker walker) { return 1u << unsigned(walker); }

// The walkers each walker hands the children of its nodes to, by the
// category of the first child; any other first child gets the open walker.
constexpr unsigned ChildWalkers(Walker walker) {
    switch (walker) {
    case Walker::Device:
        return Bit(Walker::SubDevice) | Bit(Walker::Group) | Bit(Walker::DynamicGroup) |
               Bit(Walker::StaticGroup) | Bit(Walker::Tag);
    case Walker::SubDevice:
        return Bit(Walker::SubDevice) | Bit(Walker::Group) | Bit(Walker::DynamicGroup) | Bit(Walker::Tag);
    case Walker::Group:
        return Bit(Walker::Group) | Bit(Walker::DynamicGroup) | Bit(Walker::DynamicTag) | Bit(Walker::Tag);
    case Walker::DynamicGroup:
        return Bit(Walker::Group) | Bit(Walker::DynamicGroup) | Bit(Walker::StaticGroup) |
               Bit(Walker::DynamicTag) | Bit(Walker::Tag) | Bit(Walker::SubDevice);
    case Walker::StaticGroup: return Bit(Walker::SubDevice) | Bit(Walker::Group) | Bit(Walker::Tag);
    default: return 0;
    }
}

Walker WalkerOfChildren(Walker walker, const TreeNode* node) {
    if (walker == Walker::Protocol) return Walker::Device;
    const TreeNode* first = node->FirstChild();
    for (const WalkerKind& kind : WalkerKinds) {
        if (IsCategory(first, kind.Category)) return ChildWalkers(walker) & Bit(kind.Kind) ? kind.Kind : Walker::Open;
    }
    return Walker::Open;
}

const char* SubDeviceMemberName(const std::string& category) {
    if (category == CategorySubDevice) return "subdevice";
    if (category == CategoryGroup) return "group";
    if (category == CategoryTag) return "tag";
    return "node";
}

const char* DynamicGroupMemberName(const TreeNode* node) {
    if (IsCategory(node, CategoryTag)) return "tag";
    if (IsCategory(node, CategorySubDevice)) return "subdevice";
    if (IsCategory(node, CategoryDynamicGroup)) return "dynamicgroup";
    if (IsCategory(node, CategoryStaticGroup)) return "staticgroup";
    return "group";
}

const char* MemberName(Walker walker, const TreeNode* node) {
    switch (walker) {
    case Walker::Protocol: return "protocol";
    case Walker::Device: return "device";
    case Walker::SubDevice: return SubDeviceMemberName(NodeCategory(node));
    case Walker::Group: return IsCategory(node, CategoryTag) ? "tag" : "group";
    case Walker::DynamicGroup: return DynamicGroupMemberName(node);
    case Walker::StaticGroup: return IsCategory(node, CategoryTag) ? "tag" : "staticgroup";
    case Walker::Tag: return "tag";
    case Walker::DynamicTag: return "dynamyctag";
    case Walker::Open: return "node";
    }
    return "node";
}

// Node by node in pre-order on a stack of our own; each node's member follows
// its elder siblings' in its parent's object.
void AppendSiblings(const TreeNode* parent, Walker walker, cJSON* object) {
    struct TDue {
        const TreeNode* node;
        Walker walker;  // the walker of the node's parent
        cJSON* object;  // the parent's object
    };
    std::vector<TDue> due;
    const auto pushChildren = [&due](const TreeNode* of, Walker childWalker, cJSON* into) {
        for (size_t i = of->ChildCount(); i > 0; --i) due.push_back({of->Child(i - 1), childWalker, into});
    };
    pushChildren(parent, walker, object);
    while (!due.empty()) {
        const TDue next = due.back();
        due.pop_back();
        cJSON* member = cJSON_CreateObject();
        cJSON_AddItemToObject(next.object, MemberName(next.walker, next.node), member);
        config::AppendElementPairs(next.node->Properties(), member);
        if (next.node->ChildCount() > 0) pushChildren(next.node, WalkerOfChildren(next.walker, next.node), member);
    }
}

}  // namespace

config::JsonPtr BuildProtocolTreeJson(const ProtocolTree& tree) {
    config::JsonPtr root = config::MakeJsonObject();
    const TreeNode* top = tree.Tree.GetFirst();
    if (!top) return root;
    config::AppendElementPairs(top->Properties(), root.get());
    AppendSiblings(top, Walker::Protocol, root.get());
    return root;
}

}  // namespace qrv::drivercraft
