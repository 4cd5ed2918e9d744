// HistoryRead of raw values through the caller's history reader, with
// continuation points kept per session.
#include "server/ServiceCall.h"
#include "server/ValueText.h"

namespace opcua {
namespace {

// One requested node between the two locked phases of HandleHistoryRead. The pointer may be used
// without the session lock because nodes are not changed while the server runs.
struct NodeRead {
    const UaNode* node = nullptr;
    StatusCode status = status::Good;
    std::string continuation;  // text handed to the reader
};

// The status clients see for an OPC quality.
StatusCode QualityToStatus(uint32_t quality) {
    // Needs its own line: 0xFFFE & 0xFC is 252, which would fall to the default and come out as 0.
    if (quality == 0xFFFE) quality = 28;
    // The mask drops the two lowest bits and everything above the low byte, so 192 and 195 both
    // become 192 and take the default, 0. Any value without a case is reported the same way.
    switch (quality & 0xFC) {
    case 0: return 0x80000000;
    case 4: return 0x80890000;
    case 8: return 0x808A0000;
    case 12: return 0x808B0000;
    case 16: return 0x808C0000;
    case 20: return 0x808D0000;
    case 24: return 0x80310000;
    case 28: return 0x808D0000;
    case 32: return 0x80320000;
    case 64: return 0x40000000;
    case 68: return 0x40900000;
    case 80: return 0x40930000;
    case 84: return 0x40940000;
    case 88: return 0x40950000;
    case 216: return 0x00960000;
    default: return 0;
    }
}

DataValue ToDataValue(const AddressSpace& space, const UaNode& node, const HistoryRecord& r, TimestampsToReturn ts) {
    DataValue d;
    d.hasValue = true;
    // The node's type first; the record's own type code names the same
    // built-in types (1 to 13 and 15); a text that fits neither stays text.
    bool parsed = TextToVariant(r.value, BuiltinTypeOf(space, node.dataType), d.value);
    // Type code 14 is left out, as are codes outside 1 to 15; such a record skips the second
    // attempt and its text is returned as a String.
    if (!parsed && r.typeCode >= 1 && r.typeCode <= 15 && r.typeCode != 14)
        parsed = TextToVariant(r.value, VariantType(r.typeCode), d.value);
    if (!parsed) d.value = Variant::Scalar(VariantType::String, r.value);
    d.status = QualityToStatus(r.quality);
    // A zero status is left out of the answer, so only records with another status carry one.
    d.hasStatus = d.status != 0;
    // A record has a single time, which fills whichever stamps were asked for; with Both they are
    // equal. Neither has been refused before this point.
    if (ts != TimestampsToReturn::Server) d.sourceTimestamp = DateTime(r.fileTime);
    if (ts != TimestampsToReturn::Source) d.serverTimestamp = DateTime(r.fileTime);
    return d;
}

StatusCode CheckNode(const UaNode* n) {
    if (!n) return status::BadNodeIdUnknown;
    // The tag name is what the history reader is asked for, so a variable without one cannot be
    // served even if it is marked as historizing.
    if (n->nodeClass != NodeClass::Variable || !n->historizing || n->tagName.empty())
        return status::BadHistoryOperationUnsupported;
    if (!(n->accessLevel & kAccessHistoryRead)) return status::BadNotReadable;
    return status::Good;
}

// Under the session lock: finds the nodes and takes their continuation
// points out of the session.
std::vector<NodeRead> Prepare(ServerCore& core, Session& s, const HistoryReadRequest& req) {
    std::vector<NodeRead> reads;
    for (const auto& id : req.nodesToRead) {
        NodeRead r;
        r.node = core.Space().Find(id.nodeId);
        r.status = CheckNode(r.node);
        if (!id.continuationPoint.empty()) {
            auto it = s.historyContinuations.find(id.continuationPoint);
            if (it == s.historyContinuations.end()) {
                // Replaces the result of CheckNode, so an unknown point is reported ahead of any
                // fault of the node.
                r.status = status::BadContinuationPointInvalid;
            } else {
                r.continuation = std::move(it->second);
                // A point works once: naming it twice in a request makes the second entry invalid.
                // It is gone even when the node or the reader fails later, and the client must
                // then start again.
                s.historyContinuations.erase(it);
            }
        }
        reads.push_back(std::move(r));
    }
    return reads;
}

}  // namespace

// Works in three phases: check the request and take the continuation points under the session
// lock, call the reader without it, then lock again to store new points. A slow reader therefore
// does not hold up other users of the session lock.
ServiceResult HandleHistoryRead(ServiceCall& call) {
    HistoryReadRequest req = DecodeRequest<HistoryReadRequest>(call);
    ServerCore& core = call.core;
    ReadRawModifiedDetails details;
    std::vector<NodeRead> reads;
    {
        std::lock_guard lock(core.SessionLock());
        Session* s = nullptr;
        StatusCode sc = LockedSession(call, req.requestHeader, s);
        if (!status::IsBad(sc)) sc = CheckOperations(req.nodesToRead, core.Config().limits.maxNodesPerRequest);
        if (!status::IsBad(sc) && (int32_t(req.timestampsToReturn) < 0 || req.timestampsToReturn >= TimestampsToReturn::Neither))
            sc = status::BadTimestampsToReturnInvalid;
        try {
            if (!status::IsBad(sc) && (!FromExtensionObject(req.historyReadDetails, details) || details.isReadModified))
                sc = status::BadHistoryOperationUnsupported;
        } catch (const CodecError&) {
            // Details that cannot be decoded become a fault for this request instead of an
            // exception leaving the handler.
            sc = status::BadHistoryOperationInvalid;
        }
        if (!status::IsBad(sc) && !core.Config().onHistoryRead) sc = status::BadHistoryOperationUnsupported;
        if (status::IsBad(sc)) return FaultBody(req.requestHeader, sc);
        reads = Prepare(core, *s, req);
    }

    HistoryReadResponse resp;
    std::vector<std::string> next(reads.size());
    for (size_t i = 0; i < reads.size(); ++i) {
        HistoryReadResult result;
        result.statusCode = reads[i].status;
        // To release points nothing more is needed, as Prepare has already removed them from the
        // session; the reader is not called.
        if (req.releaseContinuationPoints || status::IsBad(result.statusCode)) {
            resp.results.push_back(std::move(result));
            continue;
        }
        // A time of zero means that the client left this end open, which the reader is told by a
        // null pointer.
        const DateTime* start = details.startTime ? &details.startTime : nullptr;
        const DateTime* end = details.endTime ? &details.endTime : nullptr;
        std::vector<HistoryRecord> records;
        // A copy that works both ways: it goes in as the place to resume from and is read again
        // after the call as the place to go on.
        std::string continuation = reads[i].continuation;
        if (!core.Config().onHistoryRead(reads[i].node->tagName, start, end, details.returnBounds,
                                         details.numValuesPerNode, continuation, records)) {
            result.statusCode = status::BadNoDataAvailable;
            resp.results.push_back(std::move(result));
            continue;
        }
        HistoryData data;
        for (const auto& r : records)
            data.dataValues.push_back(ToDataValue(core.Space(), *reads[i].node, r, req.timestampsToReturn));
        // More may follow only when the reader stopped at the maximum.
        bool more = details.numValuesPerNode && records.size() >= details.numValuesPerNode && !continuation.empty();
        // With a maximum of 100, 100 records and a non-empty text keep a point, 99 records do not.
        // A maximum of 0 never does.
        if (more) next[i] = continuation;
        if (data.dataValues.empty()) result.statusCode = status::GoodNoData;
        result.historyData = ToExtensionObject(data);
        resp.results.push_back(std::move(result));
    }

    std::lock_guard lock(core.SessionLock());
    // Looked up again, since the session may have ended while the lock was free and the earlier
    // pointer could dangle. If it is gone, the data is still returned but no points are stored.
    Session* s = core.FindSession(req.requestHeader.authenticationToken);
    for (size_t i = 0; s && i < next.size(); ++i) {
        if (next[i].empty()) continue;
        // The map grows within this loop: with a limit of 10 and 9 points held, the first node
        // that needs one gets it and the next is marked with the bad status.
        if (s->historyContinuations.size() >= core.Config().limits.maxContinuationPointsPerSession) {
            resp.results[i].statusCode = status::BadNoContinuationPoints;
            continue;
        }
        // The client receives only this random key; the reader's own text stays in the session
        // until Prepare looks it up.
        resp.results[i].continuationPoint = RandomBytes(16);
        s->historyContinuations[resp.results[i].continuationPoint] = std::move(next[i]);
    }
    return ResponseBody(req.requestHeader, resp);
}

}  // namespace opcua
