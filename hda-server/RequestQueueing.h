#pragma once
// The steps every asynchronous call over a list of items shares once its
// own arguments are checked: no request without the client's container;
// the request and its task arrays, then the caller's error array; per item
// its handle looked up and its right checked (an item refused stays in the
// request and is skipped when served); the request queued. The call's
// result: S_FALSE when an item was refused.
#include <functional>

#include "AsyncRequest.h"

namespace hda {

enum class TItemRight { Read, Write };
// The task arrays a request carries until it is served.
enum class TServedArrays { None, Results, Completions };

struct TItemRequest {
    TRequestKind Kind;
    com::DWORD TransactionId;
    com::DWORD Count;
    const com::OPCHANDLE* ServerHandles;
    TItemRight Right;
    TServedArrays Arrays;
};

// `fill` sets the kind's own fields; it may throw std::bad_alloc.
com::HRESULT QueueItemRequest(CHDAServer& server, const TItemRequest& call, com::DWORD* cancelId,
                              com::HRESULT** errors, const std::function<void(CHDAAsyncRequest&)>& fill);

}  // namespace hda
