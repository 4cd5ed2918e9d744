/*
 * Keeps the nodes in a map by id, with a second map from handle to id, so a lookup by handle takes
 * two steps. References are stored on both of their ends, which lets the type queries walk upwards
 * through inverse references without a separate index. Only the stored values are locked here; the
 * node and handle maps are not, so they must be complete before other threads use them.
 */
#include "server/AddressSpace.h"

#include <set>

namespace opcua {

UaNode& AddressSpace::Add(UaNode node) {
    // Copied first, because node is moved from below. The returned reference stays valid when
    // further nodes are added, as std::map does not move its elements.
    NodeId id = node.id;
    if (node.handle >= 0) byHandle_[node.handle] = id;
    auto [it, inserted] = nodes_.insert_or_assign(id, std::move(node));
    return it->second;
}

void AddressSpace::AddReference(const NodeId& source, uint32_t referenceType, const NodeId& target) {
    AddReference(source, NodeId(0, referenceType), target);
}

// An end that is not in the map is skipped silently, so add both nodes before linking them;
// otherwise only one direction is recorded.
void AddressSpace::AddReference(const NodeId& source, const NodeId& referenceType, const NodeId& target) {
    if (UaNode* s = Find(source)) s->references.push_back({referenceType, true, target});
    if (UaNode* t = Find(target)) t->references.push_back({referenceType, false, source});
}

const UaNode* AddressSpace::Find(const NodeId& id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

UaNode* AddressSpace::Find(const NodeId& id) {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

const UaNode* AddressSpace::FindByHandle(int32_t handle) const {
    auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : Find(it->second);
}

UaNode* AddressSpace::FindByHandle(int32_t handle) {
    auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : Find(it->second);
}

void AddressSpace::SetHandle(UaNode& node, int32_t handle) {
    node.handle = handle;
    byHandle_[handle] = node.id;
}

bool AddressSpace::IsSubtypeOf(const NodeId& type, const NodeId& base) const {
    NodeId current = type;
    std::set<NodeId> seen;
    // Climbs one parent per round, starting with the type itself, so a type counts as its own
    // subtype. The insert fails on a node already visited, which ends the walk if the references
    // form a loop.
    while (seen.insert(current).second) {
        if (current == base) return true;
        const UaNode* n = Find(current);
        if (!n) return false;
        const NodeId* parent = nullptr;
        for (const auto& r : n->references)
            if (!r.isForward && r.typeId == NodeId(0, ids::HasSubtype)) parent = &r.target;
        if (!parent) return false;
        current = *parent;
    }
    return false;
}

NodeId AddressSpace::TypeDefinition(const UaNode& node) const {
    for (const auto& r : node.references)
        if (r.isForward && r.typeId == NodeId(0, ids::HasTypeDefinition)) return r.target;
    return NodeId();
}

DataValue AddressSpace::ReadValue(const UaNode& node) const {
    // Called without the value lock, so the function may take that lock itself; std::mutex must
    // not be locked twice by one thread.
    if (node.dynamicValue) return node.dynamicValue();
    std::lock_guard lock(valueMutex_);
    return node.value;
}

void AddressSpace::WriteValue(UaNode& node, DataValue value) {
    std::lock_guard lock(valueMutex_);
    node.value = std::move(value);
}

}  // namespace opcua
