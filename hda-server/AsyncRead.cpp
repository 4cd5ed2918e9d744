/*
 * Turns a client's asynchronous history reads into queued requests. Each supported call writes its
 * trace, refuses bad arguments at once, and copies what the client passed into a CHDAAsyncRequest,
 * because serving happens after the call has returned and the client's arrays may be gone by then.
 * Start and end times are resolved here, against one clock reading per call, so the worker sees
 * only absolute times. The item reads and the raw subscription go through QueueItemRequest with a
 * lambda that fills in the fields of their kind. ReadAttribute builds its request itself, since
 * its arrays are sized by attributes and not by items.
 */
#include "AsyncRead.h"

#include <algorithm>
#include <new>

#include "RelativeTime.h"
#include "RequestProcessing.h"
#include "RequestQueueing.h"

namespace hda {

using namespace com;

namespace {

const TForwardTraces kTraces{"IOPCHDA_ASyncRead::QueryInterface() [defered to OPCServer]",
                             "IOPCHDA_ASyncRead::AddRef() [defered to HDAServer]",
                             "IOPCHDA_ASyncRead::Release() [defered to OPCServer]"};

// The time when the record names one, resolved into it.
std::optional<FILETIME> Known(OPCHDA_TIME* time, FILETIME now) {
    // A null pointer and a record that names no time give the same empty result, so callers test
    // only the optional and need no null check of their own first.
    if (!time || !ResolveHdaTime(*time, now)) return std::nullopt;
    return time->ftTime;
}

// Describes a read for QueueItemRequest: the items need the read right, and result arrays are
// asked for by default. AdviseRaw passes None instead, because ServeSubscription allocates fresh
// arrays at each due pass.
TItemRequest Reading(TRequestKind kind, DWORD transactionId, DWORD count, const OPCHANDLE* serverHandles,
                     TServedArrays arrays = TServedArrays::Results) {
    return {kind, transactionId, count, serverHandles, TItemRight::Read, arrays};
}

}  // namespace

CIHDA_ASyncRead::CIHDA_ASyncRead(CHDAServer& server) : CServerInterface(server, kTraces) {}

// Either end may be left open, and ReadItem then passes a null pointer for it. The checks run in a
// fixed order, so the client's time records may already hold resolved times when a later check
// refuses the call.
HRESULT CIHDA_ASyncRead::ReadRaw(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD numValues,
                                 BOOL bounds, DWORD count, OPCHANDLE* serverHandles, DWORD* cancelId,
                                 HRESULT** errors) {
    SendEventMessage("IHDA_ASyncRead::ReadRaw()");
    if (count == 0 || !serverHandles || !errors) return E_INVALIDARG;
    // One reading serves both ends; with two readings, relative start and end times would be
    // resolved against different instants and the range would drift.
    const FILETIME now = win::GetSystemTimeAsFileTime();
    const auto from = Known(start, now);
    // A start that names a time needs an end record, though that record may itself name no time.
    if (from && !end) return E_INVALIDARG;
    const auto to = Known(end, now);
    // With no value count to bound the read, one open end is refused. A start with numValues 100
    // and an open end passes, the same call with numValues 0 does not.
    if (numValues == 0 && from.has_value() != to.has_value()) return E_INVALIDARG;
    if (!cancelId) return E_INVALIDARG;
    return QueueItemRequest(server_, Reading(TRequestKind::ReadRaw, transactionId, count, serverHandles), cancelId,
                            errors, [&](CHDAAsyncRequest& request) {
                                request.Bounds = bounds != FALSE;
                                request.StartTime = from;
                                request.EndTime = to;
                                // Caps the values per item: 8000 becomes 5000, 200 stays 200, and
                                // 0 is passed on as 0.
                                request.ValueLimit = std::min(numValues, kMaxRawValues);
                            });
}

// Queues a request that stays in service after its first delivery, until it is cancelled or the
// client's sink is gone. The start must resolve to a time, since ServeSubscription dereferences
// StartTime without a test.
HRESULT CIHDA_ASyncRead::AdviseRaw(DWORD transactionId, OPCHDA_TIME* start, FILETIME updateInterval, DWORD count,
                                   OPCHANDLE* serverHandles, DWORD* cancelId, HRESULT** errors) {
    SendEventMessage("IHDA_ASyncRead::AdviseRaw()");
    if (count == 0 || !serverHandles || !start || !errors) return E_INVALIDARG;
    const auto from = Known(start, win::GetSystemTimeAsFileTime());
    if (!from || !cancelId) return E_INVALIDARG;
    return QueueItemRequest(server_,
                            Reading(TRequestKind::AdviseRaw, transactionId, count, serverHandles, TServedArrays::None),
                            cancelId, errors, [&](CHDAAsyncRequest& request) {
                                request.StartTime = from;
                                // All items begin at the same stamp; from then on ReadNewValues
                                // moves each item's entry forward separately.
                                request.NextTimes.assign(count, *from);
                                // Kept as a plain count of 100 ns units, so that it can be added
                                // to the start; one second is 10,000,000. With 0 the subscription
                                // is due at every pass once its start is reached.
                                request.UpdateInterval = win::FileTimeToUInt64(updateInterval);
                            });
}

HRESULT CIHDA_ASyncRead::ReadProcessed(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end,
                                       FILETIME resampleInterval, DWORD count, OPCHANDLE* serverHandles,
                                       DWORD* aggregates, DWORD* cancelId, HRESULT** errors) {
    SendEventMessage("IHDA_ASyncRead::ReadProcessed()");
    if (count == 0 || !serverHandles || !aggregates || !cancelId || !errors || !start || !end) return E_INVALIDARG;
    const FILETIME now = win::GetSystemTimeAsFileTime();
    const auto from = Known(start, now);
    const auto to = Known(end, now);
    // Both ends are required here, unlike in ReadRaw, because ReadItem dereferences both for a
    // processed read.
    if (!from || !to) return E_INVALIDARG;
    // Checked before queueing, so the client gets the refusal from this call and not through its
    // callback.
    if (!IntervalCountAllowed("IHDA_ASyncRead::ReadProcessed()", *from, *to, resampleInterval))
        return E_INVALIDARG;
    // The first item's aggregate goes for every item.
    return QueueItemRequest(server_, Reading(TRequestKind::ReadProcessed, transactionId, count, serverHandles),
                            cancelId, errors, [&](CHDAAsyncRequest& request) {
                                request.StartTime = from;
                                request.EndTime = to;
                                request.ResampleInterval = resampleInterval;
                                // The first entry exists because a count of 0 was refused above.
                                request.Aggregate = aggregates[0];
                            });
}

// Not offered: no request is made, and cancelId and errors are left untouched.
HRESULT CIHDA_ASyncRead::AdviseProcessed(DWORD, OPCHDA_TIME*, FILETIME, DWORD, OPCHANDLE*, DWORD*, DWORD, DWORD*,
                                         HRESULT**) {
    SendEventMessage("IHDA_ASyncRead::AdviseProcessed()");
    return E_NOTIMPL;
}

HRESULT CIHDA_ASyncRead::ReadAtTime(DWORD transactionId, DWORD numTimeStamps, FILETIME* timeStamps, DWORD count,
                                    OPCHANDLE* serverHandles, DWORD* cancelId, HRESULT** errors) {
    SendEventMessage("IHDA_ASyncRead::ReadAtTime()");
    if (numTimeStamps == 0 || !timeStamps || count == 0 || !serverHandles || !cancelId || !errors)
        return E_INVALIDARG;
    return QueueItemRequest(server_, Reading(TRequestKind::ReadAtTime, transactionId, count, serverHandles),
                            cancelId, errors, [&](CHDAAsyncRequest& request) {
                                // All stamps are copied, but ValueLimit caps how many are read for
                                // each item: of 1500 stamps the first 1000 are used.
                                request.TimeStamps.assign(timeStamps, timeStamps + numTimeStamps);
                                request.ValueLimit = std::min(numTimeStamps, kMaxTimeStamps);
                            });
}

HRESULT CIHDA_ASyncRead::ReadModified(DWORD, OPCHDA_TIME*, OPCHDA_TIME*, DWORD, DWORD, OPCHANDLE*, DWORD*,
                                      HRESULT**) {
    SendEventMessage("IHDA_ASyncRead::ReadModified()");
    return E_NOTIMPL;
}

HRESULT CIHDA_ASyncRead::ReadAttribute(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end,
                                       OPCHANDLE serverHandle, DWORD count, DWORD* attributeIds, DWORD* cancelId,
                                       HRESULT** errors) {
    SendEventMessage("IHDA_ASyncRead::ReadAttribute()");
    if (count == 0 || !attributeIds || !cancelId || !errors) return E_INVALIDARG;
    // With a single item, a bad handle or a missing right is the result of the call itself and not
    // an entry in an error array.
    const auto entry = server_.LookupServerHandle(serverHandle);
    if (!entry) return OPC_E_INVALIDHANDLE;
    if (!entry->ReadAllowed) return OPC_E_BADRIGHTS;
    const FILETIME now = win::GetSystemTimeAsFileTime();
    const auto from = Known(start, now);
    // ServeAttributes dereferences the start, so it must be present; the end may stay empty and is
    // then passed as null.
    if (!from) return E_INVALIDARG;
    const auto to = Known(end, now);
    *errors = nullptr;
    if (!server_.HasDataCallbackPoint()) return CONNECT_E_NOCONNECTION;
    try {
        // The constructor takes a cancel identifier; on each early return below, the request's
        // destructor gives it back.
        auto request = std::make_unique<CHDAAsyncRequest>(server_, TRequestKind::ReadAttribute);
        request->AttributeResults.reset(TaskAllocArray<OPCHDA_ATTRIBUTE>(count));
        request->Errors.reset(TaskAllocArray<HRESULT>(count));
        // Two error arrays are needed: the request's own is filled at serving and freed after the
        // callback, while this one passes to the client when the call succeeds.
        TTaskArray<HRESULT> callerErrors(TaskAllocArray<HRESULT>(count));
        if (!request->AttributeResults || !request->Errors || !callerErrors) return E_OUTOFMEMORY;
        request->TransactionId = transactionId;
        // Counts the item, not the attributes; the result and error arrays of this kind are walked
        // by AttributeIds.size().
        request->ItemCount = 1;
        request->ServerHandles = {serverHandle};
        request->ClientHandles = {entry->ClientHandle};
        request->AttributeIds.assign(attributeIds, attributeIds + count);
        request->StartTime = from;
        request->EndTime = to;
        // Read before the move: afterwards the pointer is empty, and the worker may already have
        // served and freed the request.
        const DWORD id = request->CancelId;
        server_.QueueRequest(std::move(request));
        *cancelId = id;
        *errors = callerErrors.release();
        return S_OK;
    } catch (const std::bad_alloc&) {
        // Keeps the exception from crossing the COM boundary; the smart pointers have released
        // what was built so far.
        return E_OUTOFMEMORY;
    }
}

HRESULT CIHDA_ASyncRead::Cancel(DWORD cancelId) {
    SendEventMessage("IHDA_ASyncRead::Cancel()");
    // The client gets S_OK whether or not a request with this identifier is still waiting.
    server_.CancelRequest(cancelId);
    return S_OK;
}

}  // namespace hda
