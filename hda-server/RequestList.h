#pragma once
// The pending asynchronous requests of one server object, oldest first,
// and the cancel identifiers of the living ones. `RequestLock` guards the
// list; a serving pass holds it only to pick the requests and to free the
// finished ones, never while it calls the host or a client, so a client
// may queue or cancel from inside its callback.
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "AsyncRequest.h"

namespace hda {

class CHDARequestList {
public:
    CHDARequestList() = default;
    ~CHDARequestList();
    CHDARequestList(const CHDARequestList&) = delete;
    CHDARequestList& operator=(const CHDARequestList&) = delete;

    void QueueRequest(std::unique_ptr<CHDAAsyncRequest> request);
    // The first living request of the identifier goes at once, or, while it
    // is in service, once its service is over, without its callback. False
    // when none has it.
    bool CancelRequest(com::DWORD cancelId);
    // Serves every pending request once at `now`; frees those done or
    // cancelled.
    void ServeRequests(com::FILETIME now);
    // Frees every request.
    void Clear();
    size_t Count() const;

    // A number that is neither 0 nor a living request's.
    com::DWORD TakeCancelId();
    void GiveBackCancelId(com::DWORD cancelId);

private:
    mutable std::mutex RequestLock;
    std::vector<std::unique_ptr<CHDAAsyncRequest>> RequestList;

    std::mutex idLock_;
    com::DWORD lastId_ = 0;
    std::unordered_set<com::DWORD> livingIds_;
};

}  // namespace hda
