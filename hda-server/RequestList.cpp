/*
 * Keeps the queue of requests and serves them between two short locked phases: the first marks the
 * due requests InService, the second unmarks them and takes out the finished ones. CancelRequest
 * only flags a request that is marked and leaves its removal to the serving pass. Cancel
 * identifiers have a lock of their own, so taking or returning one does not touch RequestLock.
 */
#include "RequestList.h"

#include <algorithm>

namespace hda {

CHDARequestList::~CHDARequestList() { Clear(); }

void CHDARequestList::QueueRequest(std::unique_ptr<CHDAAsyncRequest> request) {
    std::lock_guard lock(RequestLock);
    RequestList.push_back(std::move(request));
}

bool CHDARequestList::CancelRequest(com::DWORD cancelId) {
    // Declared outside the locked block, so a request taken out of the list is destroyed after
    // RequestLock is released.
    std::unique_ptr<CHDAAsyncRequest> cancelled;
    {
        std::lock_guard lock(RequestLock);
        auto found = std::find_if(RequestList.begin(), RequestList.end(), [&](const auto& request) {
            return request->CancelId == cancelId && !request->Cancelled;
        });
        if (found == RequestList.end()) return false;
        (*found)->Cancelled = true;
        if ((*found)->InService) return true;
        cancelled = std::move(*found);
        RequestList.erase(found);
    }
    return true;
}

void CHDARequestList::ServeRequests(com::FILETIME now) {
    std::vector<CHDAAsyncRequest*> due;
    {
        std::lock_guard lock(RequestLock);
        for (const auto& request : RequestList) {
            if (request->InService || request->Done || request->Cancelled) continue;
            request->InService = true;
            due.push_back(request.get());
        }
    }
    for (CHDAAsyncRequest* request : due)
        if (!request->Cancelled) request->ServeRequest(now);
    // Freed after the lock: a client's value may hold an interface.
    std::vector<std::unique_ptr<CHDAAsyncRequest>> finished;
    std::lock_guard lock(RequestLock);
    // The marks go first, because the loop below passes over requests still in service, including
    // those another pass has picked.
    for (CHDAAsyncRequest* request : due) request->InService = false;
    for (auto& request : RequestList)
        if (!request->InService && (request->Done || request->Cancelled)) finished.push_back(std::move(request));
    std::erase(RequestList, nullptr);
}

void CHDARequestList::Clear() {
    std::vector<std::unique_ptr<CHDAAsyncRequest>> requests;
    {
        std::lock_guard lock(RequestLock);
        requests.swap(RequestList);
    }
}

size_t CHDARequestList::Count() const {
    std::lock_guard lock(RequestLock);
    return RequestList.size();
}

com::DWORD CHDARequestList::TakeCancelId() {
    std::lock_guard lock(idLock_);
    // Skips 0 on wrap-around and numbers still living: with lastId_ at 7 and 8 living, the result
    // is 9.
    do {
        ++lastId_;
    } while (lastId_ == 0 || livingIds_.count(lastId_));
    livingIds_.insert(lastId_);
    return lastId_;
}

void CHDARequestList::GiveBackCancelId(com::DWORD cancelId) {
    std::lock_guard lock(idLock_);
    livingIds_.erase(cancelId);
}

}  // namespace hda
