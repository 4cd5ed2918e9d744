/*
 * Gives names to numbers that the OPC UA standard fixes, so they have to agree with every peer and
 * cannot be renumbered. The ids are bare numeric identifiers, and the namespace index 0 has to be
 * supplied where a node id is built from them.
 */
#pragma once
// Node ids of namespace 0, attribute ids and access-level bits that both
// the server and the client name.
#include <cstdint>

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
// An instance, its type and its data type are separate nodes: ServerStatus (2256) is the variable,
// ServerStatusType (2138) its variable type and ServerStatusDataType (862) the structure of its
// value.
constexpr uint32_t Server = 2253, ServerArray = 2254, NamespaceArray = 2255, ServerStatus = 2256,
                   ServerStatusStartTime = 2257, ServerStatusCurrentTime = 2258, ServerStatusState = 2259,
                   ServerStatusBuildInfo = 2260, ServiceLevel = 2267, ServerType = 2004,
                   ServerStatusType = 2138, BuildInfoType = 3051;
constexpr uint32_t BaseDataType = 24, Structure = 22, Enumeration = 29, Number = 26, Integer = 27,
                   UInteger = 28, ServerStatusDataType = 862, BuildInfoDataType = 338, ServerStateType = 852;
}  // namespace ids

// Unscoped, so a value converts to uint32_t without a cast and the enumerators land directly in
// opcua; the Attr prefix keeps them apart there. Numbering starts at 1, so 0 names no attribute.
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

// Bits to be combined: read and write together are 0x03. Reading history is a right apart from
// reading the current value.
constexpr uint8_t kAccessRead = 0x01, kAccessWrite = 0x02, kAccessHistoryRead = 0x04;

}  // namespace opcua
