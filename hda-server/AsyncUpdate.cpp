/*
 * Queues a client's asynchronous inserts, replacements and deletions; only QueryCapabilities is
 * answered within the call. The three value calls differ just in their kind and share QueueValues,
 * and CHDAAsyncRequest::UpdateItem later uses that kind to pick the host operation. Stamps,
 * qualities, values and time records are copied into the request by the lambda given to
 * QueueItemRequest, because the client's arrays need to last only for the call.
 */
#include "AsyncUpdate.h"

#include <new>

#include "RequestProcessing.h"
#include "RequestQueueing.h"
#include "WtHDAsvrApp.h"

namespace hda {

using namespace com;

namespace {

const TForwardTraces kTraces{"IOPCHDA_AsyncUpdate::QueryInterface() [defered to OPCServer]",
                             "IOPCHDA_AsyncUpdate::AddRef() [defered to HDAServer]",
                             "IOPCHDA_AsyncUpdate::Release() [defered to OPCServer]"};

// Serves QueueValues alone, so the default stands for InsertReplace; the delete calls write their
// own trace.
const char* TraceOf(TRequestKind kind) {
    switch (kind) {
        case TRequestKind::Insert: return "IHDA_ASyncUpdate::Insert()";
        case TRequestKind::Replace: return "IHDA_ASyncUpdate::Replace()";
        default: return "IHDA_ASyncUpdate::InsertReplace()";
    }
}

// Items need the write right here. Completions asks for the client handle and error arrays that
// ServeUpdate fills and hands to OnUpdateComplete.
TItemRequest Updating(TRequestKind kind, DWORD transactionId, DWORD count, const OPCHANDLE* serverHandles) {
    return {kind, transactionId, count, serverHandles, TItemRight::Write, TServedArrays::Completions};
}

}  // namespace

CIHDA_AsyncUpdate::CIHDA_AsyncUpdate(CHDAServer& server) : CServerInterface(server, kTraces) {}

HRESULT CIHDA_AsyncUpdate::QueryCapabilities(OPCHDA_UPDATECAPABILITIES* capabilities) {
    SendEventMessage("IHDA_SyncUpdate::QueryCapabilities()");
    if (!capabilities) return E_INVALIDARG;
    // Runs on the caller's thread with the host current at this moment; nothing is queued, so
    // there is nothing to cancel.
    return ProcessQueryCapabilities(App().Callbacks().Current(), capabilities);
}

// The arrays run in parallel: entry i of stamps, values and qualities belongs to serverHandles[i],
// and each must hold count entries. One missing array refuses the whole call.
HRESULT CIHDA_AsyncUpdate::QueueValues(TRequestKind kind, DWORD transactionId, DWORD count,
                                       OPCHANDLE* serverHandles, FILETIME* timeStamps, VARIANT* values,
                                       DWORD* qualities, DWORD* cancelId, HRESULT** errors) {
    // Written ahead of the checks, so refused calls show up in the trace as well.
    SendEventMessage(TraceOf(kind));
    if (count == 0 || !serverHandles || !timeStamps || !values || !qualities || !cancelId || !errors)
        return E_INVALIDARG;
    return QueueItemRequest(server_, Updating(kind, transactionId, count, serverHandles), cancelId, errors,
                            [&](CHDAAsyncRequest& request) {
                                request.UpdateTimes.assign(timeStamps, timeStamps + count);
                                request.UpdateQualities.assign(qualities, qualities + count);
                                // New entries are zeroed and therefore VT_EMPTY. VariantCopy
                                // clears its target first, and the request's destructor clears
                                // every entry, so neither may meet uninitialized memory.
                                request.UpdateValues.resize(count);
                                // VariantCopy duplicates strings and arrays, where a plain
                                // assignment would share the client's memory. The lambda returns
                                // nothing, so a failed copy is reported as bad_alloc whatever its
                                // HRESULT was. If the third of five fails, the destructor releases
                                // the first two and finds the last two still empty.
                                for (DWORD i = 0; i < count; ++i)
                                    if (FAILED(VariantCopy(&request.UpdateValues[i], &values[i])))
                                        throw std::bad_alloc();
                            });
}

// Adds only the kind; the trace and the argument checks are in QueueValues, so a change to them
// there reaches all three value calls.
HRESULT CIHDA_AsyncUpdate::Insert(DWORD transactionId, DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps,
                                  VARIANT* values, DWORD* qualities, DWORD* cancelId, HRESULT** errors) {
    return QueueValues(TRequestKind::Insert, transactionId, count, serverHandles, timeStamps, values, qualities,
                       cancelId, errors);
}

HRESULT CIHDA_AsyncUpdate::Replace(DWORD transactionId, DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps,
                                   VARIANT* values, DWORD* qualities, DWORD* cancelId, HRESULT** errors) {
    return QueueValues(TRequestKind::Replace, transactionId, count, serverHandles, timeStamps, values, qualities,
                       cancelId, errors);
}

HRESULT CIHDA_AsyncUpdate::InsertReplace(DWORD transactionId, DWORD count, OPCHANDLE* serverHandles,
                                         FILETIME* timeStamps, VARIANT* values, DWORD* qualities, DWORD* cancelId,
                                         HRESULT** errors) {
    return QueueValues(TRequestKind::InsertReplace, transactionId, count, serverHandles, timeStamps, values,
                       qualities, cancelId, errors);
}

// Unlike the reads, this does not resolve the times: the records are kept as the client wrote
// them, text included, and reach ProcessDeleteRaw when the request is served.
HRESULT CIHDA_AsyncUpdate::DeleteRaw(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD count,
                                     OPCHANDLE* serverHandles, DWORD* cancelId, HRESULT** errors) {
    SendEventMessage("IHDA_ASyncUpdate::DeleteRaw()");
    // Both records are dereferenced in the lambda, so an open end cannot be expressed by a null
    // pointer here.
    if (count == 0 || !start || !end || !serverHandles || !cancelId || !errors) return E_INVALIDARG;
    return QueueItemRequest(server_, Updating(TRequestKind::DeleteRaw, transactionId, count, serverHandles),
                            cancelId, errors, [&](CHDAAsyncRequest& request) {
                                request.DeleteStart.Assign(*start);
                                request.DeleteEnd.Assign(*end);
                            });
}

// Takes one stamp per item, not a list for all items as ReadAtTime does: with count 3, item 0 is
// paired with stamp 0, item 1 with stamp 1 and item 2 with stamp 2.
HRESULT CIHDA_AsyncUpdate::DeleteAtTime(DWORD transactionId, DWORD count, OPCHANDLE* serverHandles,
                                        FILETIME* timeStamps, DWORD* cancelId, HRESULT** errors) {
    SendEventMessage("IHDA_ASyncUpdate::DeleteAtTime()");
    if (count == 0 || !serverHandles || !timeStamps || !cancelId || !errors) return E_INVALIDARG;
    return QueueItemRequest(server_, Updating(TRequestKind::DeleteAtTime, transactionId, count, serverHandles),
                            cancelId, errors, [&](CHDAAsyncRequest& request) {
                                request.UpdateTimes.assign(timeStamps, timeStamps + count);
                            });
}

HRESULT CIHDA_AsyncUpdate::Cancel(DWORD cancelId) {
    SendEventMessage("IHDA_ASyncUpdate::Cancel()");
    // Goes to the same server object call as the read interface's Cancel, so an identifier from
    // either interface works here.
    server_.CancelRequest(cancelId);
    return S_OK;
}

}  // namespace hda
