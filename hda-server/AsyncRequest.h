#pragma once
// One asynchronous read or update of a client, queued in its server
// object's request list and served by the object's worker: it asks the
// host item by item and hands the results to the client's data callback.
// The record owns every array it points to; those handed to the callback
// (results, errors, attribute results, completion handles) come from the
// task allocator and are freed again once the callback has returned.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/OpcHda.h"
#include "com/TaskAllocator.h"

namespace hda {

class CHDAServer;

enum class TRequestKind : uint32_t {
    ReadRaw = 1,
    ReadAtTime = 2,
    ReadAttribute = 3,
    AdviseRaw = 4,
    ReadProcessed = 5,
    Insert = 6,
    Replace = 7,
    InsertReplace = 8,
    DeleteRaw = 9,
    DeleteAtTime = 10,
};

struct TTaskFree {
    void operator()(void* block) const { com::CoTaskMemFree(block); }
};
template <class T>
using TTaskArray = std::unique_ptr<T[], TTaskFree>;

// A client's start or end time with its own copy of the text.
class TOwnedHdaTime {
public:
    void Assign(const com::OPCHDA_TIME& time);
    com::OPCHDA_TIME* Get() { return &time_; }

private:
    std::u16string text_;
    com::OPCHDA_TIME time_;
};

class CHDAAsyncRequest {
public:
    // Client handle of an item that serving skips with OPC_E_INVALIDHANDLE.
    static constexpr com::OPCHANDLE kSkipped = 0xFFFFFFFF;

    // Takes a cancel identifier of the server object.
    CHDAAsyncRequest(CHDAServer& server, TRequestKind kind);
    virtual ~CHDAAsyncRequest();
    CHDAAsyncRequest(const CHDAAsyncRequest&) = delete;
    CHDAAsyncRequest& operator=(const CHDAAsyncRequest&) = delete;

    // Serves the request once, on the worker, with no lock held; a request
    // without a client sink is done at once and asks no host. Marks the
    // request done unless it is a subscription that goes on. `now` is the
    // pass's clock, which a subscription reads up to.
    void ServeRequest(com::FILETIME now);

    CHDAServer& Server;
    const TRequestKind Kind;
    const com::DWORD CancelId;
    bool Done = false;
    // Under the request list's lock: in service in the current pass.
    bool InService = false;
    // A cancel during service: no callback is made, the pass frees it.
    std::atomic<bool> Cancelled{false};

    com::DWORD TransactionId = 0;
    std::optional<com::FILETIME> StartTime;
    // A subscription's next due time.
    std::optional<com::FILETIME> EndTime;
    // Per item the stamp its next delivery reads from: the start, then
    // just past the stamp it delivered last.
    std::vector<com::FILETIME> NextTimes;
    uint64_t UpdateInterval = 0;
    com::FILETIME ResampleInterval;
    com::DWORD ValueLimit = 0;
    com::DWORD Aggregate = 0;
    bool Bounds = false;
    com::DWORD ItemCount = 0;
    std::vector<com::OPCHANDLE> ServerHandles;
    std::vector<com::OPCHANDLE> ClientHandles;
    std::vector<com::FILETIME> TimeStamps;
    std::vector<com::DWORD> AttributeIds;
    std::vector<com::FILETIME> UpdateTimes;
    std::vector<com::VARIANT> UpdateValues;
    std::vector<com::DWORD> UpdateQualities;
    std::string UserName = "Unknown";
    TOwnedHdaTime DeleteStart;
    TOwnedHdaTime DeleteEnd;
    TTaskArray<com::OPCHDA_ITEM> Results;
    TTaskArray<com::HRESULT> Errors;
    TTaskArray<com::OPCHDA_ATTRIBUTE> AttributeResults;
    TTaskArray<com::OPCHANDLE> CompletionHandles;

private:
    com::TComPtr<com::IOPCHDA_DataCallback> Sink() const;
    bool Skipped(size_t item) const { return ClientHandles[item] == kSkipped; }
    void ServeRead();
    void ServeAttributes();
    void ServeSubscription(com::FILETIME now);
    // The item's values since its last delivery into its result; true when
    // there is one.
    bool ReadNewValues(size_t item, com::FILETIME now);
    void ServeUpdate();
    com::HRESULT ReadItem(size_t item, com::OPCHDA_ITEM& result);
    com::HRESULT UpdateItem(size_t item);
    // Frees what results hold and the result and error arrays.
    void FreeResults();
    void FreeAttributeResults();
};

}  // namespace hda
