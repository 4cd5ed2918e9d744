/*
 * Fills an address space with standard nodes, partly from fixed tables and partly from the
 * ServerIdentity the caller supplies. BuildNamespace0 runs the steps in order, and each node is
 * added to the space before the references that tie it to its parent and type. Most values are
 * fixed at build time, but the current time and the whole server status are functions stored in
 * their nodes. The status function refers back to the space, so the space must stay at the same
 * address for as long as its nodes can be read.
 */
#include "server/Namespace0.h"

#include "services/ServerStatusTypes.h"
#include "win/Time.h"

namespace opcua {
namespace {

// FILETIME and the OPC UA DateTime both count 100-nanosecond steps from the start of 1601 in UTC,
// so the number is taken over without conversion.
DateTime Now() { return DateTime(win::FileTimeToUInt64(win::GetSystemTimeAsFileTime())); }

// The browse name gets namespace index 0 whatever namespace the id is in. A caller of AddObject or
// AddVariable that needs another index has to set it on the node it gets back.
UaNode MakeNode(const NodeId& id, NodeClass cls, const std::string& name) {
    UaNode n;
    n.id = id;
    n.nodeClass = cls;
    n.browseName = QualifiedName{0, name};
    n.displayName = LocalizedText{"", name};
    return n;
}

// A parent of 0 marks the root of a type tree, which gets no HasSubtype reference. The node is
// moved into the space, so the reference is made from the id and not from n.
void AddType(AddressSpace& space, NodeClass cls, uint32_t id, const std::string& name, uint32_t parent,
             bool isAbstract = false) {
    UaNode n = MakeNode(NodeId(0, id), cls, name);
    n.isAbstract = isAbstract;
    space.Add(std::move(n));
    if (parent) space.AddReference(NodeId(0, parent), ids::HasSubtype, NodeId(0, id));
}

// One row of the reference type table. A parent of 0 marks the root, and the inverse name is empty
// exactly for the symmetric rows, which read the same in both directions.
struct RefType {
    uint32_t id;
    const char* name;
    const char* inverse;
    uint32_t parent;
    bool isAbstract;
    bool symmetric;
};

void AddReferenceTypes(AddressSpace& space) {
    // Parents stand before their children. The chain from HasComponent through Aggregates,
    // HasChild and HierarchicalReferences is what lets a browse for hierarchical references with
    // subtypes find components too, so a wrong parent here hides nodes from clients.
    const RefType types[] = {
        {ids::References, "References", "", 0, true, true},
        {ids::HierarchicalReferences, "HierarchicalReferences", "InverseHierarchicalReferences", ids::References, true, false},
        {ids::NonHierarchicalReferences, "NonHierarchicalReferences", "", ids::References, true, true},
        {ids::HasChild, "HasChild", "ChildOf", ids::HierarchicalReferences, true, false},
        {ids::Organizes, "Organizes", "OrganizedBy", ids::HierarchicalReferences, false, false},
        {ids::HasEventSource, "HasEventSource", "EventSourceOf", ids::HierarchicalReferences, false, false},
        {ids::Aggregates, "Aggregates", "AggregatedBy", ids::HasChild, true, false},
        {ids::HasSubtype, "HasSubtype", "HasSupertype", ids::HasChild, false, false},
        {ids::HasProperty, "HasProperty", "PropertyOf", ids::Aggregates, false, false},
        {ids::HasComponent, "HasComponent", "ComponentOf", ids::Aggregates, false, false},
        {ids::HasOrderedComponent, "HasOrderedComponent", "OrderedComponentOf", ids::HasComponent, false, false},
        {ids::HasNotifier, "HasNotifier", "NotifierOf", ids::HasEventSource, false, false},
        {ids::HasModellingRule, "HasModellingRule", "ModellingRuleOf", ids::NonHierarchicalReferences, false, false},
        {ids::HasEncoding, "HasEncoding", "EncodingOf", ids::NonHierarchicalReferences, false, false},
        {ids::HasDescription, "HasDescription", "DescriptionOf", ids::NonHierarchicalReferences, false, false},
        {ids::HasTypeDefinition, "HasTypeDefinition", "TypeDefinitionOf", ids::NonHierarchicalReferences, false, false},
        {ids::GeneratesEvent, "GeneratesEvent", "GeneratedBy", ids::NonHierarchicalReferences, false, false},
    };
    // AddType is not used here because these nodes also need symmetric and inverseName, which must
    // be set before the node is moved into the space.
    for (const auto& t : types) {
        UaNode n = MakeNode(NodeId(0, t.id), NodeClass::ReferenceType, t.name);
        n.isAbstract = t.isAbstract;
        n.symmetric = t.symmetric;
        n.inverseName = LocalizedText{"", t.inverse};
        space.Add(std::move(n));
        if (t.parent) space.AddReference(NodeId(0, t.parent), ids::HasSubtype, NodeId(0, t.id));
    }
    // Only the root hangs in the folder; the other types are reached from it along HasSubtype. The
    // folder itself comes from AddFolders, which has to run earlier.
    space.AddReference(NodeId(0, ids::ReferenceTypesFolder), ids::Organizes, NodeId(0, ids::References));
}

void AddDataTypes(AddressSpace& space) {
    // The bare data type numbers passed to AddVariable further down are ids from this table, for
    // example 12 for String, 13 for DateTime and 7 for UInt32. As with the reference types, each
    // parent stands before its children.
    const struct {
        uint32_t id;
        const char* name;
        uint32_t parent;
        bool isAbstract;
    } types[] = {
        {ids::BaseDataType, "BaseDataType", 0, true},
        {1, "Boolean", ids::BaseDataType, false},
        {ids::Number, "Number", ids::BaseDataType, true},
        {ids::Integer, "Integer", ids::Number, true},
        {ids::UInteger, "UInteger", ids::Number, true},
        {2, "SByte", ids::Integer, false},
        {3, "Byte", ids::UInteger, false},
        {4, "Int16", ids::Integer, false},
        {5, "UInt16", ids::UInteger, false},
        {6, "Int32", ids::Integer, false},
        {7, "UInt32", ids::UInteger, false},
        {8, "Int64", ids::Integer, false},
        {9, "UInt64", ids::UInteger, false},
        {10, "Float", ids::Number, false},
        {11, "Double", ids::Number, false},
        {12, "String", ids::BaseDataType, false},
        {13, "DateTime", ids::BaseDataType, false},
        {14, "Guid", ids::BaseDataType, false},
        {15, "ByteString", ids::BaseDataType, false},
        {16, "XmlElement", ids::BaseDataType, false},
        {17, "NodeId", ids::BaseDataType, false},
        {18, "ExpandedNodeId", ids::BaseDataType, false},
        {19, "StatusCode", ids::BaseDataType, false},
        {20, "QualifiedName", ids::BaseDataType, false},
        {21, "LocalizedText", ids::BaseDataType, false},
        {ids::Structure, "Structure", ids::BaseDataType, true},
        {23, "DataValue", ids::BaseDataType, false},
        {25, "DiagnosticInfo", ids::BaseDataType, false},
        {ids::Enumeration, "Enumeration", ids::BaseDataType, true},
        {ids::ServerStateType, "ServerState", ids::Enumeration, false},
        {ids::BuildInfoDataType, "BuildInfo", ids::Structure, false},
        {ids::ServerStatusDataType, "ServerStatusDataType", ids::Structure, false},
    };
    for (const auto& t : types) AddType(space, NodeClass::DataType, t.id, t.name, t.parent, t.isAbstract);
    space.AddReference(NodeId(0, ids::DataTypesFolder), ids::Organizes, NodeId(0, ids::BaseDataType));
}

void AddObjectAndVariableTypes(AddressSpace& space) {
    AddType(space, NodeClass::ObjectType, ids::BaseObjectType, "BaseObjectType", 0);
    AddType(space, NodeClass::ObjectType, ids::FolderType, "FolderType", ids::BaseObjectType);
    AddType(space, NodeClass::ObjectType, ids::ServerType, "ServerType", ids::BaseObjectType);
    AddType(space, NodeClass::ObjectType, ids::ModellingRuleType, "ModellingRuleType", ids::BaseObjectType);
    // The one abstract type in this group; the calls without a last argument make concrete types.
    AddType(space, NodeClass::VariableType, ids::BaseVariableType, "BaseVariableType", 0, true);
    AddType(space, NodeClass::VariableType, ids::BaseDataVariableType, "BaseDataVariableType", ids::BaseVariableType);
    AddType(space, NodeClass::VariableType, ids::PropertyType, "PropertyType", ids::BaseVariableType);
    AddType(space, NodeClass::VariableType, ids::ServerStatusType, "ServerStatusType", ids::BaseDataVariableType);
    AddType(space, NodeClass::VariableType, ids::BuildInfoType, "BuildInfoType", ids::BaseDataVariableType);
    for (uint32_t id : {ids::BaseVariableType, ids::BaseDataVariableType, ids::PropertyType}) {
        // Used without a null check because the three types were added just above. An id put in
        // this list needs its AddType call first.
        UaNode* n = space.Find(NodeId(0, id));
        n->dataType = NodeId(0, ids::BaseDataType);
        // In OPC UA a value rank of -2 means any shape, scalar or array, which fits the equally
        // open BaseDataType.
        n->valueRank = -2;
    }
    space.AddReference(NodeId(0, ids::ObjectTypesFolder), ids::Organizes, NodeId(0, ids::BaseObjectType));
    space.AddReference(NodeId(0, ids::VariableTypesFolder), ids::Organizes, NodeId(0, ids::BaseVariableType));
    // With a null parent AddObject makes only the type definition reference, so the 0 given as
    // reference type is never used.
    AddObject(space, NodeId(0, ids::ModellingRuleMandatory), "Mandatory", NodeId(), 0, ids::ModellingRuleType);
}

void AddFolders(AddressSpace& space) {
    // Root has no parent, so it gets a type definition and nothing else. The folders below are
    // added from the top down, so each parent is already there when its child is tied to it.
    space.Add(MakeNode(NodeId(0, ids::RootFolder), NodeClass::Object, "Root"));
    space.AddReference(NodeId(0, ids::RootFolder), ids::HasTypeDefinition, NodeId(0, ids::FolderType));
    AddObject(space, NodeId(0, ids::ObjectsFolder), "Objects", NodeId(0, ids::RootFolder), ids::Organizes, ids::FolderType);
    AddObject(space, NodeId(0, ids::TypesFolder), "Types", NodeId(0, ids::RootFolder), ids::Organizes, ids::FolderType);
    AddObject(space, NodeId(0, ids::ViewsFolder), "Views", NodeId(0, ids::RootFolder), ids::Organizes, ids::FolderType);
    const NodeId types(0, ids::TypesFolder);
    AddObject(space, NodeId(0, ids::ObjectTypesFolder), "ObjectTypes", types, ids::Organizes, ids::FolderType);
    AddObject(space, NodeId(0, ids::VariableTypesFolder), "VariableTypes", types, ids::Organizes, ids::FolderType);
    AddObject(space, NodeId(0, ids::DataTypesFolder), "DataTypes", types, ids::Organizes, ids::FolderType);
    AddObject(space, NodeId(0, ids::ReferenceTypesFolder), "ReferenceTypes", types, ids::Organizes, ids::FolderType);
}

// Even a single string gives an array, which ServerArray relies on: its value is an array of one.
Variant Strings(std::vector<std::string> values) {
    std::vector<VariantElement> e(values.begin(), values.end());
    return Variant::Array(VariantType::String, std::move(e));
}

// The values are matched to the fields by position, and the first five are all strings, so
// swapping two would still compile and would show clients the wrong text.
BuildInfo MakeBuildInfo(const ServerIdentity& id) {
    return BuildInfo{id.productUri, id.manufacturerName, id.productName, id.softwareVersion, id.buildNumber,
                     id.startTime};
}

// Offers the same status in two forms: as one structure in the ServerStatus variable and as
// separate variables below it, so a client can read a single field without decoding the structure.
void AddServerStatus(AddressSpace& space, const ServerIdentity& identity) {
    const NodeId server(0, ids::Server);
    const NodeId statusId(0, ids::ServerStatus);
    BuildInfo build = MakeBuildInfo(identity);
    // Starts out empty; its function is attached at the end, once the State node it depends on
    // exists.
    AddVariable(space, statusId, "ServerStatus", server, ids::HasComponent, ids::ServerStatusDataType,
                Variant(), ids::ServerStatusType);
    AddVariable(space, NodeId(0, ids::ServerStatusStartTime), "StartTime", statusId, ids::HasComponent, 13,
                Variant::Scalar(VariantType::DateTime, identity.startTime));
    // Holds a function instead of a stored time, so each call reads the clock afresh.
    AddVariable(space, NodeId(0, ids::ServerStatusCurrentTime), "CurrentTime", statusId, ids::HasComponent, 13,
                Variant()).dynamicValue = [] { return DataValue::Of(Variant::Scalar(VariantType::DateTime, Now())); };
    // Stored as Int32 because that is how OPC UA carries enumeration values. The status function
    // below accepts this type and no other.
    AddVariable(space, NodeId(0, ids::ServerStatusState), "State", statusId, ids::HasComponent, ids::ServerStateType,
                Variant::Scalar(VariantType::Int32, int32_t(ServerState::Running)));
    const NodeId buildId(0, ids::ServerStatusBuildInfo);
    AddVariable(space, buildId, "BuildInfo", statusId, ids::HasComponent, ids::BuildInfoDataType,
                Variant::Scalar(VariantType::ExtensionObject, ToExtensionObject(build)), ids::BuildInfoType);
    const struct {
        uint32_t id;
        const char* name;
        std::string value;
    } texts[] = {{2262, "ProductUri", build.productUri},
                 {2263, "ManufacturerName", build.manufacturerName},
                 {2261, "ProductName", build.productName},
                 {2264, "SoftwareVersion", build.softwareVersion},
                 {2265, "BuildNumber", build.buildNumber}};
    for (const auto& t : texts)
        AddVariable(space, NodeId(0, t.id), t.name, buildId, ids::HasComponent, 12, Variant::Scalar(VariantType::String, t.value));
    AddVariable(space, NodeId(0, 2266), "BuildDate", buildId, ids::HasComponent, 13,
                Variant::Scalar(VariantType::DateTime, build.buildDate));
    // Fixed values for a server that is not shutting down.
    AddVariable(space, NodeId(0, 2992), "SecondsTillShutdown", statusId, ids::HasComponent, 7,
                Variant::Scalar(VariantType::UInt32, uint32_t(0)));
    AddVariable(space, NodeId(0, 2993), "ShutdownReason", statusId, ids::HasComponent, 21,
                Variant::Scalar(VariantType::LocalizedText, LocalizedText{}));

    // The whole status follows State, which the library's caller may set.
    const UaNode* state = space.Find(NodeId(0, ids::ServerStatusState));
    // The build info and start time are captured by value, so the function does not depend on the
    // caller's identity object. The state pointer and the space are not copied: the State node
    // must neither be removed nor move in memory while this function can run.
    space.Find(statusId)->dynamicValue = [&space, state, build, start = identity.startTime] {
        ServerStatusDataType s;
        s.startTime = start;
        s.currentTime = Now();
        const Variant& v = space.ReadValue(*state).value;
        // State can be overwritten from outside, so its type is checked before the cast. Anything
        // but a scalar Int32 leaves s.state at its default.
        if (v.IsScalar() && v.type == VariantType::Int32) s.state = ServerState(v.As<int32_t>());
        s.buildInfo = build;
        return DataValue::Of(Variant::Scalar(VariantType::ExtensionObject, ToExtensionObject(s)));
    };
}

void AddCapabilities(AddressSpace& space, const ServerIdentity& identity) {
    const NodeId caps(0, 2268);
    AddObject(space, caps, "ServerCapabilities", NodeId(0, ids::Server), ids::HasComponent, ids::BaseObjectType);
    // OPC UA reads 0 here as "no limit", and 0 is also the default in ServerIdentity, so the
    // caller must fill in the number if a limit applies.
    AddVariable(space, NodeId(0, 2735), "MaxBrowseContinuationPoints", caps, ids::HasProperty, 5,
                Variant::Scalar(VariantType::UInt16, identity.maxBrowseContinuationPoints), ids::PropertyType);
    const NodeId limits(0, 11704);
    AddObject(space, limits, "OperationLimits", caps, ids::HasComponent, ids::FolderType);
    const struct {
        uint32_t id;
        const char* name;
    } items[] = {{11705, "MaxNodesPerRead"},          {11707, "MaxNodesPerWrite"},
                 {11710, "MaxNodesPerBrowse"},        {11711, "MaxNodesPerRegisterNodes"},
                 {11712, "MaxNodesPerTranslateBrowsePathsToNodeIds"}, {11714, "MaxMonitoredItemsPerCall"},
                 {12165, "MaxNodesPerHistoryReadData"}};
    // One number serves all seven limits: with maxNodesPerRequest at 500 each of them reads 500.
    // It should match the limit the service handlers enforce, since clients size their requests by
    // it.
    for (const auto& i : items)
        AddVariable(space, NodeId(0, i.id), i.name, limits, ids::HasProperty, 7,
                    Variant::Scalar(VariantType::UInt32, identity.maxNodesPerRequest), ids::PropertyType);
}

void AddServer(AddressSpace& space, const ServerIdentity& identity) {
    const NodeId server(0, ids::Server);
    // Comes first because everything else in this function hangs below the Server object.
    AddObject(space, server, "Server", NodeId(0, ids::ObjectsFolder), ids::Organizes, ids::ServerType);
    // A value rank of 1 declares a one-dimensional array, in line with the array that Strings
    // builds.
    AddVariable(space, NodeId(0, ids::ServerArray), "ServerArray", server, ids::HasProperty, 12,
                Strings({identity.applicationUri}), ids::PropertyType).valueRank = 1;
    // The position in this array is the namespace index: the OPC UA URI must stay at 0 and the
    // local one at 1, or clients would resolve node ids to the wrong namespace.
    AddVariable(space, NodeId(0, ids::NamespaceArray), "NamespaceArray", server, ids::HasProperty, 12,
                Strings({"http://opcfoundation.org/UA/", identity.localNamespaceUri}), ids::PropertyType)
        .valueRank = 1;
    // 255 is the top of the ServiceLevel range and tells clients that the server is fully able to
    // serve them.
    AddVariable(space, NodeId(0, ids::ServiceLevel), "ServiceLevel", server, ids::HasProperty, 3,
                Variant::Scalar(VariantType::Byte, uint8_t(255)), ids::PropertyType);
    AddServerStatus(space, identity);
    AddCapabilities(space, identity);
}

}  // namespace

// A null parent leaves the object without a hierarchical reference. The type definition is taken
// as a namespace 0 id, so types from other namespaces cannot be named this way.
UaNode& AddObject(AddressSpace& space, const NodeId& id, const std::string& name, const NodeId& parent,
                  uint32_t referenceType, uint32_t typeDefinition) {
    space.Add(MakeNode(id, NodeClass::Object, name));
    if (!parent.IsNull()) space.AddReference(parent, referenceType, id);
    space.AddReference(id, ids::HasTypeDefinition, NodeId(0, typeDefinition));
    return *space.Find(id);
}

UaNode& AddVariable(AddressSpace& space, const NodeId& id, const std::string& name, const NodeId& parent,
                    uint32_t referenceType, uint32_t dataType, Variant value, uint32_t typeDefinition) {
    UaNode n = MakeNode(id, NodeClass::Variable, name);
    n.dataType = NodeId(0, dataType);
    n.value = DataValue::Of(std::move(value));
    // A value without a status counts as Good in OPC UA, so none needs to be sent along.
    n.value.hasStatus = false;
    // Moves n away, which is why the node is looked up again for the return value.
    space.Add(std::move(n));
    if (!parent.IsNull()) space.AddReference(parent, referenceType, id);
    space.AddReference(id, ids::HasTypeDefinition, NodeId(0, typeDefinition));
    return *space.Find(id);
}

// The folders come first because the later steps attach their nodes to them. The Server object and
// its contents come last and use the types added before.
void BuildNamespace0(AddressSpace& space, const ServerIdentity& identity) {
    AddFolders(space);
    AddReferenceTypes(space);
    AddDataTypes(space);
    AddObjectAndVariableTypes(space);
    AddServer(space, identity);
}

}  // namespace opcua
