// Read and Write.
#include "server/AttributeReader.h"
#include "server/ServiceCall.h"
#include "server/ValueText.h"

namespace opcua {
namespace {

// The cast catches negative numbers, which an enum read from the wire can hold. Neither passes
// here, whereas HistoryRead refuses it.
bool ValidTimestamps(TimestampsToReturn ts) {
    return int32_t(ts) >= 0 && ts < TimestampsToReturn::Invalid;
}

// Checks run from the node to the attribute to the value, and the first that fails gives the
// status. A write that passes goes to the onWrite callback as tag name and text; the value stored
// in the address space is not changed here.
StatusCode WriteOne(ServerCore& core, const WriteValue& w) {
    const UaNode* n = core.Space().Find(w.nodeId);
    if (!n) return status::BadNodeIdUnknown;
    if (w.attributeId < AttrNodeId || w.attributeId > AttrUserExecutable) return status::BadAttributeIdInvalid;
    if (w.attributeId != AttrValue || n->nodeClass != NodeClass::Variable) return status::BadNotWritable;
    // Both levels must carry the write bit, so clearing it in either one makes the variable
    // read-only.
    if (!(n->accessLevel & kAccessWrite) || !(n->userAccessLevel & kAccessWrite)) return status::BadNotWritable;
    if (!w.indexRange.empty()) return status::BadWriteNotSupported;
    // Only a bare value can be handed on as text, so a write that also sets a status or time stamp
    // is refused instead of dropping that part.
    if (w.value.hasStatus || w.value.sourceTimestamp || w.value.serverTimestamp) return status::BadWriteNotSupported;
    const Variant& v = w.value.value;
    VariantType expected = BuiltinTypeOf(core.Space(), n->dataType);
    // No conversion is tried: an Int32 sent to a Double variable is a mismatch, and so is an
    // array.
    if (!w.value.hasValue || !v.IsScalar() || v.type != expected) return status::BadTypeMismatch;
    if (n->tagName.empty() || !core.Config().onWrite) return status::BadNotWritable;
    switch (core.Config().onWrite(n->tagName, VariantToText(v))) {
        case kWriteTaken: return status::Good;
        case kWriteNotWritable: return status::BadNotWritable;
        case kWriteOutOfRange: return status::BadOutOfRange;
        default: return status::BadInvalidState;
    }
}

}  // namespace

ServiceResult HandleRead(ServiceCall& call) {
    return ServeInSessionUnlocked<ReadRequest, ReadResponse>(call, [&](auto& req, auto& resp) {
        StatusCode sc = CheckOperations(req.nodesToRead, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        // maxAge is checked for its sign only; each value is read afresh whatever age the client
        // would accept.
        if (req.maxAge < 0) return status::BadMaxAgeInvalid;
        if (!ValidTimestamps(req.timestampsToReturn)) return status::BadTimestampsToReturnInvalid;
        resp.results.reserve(req.nodesToRead.size());
        for (const auto& id : req.nodesToRead)
            resp.results.push_back(ReadAttribute(call.core.Space(), id, req.timestampsToReturn));
        return status::Good;
    });
}

ServiceResult HandleWrite(ServiceCall& call) {
    return ServeInSessionUnlocked<WriteRequest, WriteResponse>(call, [&](auto& req, auto& resp) {
        StatusCode sc = CheckOperations(req.nodesToWrite, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        // A refused write only sets its own result and the loop goes on, so results match the
        // requested nodes by position and the call as a whole is still Good.
        for (const auto& w : req.nodesToWrite) resp.results.push_back(WriteOne(call.core, w));
        return status::Good;
    });
}

}  // namespace opcua
