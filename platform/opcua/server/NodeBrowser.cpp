/*
 * Answers browse requests by walking the references stored in each node, without changing the
 * space. BrowseNode lists the neighbours of one node through the client's filters, while
 * TranslateBrowsePath follows a chain of browse names, one Follow step per element. Both decide
 * through TypeMatches which reference types count, and both pass over references whose target is
 * not in the space.
 */
#include "server/NodeBrowser.h"

namespace opcua {
namespace {

// Bits by which a client picks the fields it wants back; 0x09, for example, asks for the reference
// type and the browse name.
enum ResultMask : uint32_t {
    ReferenceTypeBit = 0x01,
    IsForwardBit = 0x02,
    NodeClassBit = 0x04,
    BrowseNameBit = 0x08,
    DisplayNameBit = 0x10,
    TypeDefinitionBit = 0x20,
};

// A null wanted type matches every reference. Subtypes count only on request, so without the flag
// HasComponent does not match a search for Aggregates.
bool TypeMatches(const AddressSpace& space, const NodeId& refType, const NodeId& wanted, bool subtypes) {
    if (wanted.IsNull() || refType == wanted) return true;
    return subtypes && space.IsSubtypeOf(refType, wanted);
}

bool IsReferenceType(const AddressSpace& space, const NodeId& id) {
    const UaNode* n = space.Find(id);
    return n && n->nodeClass == NodeClass::ReferenceType;
}

// The node id is filled in whatever the mask says; fields not asked for keep their defaults.
ReferenceDescription Describe(const AddressSpace& space, const Reference& r, const UaNode& target, uint32_t mask) {
    ReferenceDescription d;
    d.nodeId.nodeId = target.id;
    if (mask & ReferenceTypeBit) d.referenceTypeId = r.typeId;
    if (mask & IsForwardBit) d.isForward = r.isForward;
    if (mask & NodeClassBit) d.nodeClass = target.nodeClass;
    if (mask & BrowseNameBit) d.browseName = target.browseName;
    if (mask & DisplayNameBit) d.displayName = target.displayName;
    // In OPC UA only objects and variables have a type definition.
    bool typed = target.nodeClass == NodeClass::Object || target.nodeClass == NodeClass::Variable;
    if ((mask & TypeDefinitionBit) && typed) d.typeDefinition.nodeId = space.TypeDefinition(target);
    return d;
}

// Nodes reached from start over one path element.
std::vector<NodeId> Follow(const AddressSpace& space, const NodeId& start, const RelativePathElement& e) {
    std::vector<NodeId> found;
    const UaNode* n = space.Find(start);
    if (!n) return found;
    // A path element without a reference type falls back to the hierarchical ones.
    NodeId wanted = e.referenceTypeId.IsNull() ? NodeId(0, ids::HierarchicalReferences) : e.referenceTypeId;
    for (const auto& r : n->references) {
        // Equal flags mean the wrong direction: a forward reference is skipped when the element
        // asks for inverse ones, and the other way round.
        if (r.isForward == e.isInverse || !TypeMatches(space, r.typeId, wanted, e.includeSubtypes)) continue;
        const UaNode* t = space.Find(r.target);
        if (t && t->browseName == e.targetName) found.push_back(t->id);
    }
    return found;
}

}  // namespace

StatusCode BrowseNode(const AddressSpace& space, const BrowseDescription& d, std::vector<ReferenceDescription>& out) {
    out.clear();
    const UaNode* node = space.Find(d.nodeId);
    if (!node) return status::BadNodeIdUnknown;
    if (d.browseDirection != BrowseDirection::Forward && d.browseDirection != BrowseDirection::Inverse &&
        d.browseDirection != BrowseDirection::Both)
        return status::BadBrowseDirectionInvalid;
    if (!d.referenceTypeId.IsNull() && !IsReferenceType(space, d.referenceTypeId))
        return status::BadReferenceTypeIdInvalid;
    for (const auto& r : node->references) {
        if (d.browseDirection == BrowseDirection::Forward && !r.isForward) continue;
        if (d.browseDirection == BrowseDirection::Inverse && r.isForward) continue;
        if (!TypeMatches(space, r.typeId, d.referenceTypeId, d.includeSubtypes)) continue;
        const UaNode* target = space.Find(r.target);
        if (!target) continue;
        // Node classes are single bits, so a mask of 3 lets objects (1) and variables (2) through.
        // A mask of 0 turns the filter off.
        if (d.nodeClassMask && !(d.nodeClassMask & uint32_t(target->nodeClass))) continue;
        out.push_back(Describe(space, r, *target, d.resultMask));
    }
    return status::Good;
}

BrowsePathResult TranslateBrowsePath(const AddressSpace& space, const BrowsePath& path) {
    BrowsePathResult result;
    if (!space.Find(path.startingNode)) {
        result.statusCode = status::BadNodeIdUnknown;
        return result;
    }
    const auto& elements = path.relativePath.elements;
    if (elements.empty()) {
        result.statusCode = status::BadNothingToDo;
        return result;
    }
    // Holds all nodes reached so far. Names need not be unique, so each step may widen the set;
    // once it is empty it stays empty and the result is BadNoMatch.
    std::vector<NodeId> current = {path.startingNode};
    for (const auto& e : elements) {
        if (e.targetName.name.empty()) {
            result.statusCode = status::BadBrowseNameInvalid;
            return result;
        }
        std::vector<NodeId> next;
        for (const auto& id : current)
            for (auto& t : Follow(space, id, e)) next.push_back(std::move(t));
        current = std::move(next);
    }
    // The largest UInt32 as remaining path index is the OPC UA sign that the whole path was
    // followed.
    for (const auto& id : current) result.targets.push_back({ExpandedNodeId{id, "", 0}, 0xFFFFFFFFu});
    if (result.targets.empty()) result.statusCode = status::BadNoMatch;
    return result;
}

}  // namespace opcua
