/*
 * Builds a request, fills its item lists and passes it to the server's queue, while the caller
 * gets an error array of its own. Until it is queued, the request and both sets of arrays have
 * local owners, so each early return frees them.
 */
#include "RequestQueueing.h"

#include <new>

#include "HDAServer.h"
#include "LibraryServices.h"

namespace hda {

using namespace com;

namespace {

bool AllocateServedArrays(CHDAAsyncRequest& request, TServedArrays arrays, DWORD count) {
    if (arrays == TServedArrays::None) return true;
    request.Errors.reset(TaskAllocArray<HRESULT>(count));
    if (arrays == TServedArrays::Results) {
        request.Results.reset(TaskAllocArray<OPCHDA_ITEM>(count));
        return request.Errors && request.Results;
    }
    request.CompletionHandles.reset(TaskAllocArray<OPCHANDLE>(count));
    return request.Errors && request.CompletionHandles;
}

// The item's client handle in the request, and its error for the caller.
HRESULT AddItem(CHDAServer& server, CHDAAsyncRequest& request, OPCHANDLE serverHandle, TItemRight right) {
    // Both lists grow before any check, so that position i means the same item in them and in the
    // error arrays. The client handle stays kSkipped unless the item passes every check.
    request.ServerHandles.push_back(serverHandle);
    request.ClientHandles.push_back(CHDAAsyncRequest::kSkipped);
    const auto entry = server.LookupServerHandle(serverHandle);
    if (!entry) return OPC_E_INVALIDHANDLE;
    if (right == TItemRight::Write) request.UserName = entry->UserName;
    if (!(right == TItemRight::Read ? entry->ReadAllowed : entry->WriteAllowed)) return OPC_E_BADRIGHTS;
    request.ClientHandles.back() = entry->ClientHandle;
    return S_OK;
}

}  // namespace

HRESULT QueueItemRequest(CHDAServer& server, const TItemRequest& call, DWORD* cancelId, HRESULT** errors,
                         const std::function<void(CHDAAsyncRequest&)>& fill) {
    *errors = nullptr;
    if (!server.HasDataCallbackPoint()) return CONNECT_E_NOCONNECTION;
    try {
        auto request = std::make_unique<CHDAAsyncRequest>(server, call.Kind);
        TTaskArray<HRESULT> callerErrors(TaskAllocArray<HRESULT>(call.Count));
        if (!AllocateServedArrays(*request, call.Arrays, call.Count) || !callerErrors) return E_OUTOFMEMORY;
        request->TransactionId = call.TransactionId;
        request->ItemCount = call.Count;
        // Runs with ItemCount set but the handle lists still empty.
        fill(*request);
        bool refused = false;
        for (DWORD i = 0; i < call.Count; ++i) {
            callerErrors[i] = AddItem(server, *request, call.ServerHandles[i], call.Right);
            refused |= callerErrors[i] != S_OK;
        }
        // Read before the move: once queued, the request may be served and freed by another
        // thread.
        const DWORD id = request->CancelId;
        server.QueueRequest(std::move(request));
        *cancelId = id;
        *errors = callerErrors.release();
        // A request is queued even when every item was refused.
        return refused ? S_FALSE : S_OK;
    } catch (const std::bad_alloc&) {
        // Covers the request, its growing lists, `fill` and the queue; other exceptions pass
        // through.
        return E_OUTOFMEMORY;
    }
}

}  // namespace hda
