/*
 * Defines the messages of the OPC UA View services as plain structs that carry data and leave the
 * work to their callers. Each struct offers a Visit template that hands its fields to a visitor,
 * and nested structs and vectors are handed over whole, so the visitor descends into them itself.
 * The wire form has no field names, so the order of the calls in Visit is the format. Browsing
 * starts with a BrowseRequest and goes on with BrowseNextRequest for as long as a result carries a
 * continuation point.
 */
#pragma once
// Browse, BrowseNext, TranslateBrowsePathsToNodeIds, RegisterNodes.
#include "services/Headers.h"

namespace opcua {

enum class BrowseDirection : int32_t { Forward = 0, Inverse = 1, Both = 2, Invalid = 3 };

// Each class has a bit of its own so that values can be combined in
// BrowseDescription::nodeClassMask: Object and Variable together are 1 | 2 = 3.
enum class NodeClass : int32_t {
    Unspecified = 0,
    Object = 1,
    Variable = 2,
    Method = 4,
    ObjectType = 8,
    VariableType = 16,
    ReferenceType = 32,
    DataType = 64,
    View = 128,
};

struct ViewDescription {
    NodeId viewId;
    DateTime timestamp = 0;
    uint32_t viewVersion = 0;
    template <typename V>
    void Visit(V& v) {
        // The comma operator runs these calls from left to right. Swapping two of them changes the
        // encoding even though it still compiles. The fields are passed as non-const, so a visitor
        // may fill them as well as read them.
        v(viewId), v(timestamp), v(viewVersion);
    }
};

struct BrowseDescription {
    NodeId nodeId;
    BrowseDirection browseDirection = BrowseDirection::Forward;
    NodeId referenceTypeId;
    bool includeSubtypes = true;
    // Zero filters nothing: nodes of every class are returned.
    uint32_t nodeClassMask = 0;
    // 0x3F sets the six low bits, one for each optional part of a ReferenceDescription, so by
    // default all of them are asked for.
    uint32_t resultMask = 0x3F;
    template <typename V>
    void Visit(V& v) {
        v(nodeId), v(browseDirection), v(referenceTypeId), v(includeSubtypes), v(nodeClassMask), v(resultMask);
    }
};

struct ReferenceDescription {
    NodeId referenceTypeId;
    bool isForward = true;
    ExpandedNodeId nodeId;
    QualifiedName browseName;
    LocalizedText displayName;
    NodeClass nodeClass = NodeClass::Unspecified;
    ExpandedNodeId typeDefinition;
    template <typename V>
    void Visit(V& v) {
        v(referenceTypeId), v(isForward), v(nodeId), v(browseName), v(displayName), v(nodeClass), v(typeDefinition);
    }
};

struct BrowseResult {
    StatusCode statusCode = 0;
    // Empty when the references are complete; otherwise the client sends it back unchanged in
    // BrowseNextRequest to get the rest.
    ByteString continuationPoint;
    std::vector<ReferenceDescription> references;
    template <typename V>
    void Visit(V& v) {
        v(statusCode), v(continuationPoint), v(references);
    }
};

struct BrowseRequest {
    // Node id in namespace 0 of the binary encoding, not of the data type; it precedes the body so
    // that the receiver knows which struct to decode.
    static constexpr uint32_t kBinaryEncodingId = 527;
    RequestHeader requestHeader;
    ViewDescription view;
    // Zero means the client sets no limit; the server may still split a result.
    uint32_t requestedMaxReferencesPerNode = 0;
    std::vector<BrowseDescription> nodesToBrowse;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(view), v(requestedMaxReferencesPerNode), v(nodesToBrowse);
    }
};

struct BrowseResponse {
    static constexpr uint32_t kBinaryEncodingId = 530;
    ResponseHeader responseHeader;
    // One result for each entry of nodesToBrowse, in the same order; nothing else ties the two
    // together.
    std::vector<BrowseResult> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};

struct BrowseNextRequest {
    static constexpr uint32_t kBinaryEncodingId = 533;
    RequestHeader requestHeader;
    // True frees the listed continuation points without returning further references.
    bool releaseContinuationPoints = false;
    std::vector<ByteString> continuationPoints;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(releaseContinuationPoints), v(continuationPoints);
    }
};

struct BrowseNextResponse {
    static constexpr uint32_t kBinaryEncodingId = 536;
    ResponseHeader responseHeader;
    std::vector<BrowseResult> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};

struct RelativePathElement {
    NodeId referenceTypeId;
    bool isInverse = false;
    bool includeSubtypes = true;
    QualifiedName targetName;
    template <typename V>
    void Visit(V& v) {
        v(referenceTypeId), v(isInverse), v(includeSubtypes), v(targetName);
    }
};

struct RelativePath {
    std::vector<RelativePathElement> elements;
    template <typename V>
    void Visit(V& v) {
        v(elements);
    }
};

struct BrowsePath {
    NodeId startingNode;
    RelativePath relativePath;
    template <typename V>
    void Visit(V& v) {
        v(startingNode), v(relativePath);
    }
};

struct BrowsePathTarget {
    ExpandedNodeId targetId;
    // The largest uint32 says the whole path was followed. A smaller value is the index of the
    // first element still to follow: 1 on a three-element path leaves elements 1 and 2.
    uint32_t remainingPathIndex = 0xFFFFFFFFu;
    template <typename V>
    void Visit(V& v) {
        v(targetId), v(remainingPathIndex);
    }
};

struct BrowsePathResult {
    StatusCode statusCode = 0;
    std::vector<BrowsePathTarget> targets;
    template <typename V>
    void Visit(V& v) {
        v(statusCode), v(targets);
    }
};

struct TranslateBrowsePathsToNodeIdsRequest {
    static constexpr uint32_t kBinaryEncodingId = 554;
    RequestHeader requestHeader;
    std::vector<BrowsePath> browsePaths;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(browsePaths);
    }
};

struct TranslateBrowsePathsToNodeIdsResponse {
    static constexpr uint32_t kBinaryEncodingId = 557;
    ResponseHeader responseHeader;
    std::vector<BrowsePathResult> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};

struct RegisterNodesRequest {
    static constexpr uint32_t kBinaryEncodingId = 560;
    RequestHeader requestHeader;
    std::vector<NodeId> nodesToRegister;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(nodesToRegister);
    }
};

struct RegisterNodesResponse {
    static constexpr uint32_t kBinaryEncodingId = 563;
    ResponseHeader responseHeader;
    // Matches nodesToRegister by position.
    std::vector<NodeId> registeredNodeIds;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(registeredNodeIds);
    }
};

struct UnregisterNodesRequest {
    static constexpr uint32_t kBinaryEncodingId = 566;
    RequestHeader requestHeader;
    std::vector<NodeId> nodesToUnregister;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(nodesToUnregister);
    }
};

struct UnregisterNodesResponse {
    static constexpr uint32_t kBinaryEncodingId = 569;
    // The header alone carries the outcome; there are no results per node.
    ResponseHeader responseHeader;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader);
    }
};

}  // namespace opcua
