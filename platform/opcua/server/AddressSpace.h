#pragma once
// The nodes the server offers. The structure (nodes and references) is
// built before the server starts and not changed while it runs; variable
// values change at any time and are guarded by the value lock.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/Types.h"
#include "services/ViewServices.h"
#include "services/WellKnownIds.h"

namespace opcua {

struct Reference {
    NodeId typeId;
    bool isForward = true;
    NodeId target;
};

struct UaNode {
    NodeId id;
    NodeClass nodeClass = NodeClass::Object;
    QualifiedName browseName;
    LocalizedText displayName;
    LocalizedText description;
    std::vector<Reference> references;

    // Variables and variable types; value under the value lock.
    DataValue value;
    NodeId dataType;
    int32_t valueRank = -1;
    std::vector<uint32_t> arrayDimensions;
    uint8_t accessLevel = kAccessRead;
    uint8_t userAccessLevel = kAccessRead;
    double minimumSamplingInterval = 0;
    bool historizing = false;
    // Computed at read time instead of the stored value when set.
    std::function<DataValue()> dynamicValue;

    uint8_t eventNotifier = 0;  // objects and views
    bool isAbstract = false;    // types
    bool symmetric = false;     // reference types
    LocalizedText inverseName;  // reference types

    int32_t handle = -1;  // of a tag variable, given to the library's caller
    std::string tagName;  // full dotted name of a tag variable
};

class AddressSpace {
public:
    // Adds a node; an existing node of the same id is replaced.
    UaNode& Add(UaNode node);
    // Adds the forward reference on source and the inverse one on target.
    void AddReference(const NodeId& source, uint32_t referenceType, const NodeId& target);
    void AddReference(const NodeId& source, const NodeId& referenceType, const NodeId& target);

    const UaNode* Find(const NodeId& id) const;
    UaNode* Find(const NodeId& id);
    const UaNode* FindByHandle(int32_t handle) const;
    UaNode* FindByHandle(int32_t handle);
    void SetHandle(UaNode& node, int32_t handle);
    // True when type is base or one of its subtypes (by HasSubtype).
    bool IsSubtypeOf(const NodeId& type, const NodeId& base) const;
    NodeId TypeDefinition(const UaNode& node) const;
    size_t Size() const { return nodes_.size(); }

    // Value of a variable with its status and time stamps.
    DataValue ReadValue(const UaNode& node) const;
    void WriteValue(UaNode& node, DataValue value);

    std::mutex& ValueLock() const { return valueMutex_; }

private:
    std::map<NodeId, UaNode> nodes_;
    std::map<int32_t, NodeId> byHandle_;
    mutable std::mutex valueMutex_;  // guards UaNode::value of every node
};

}  // namespace opcua
