/*
 * Lays out the messages for reading and writing node attributes and for reading history. The Visit
 * method of a struct is walked by both the encoder and the decoder in Structure.h, so its order is
 * the wire order: swapping two fields would still round-trip locally but break other peers.
 * Structs with a kBinaryEncodingId can start a message body or be wrapped in an ExtensionObject,
 * and the others are nested inside them. History parameters and history data travel as
 * ExtensionObjects, so the surrounding request and result do not depend on their type.
 */
#pragma once
// Read, Write and HistoryRead.
#include "services/Headers.h"

namespace opcua {

// The numbers are the wire values and must not change. The decoder casts the received Int32
// directly, so a number without a name here can reach the handlers.
enum class TimestampsToReturn : int32_t { Source = 0, Server = 1, Both = 2, Neither = 3, Invalid = 4 };

struct ReadValueId {
    NodeId nodeId;
    // The default matters for locally built items; decoding overwrites it with the number
    // received.
    uint32_t attributeId = 13;
    std::string indexRange;
    QualifiedName dataEncoding;
    template <typename V>
    void Visit(V& v) {
        v(nodeId), v(attributeId), v(indexRange), v(dataEncoding);
    }
};

struct ReadRequest {
    static constexpr uint32_t kBinaryEncodingId = 631;
    RequestHeader requestHeader;
    // Milliseconds; 0 asks for a fresh value instead of a cached one.
    double maxAge = 0;
    TimestampsToReturn timestampsToReturn = TimestampsToReturn::Both;
    std::vector<ReadValueId> nodesToRead;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(maxAge), v(timestampsToReturn), v(nodesToRead);
    }
};

struct ReadResponse {
    static constexpr uint32_t kBinaryEncodingId = 634;
    ResponseHeader responseHeader;
    // Matched to nodesToRead by position, since a DataValue does not say which node it belongs to.
    std::vector<DataValue> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};

struct WriteValue {
    NodeId nodeId;
    uint32_t attributeId = 13;
    std::string indexRange;
    DataValue value;
    template <typename V>
    void Visit(V& v) {
        v(nodeId), v(attributeId), v(indexRange), v(value);
    }
};

struct WriteRequest {
    static constexpr uint32_t kBinaryEncodingId = 673;
    RequestHeader requestHeader;
    std::vector<WriteValue> nodesToWrite;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(nodesToWrite);
    }
};

struct WriteResponse {
    static constexpr uint32_t kBinaryEncodingId = 676;
    ResponseHeader responseHeader;
    std::vector<StatusCode> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};

// Has no request header because it is carried in HistoryReadRequest::historyReadDetails.
// FromExtensionObject recognises it by this id and returns false for another type.
struct ReadRawModifiedDetails {
    static constexpr uint32_t kBinaryEncodingId = 649;
    bool isReadModified = false;
    DateTime startTime = 0;
    DateTime endTime = 0;
    // 0 means the client sets no limit on the number of values.
    uint32_t numValuesPerNode = 0;
    bool returnBounds = false;
    template <typename V>
    void Visit(V& v) {
        v(isReadModified), v(startTime), v(endTime), v(numValuesPerNode), v(returnBounds);
    }
};

// The payload of HistoryReadResult::historyData, wrapped with ToExtensionObject.
struct HistoryData {
    static constexpr uint32_t kBinaryEncodingId = 658;
    std::vector<DataValue> dataValues;
    template <typename V>
    void Visit(V& v) {
        v(dataValues);
    }
};

struct HistoryReadValueId {
    NodeId nodeId;
    std::string indexRange;
    QualifiedName dataEncoding;
    // Empty on the first read. To go on, the client sends back the point from the previous
    // HistoryReadResult for this node.
    ByteString continuationPoint;
    template <typename V>
    void Visit(V& v) {
        v(nodeId), v(indexRange), v(dataEncoding), v(continuationPoint);
    }
};

struct HistoryReadResult {
    StatusCode statusCode = 0;
    ByteString continuationPoint;
    ExtensionObject historyData;
    template <typename V>
    void Visit(V& v) {
        v(statusCode), v(continuationPoint), v(historyData);
    }
};

struct HistoryReadRequest {
    static constexpr uint32_t kBinaryEncodingId = 664;
    RequestHeader requestHeader;
    ExtensionObject historyReadDetails;
    TimestampsToReturn timestampsToReturn = TimestampsToReturn::Both;
    // When true, the server frees the listed continuation points and returns no history data.
    bool releaseContinuationPoints = false;
    std::vector<HistoryReadValueId> nodesToRead;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(historyReadDetails), v(timestampsToReturn), v(releaseContinuationPoints), v(nodesToRead);
    }
};

struct HistoryReadResponse {
    static constexpr uint32_t kBinaryEncodingId = 667;
    ResponseHeader responseHeader;
    std::vector<HistoryReadResult> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};

}  // namespace opcua
