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

namespace opcua {

namespace ids {
constexpr uint32_t References = 31, NonHierarchicalReferences = 32, HierarchicalReferences = 33, HasChild = 34,
                   Organizes = 35, HasEventSource = 36, HasModellingRule = 37, HasEncoding = 38,
                   HasDescription = 39, HasTypeDefinition = 40, GeneratesEvent = 41, Aggregates = 44,
                   HasSubtype = 45, HasProperty = 46, HasComponent = 47, HasNotifier = 48,
                   HasOrderedComponent = 49;
constexpr uint32_t RootFolder = 84, ObjectsFolder = 85, TypesFolder = 86, ViewsFolder = 87,
                   ObjectTypesFolder = 88, VariableTypesFolder = 89, DataTypesFolder = 90,
                   ReferenceTypesFolder = 91;
constexpr uint32_t BaseObjectType = 58, FolderType = 61, BaseVariableType = 62, BaseDataVariableType = 63,
                   PropertyType = 68, ModellingRuleMandatory = 78, ModellingRuleType = 77;
constexpr uint32_t Server = 2253, ServerArray = 2254, NamespaceArray = 2255, ServerStatus = 2256,
                   ServerStatusStartTime = 2257, ServerStatusCurrentTime = 2258, ServerStatusState = 2259,
                   ServerStatusBuildInfo = 2260, ServiceLevel = 2267, ServerType = 2004,
                   ServerStatusType = 2138, BuildInfoType = 3051;
constexpr uint32_t BaseDataType = 24, Structure = 22, Enumeration = 29, Number = 26, Integer = 27,
                   UInteger = 28, ServerStatusDataType = 862, BuildInfoDataType = 338, ServerStateType = 852;
}  // namespace ids

enum AttributeId : uint32_t {
    AttrNodeId = 1,
    AttrNodeClass = 2,
    AttrBrowseName = 3,
    AttrDisplayName = 4,
    AttrDescription = 5,
    AttrWriteMask = 6,
    AttrUserWriteMask = 7,
    AttrIsAbstract = 8,
    AttrSymmetric = 9,
    AttrInverseName = 10,
    AttrContainsNoLoops = 11,
    AttrEventNotifier = 12,
    AttrValue = 13,
    AttrDataType = 14,
    AttrValueRank = 15,
    AttrArrayDimensions = 16,
    AttrAccessLevel = 17,
    AttrUserAccessLevel = 18,
    AttrMinimumSamplingInterval = 19,
    AttrHistorizing = 20,
    AttrExecutable = 21,
    AttrUserExecutable = 22,
};

constexpr uint8_t kAccessRead = 0x01, kAccessWrite = 0x02, kAccessHistoryRead = 0x04;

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
