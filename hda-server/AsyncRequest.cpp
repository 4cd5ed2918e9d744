/*
 * Carries out queued requests on the worker's behalf. ServeRequest chooses a route by kind; the
 * item methods ask the current host through the Process functions and store a status per item, and
 * one callback then hands the arrays to the client. Reads and updates are done after one pass,
 * while a raw subscription moves its StartTime forward and stays in service. Sink and Cancelled
 * are tested before the work and again right before the callback, since either can change while
 * the host is being asked.
 */
#include "AsyncRequest.h"

#include "HDAServer.h"
#include "LibraryServices.h"
#include "RequestProcessing.h"
#include "WtHDAsvrApp.h"

namespace hda {

using namespace com;

namespace {

constexpr DWORD kSubscriptionValues = 5000;

// S_FALSE when an entry is not S_OK.
HRESULT Status(const HRESULT* errors, size_t count) {
    // Success codes count too: an item with OPC_S_NODATA or OPC_S_MOREDATA turns the overall
    // status into S_FALSE, which tells the client to look at the single entries.
    for (size_t i = 0; i < count; ++i)
        if (errors[i] != S_OK) return S_FALSE;
    return S_OK;
}

// Everything but Insert and Replace maps to InsertReplace, so this may be called only for the
// three kinds that carry values, as UpdateItem does.
TValueUpdate ValueUpdateOf(TRequestKind kind) {
    if (kind == TRequestKind::Insert) return TValueUpdate::Insert;
    return kind == TRequestKind::Replace ? TValueUpdate::Replace : TValueUpdate::InsertReplace;
}

// Each VARIANT is cleared before its block is freed, or the strings and objects it holds would
// leak. Null arrays are accepted, even with a count above 0; attribute results pass no qualities.
void FreeValues(FILETIME* stamps, DWORD* qualities, VARIANT* values, DWORD count) {
    for (DWORD k = 0; values && k < count; ++k) VariantClear(&values[k]);
    CoTaskMemFree(stamps);
    CoTaskMemFree(qualities);
    CoTaskMemFree(values);
}

}  // namespace

// Copies the text and points the record at the copy, since the client's string need not outlive
// its call. The pointer leads into this object's own text_, so a copied or moved object would
// still point at the text of the old one.
void TOwnedHdaTime::Assign(const OPCHDA_TIME& time) {
    time_ = time;
    text_ = time.bString && time.szTime ? std::u16string(time.szTime) : std::u16string();
    time_.szTime = time.bString ? text_.data() : nullptr;
}

CHDAAsyncRequest::CHDAAsyncRequest(CHDAServer& server, TRequestKind kind)
    : Server(server), Kind(kind), CancelId(server.TakeCancelId()) {}

// Covers requests that were never served as well. UpdateValues holds plain VARIANTs that the
// vector would not clear, and the server object must still exist to take the identifier back.
CHDAAsyncRequest::~CHDAAsyncRequest() {
    FreeResults();
    FreeAttributeResults();
    for (VARIANT& value : UpdateValues) VariantClear(&value);
    Server.GiveBackCancelId(CancelId);
}

// Looked up anew at each use, so a client that has disconnected in the meantime is noticed; null
// when there is no callback point.
TComPtr<IOPCHDA_DataCallback> CHDAAsyncRequest::Sink() const {
    CHDACallbackConnectionPoint* point = Server.FindDataCallbackPoint();
    return point ? point->Sink() : nullptr;
}

void CHDAAsyncRequest::ServeRequest(FILETIME now) {
    if (Done) return;
    // This ends a subscription too: once the sink is gone, it does not wait for another one.
    if (!Sink() || Cancelled) {
        Done = true;
        return;
    }
    switch (Kind) {
        case TRequestKind::ReadRaw:
        case TRequestKind::ReadAtTime:
        case TRequestKind::ReadProcessed: return ServeRead();
        case TRequestKind::ReadAttribute: return ServeAttributes();
        // The one route that may leave Done false.
        case TRequestKind::AdviseRaw: return ServeSubscription(now);
        case TRequestKind::Insert:
        case TRequestKind::Replace:
        case TRequestKind::InsertReplace:
        case TRequestKind::DeleteRaw:
        case TRequestKind::DeleteAtTime: return ServeUpdate();
    }
    // Every named kind has returned above; any other value is marked done so that it cannot stay
    // in the list.
    Done = true;
}

HRESULT CHDAAsyncRequest::ReadItem(size_t item, OPCHDA_ITEM& result) {
    // Set before the skip test, so a skipped item reports kSkipped as its client handle.
    result.hClient = ClientHandles[item];
    if (Skipped(item)) return OPC_E_INVALIDHANDLE;
    CDaDEZCallback* host = App().Callbacks().Current();
    const HDAItemHandle handle = ServerHandles[item];
    switch (Kind) {
        case TRequestKind::ReadRaw:
            return ProcessReadRaw(host, handle, result, StartTime ? &*StartTime : nullptr,
                                  EndTime ? &*EndTime : nullptr, ValueLimit, Bounds);
        case TRequestKind::ReadAtTime: return ProcessReadAtTime(host, handle, result, ValueLimit, TimeStamps.data());
        case TRequestKind::ReadProcessed:
            // Both times are present, because CIHDA_ASyncRead::ReadProcessed queues nothing
            // without them.
            return ProcessReadProcessed(host, handle, result, Aggregate, *StartTime, *EndTime, ResampleInterval);
        default: return E_FAIL;
    }
}

void CHDAAsyncRequest::ServeRead() {
    Done = true;
    for (size_t i = 0; i < ItemCount; ++i) Errors[i] = ReadItem(i, Results[i]);
    // Fetched after the reads, which can take long enough for the client to disconnect or cancel.
    auto sink = Sink();
    if (sink && !Cancelled)
        sink->OnReadComplete(TransactionId, Status(Errors.get(), ItemCount), ItemCount, Results.get(), Errors.get());
    // The arrays remain the server's after the callback; the client has to copy what it wants to
    // keep.
    FreeResults();
}

void CHDAAsyncRequest::ServeAttributes() {
    Done = true;
    CDaDEZCallback* host = App().Callbacks().Current();
    const size_t count = AttributeIds.size();
    // One result per attribute of the single item: three identifiers fill entries 0 to 2, each
    // with its own status.
    for (size_t j = 0; j < count; ++j) {
        AttributeResults[j].hClient = ClientHandles[0];
        Errors[j] = ProcessReadAttribute(host, ServerHandles[0], AttributeIds[j], AttributeResults[j], *StartTime,
                                         EndTime ? &*EndTime : nullptr);
    }
    auto sink = Sink();
    if (sink && !Cancelled)
        sink->OnReadAttributeComplete(TransactionId, Status(Errors.get(), count), ClientHandles[0], DWORD(count),
                                      AttributeResults.get(), Errors.get());
    FreeAttributeResults();
}

// Due once per update interval from the start; each delivery reads every
// item from where it stopped up to now, so a value is delivered once, and
// what a full read left out (OPC_S_MOREDATA) comes at the next passes. A
// pass without a new value delivers nothing.
void CHDAAsyncRequest::ServeSubscription(FILETIME now) {
    const uint64_t start = win::FileTimeToUInt64(*StartTime);
    // A sum that wraps around is held at the maximum. Otherwise a huge interval would give a due
    // time in the past and the subscription would fire at once.
    const FILETIME due = win::UInt64ToFileTime(start + UpdateInterval < start ? UINT64_MAX : start + UpdateInterval);
    EndTime = due;
    if (win::FileTimeToUInt64(due) > win::FileTimeToUInt64(now)) return;
    Results.reset(TaskAllocArray<OPCHDA_ITEM>(ItemCount));
    Errors.reset(TaskAllocArray<HRESULT>(ItemCount));
    // Without memory this delivery is dropped but the subscription lives on. NextTimes has not
    // moved, so the next due pass picks up the same values.
    if (!Results || !Errors) {
        FreeResults();
        StartTime = due;
        return;
    }
    bool fresh = false;
    // The |= does not short-circuit, so every item is read even after one has brought a new value.
    for (size_t i = 0; i < ItemCount; ++i) fresh |= ReadNewValues(i, now);
    // Moves on by one interval, not to now. With start 100, interval 10 and now 135, successive
    // passes serve 110, 120 and 130, and 140 then waits.
    StartTime = due;
    auto sink = Sink();
    if (!sink || Cancelled)
        Done = true;
    else if (fresh)
        sink->OnDataChange(TransactionId, Status(Errors.get(), ItemCount), ItemCount, Results.get(), Errors.get());
    FreeResults();
}

bool CHDAAsyncRequest::ReadNewValues(size_t item, FILETIME now) {
    OPCHDA_ITEM& result = Results[item];
    result.hClient = ClientHandles[item];
    if (Skipped(item)) {
        Errors[item] = OPC_E_INVALIDHANDLE;
        return false;
    }
    // A clock set back would read backward over what was delivered.
    const uint64_t from = win::FileTimeToUInt64(NextTimes[item]);
    // Happens also right after a value stamped with the current time: delivered at 500, the next
    // read starts at 501, which a clock still at 500 has not reached.
    if (from > win::FileTimeToUInt64(now)) {
        Errors[item] = OPC_S_NODATA;
        return false;
    }
    Errors[item] = ProcessReadRaw(App().Callbacks().Current(), ServerHandles[item], result, &NextTimes[item], &now,
                                  kSubscriptionValues, false);
    // With nothing read, the item's start stamp stays where it is, so later reads cover the same
    // span again.
    if (result.dwCount == 0) return false;
    const uint64_t last = win::FileTimeToUInt64(result.pftTimeStamps[result.dwCount - 1]);
    // One unit past the last stamp keeps that value from being delivered twice: 1000 leads to
    // 1001. The maximum stays as it is, since adding 1 would wrap to 0 and restart the history.
    NextTimes[item] = win::UInt64ToFileTime(last < UINT64_MAX ? last + 1 : last);
    return true;
}

HRESULT CHDAAsyncRequest::UpdateItem(size_t item) {
    if (Skipped(item)) return OPC_E_INVALIDHANDLE;
    CDaDEZCallback* host = App().Callbacks().Current();
    const char* user = UserName.c_str();
    const HDAItemHandle handle = ServerHandles[item];
    switch (Kind) {
        case TRequestKind::Insert:
        case TRequestKind::Replace:
        case TRequestKind::InsertReplace:
            return ProcessValueUpdate(host, ValueUpdateOf(Kind), user, handle, UpdateTimes[item],
                                      &UpdateValues[item], UpdateQualities[item]);
        // The same two time records serve all items of the request, while DeleteAtTime has a stamp
        // per item.
        case TRequestKind::DeleteRaw: return ProcessDeleteRaw(host, user, handle, DeleteStart.Get(), DeleteEnd.Get());
        case TRequestKind::DeleteAtTime: return ProcessDeleteAtTime(host, user, handle, UpdateTimes[item]);
        default: return E_FAIL;
    }
}

void CHDAAsyncRequest::ServeUpdate() {
    Done = true;
    for (size_t i = 0; i < ItemCount; ++i) {
        // Filled for skipped items too, so that handles and errors stay parallel in the callback.
        CompletionHandles[i] = ClientHandles[i];
        Errors[i] = UpdateItem(i);
    }
    auto sink = Sink();
    if (sink && !Cancelled)
        sink->OnUpdateComplete(TransactionId, Status(Errors.get(), ItemCount), ItemCount, CompletionHandles.get(),
                               Errors.get());
    Errors.reset();
    CompletionHandles.reset();
}

// Walks ItemCount entries, so that count must match the array's length for as long as Results is
// held. A second call finds Results empty and does nothing more.
void CHDAAsyncRequest::FreeResults() {
    if (Results) {
        for (size_t i = 0; i < ItemCount; ++i) {
            OPCHDA_ITEM& result = Results[i];
            FreeValues(result.pftTimeStamps, result.pdwQualities, result.pvDataValues, result.dwCount);
            result = OPCHDA_ITEM{};
        }
    }
    Results.reset();
    Errors.reset();
}

void CHDAAsyncRequest::FreeAttributeResults() {
    if (!AttributeResults) return;
    // If ReadAttribute fails before the identifiers are copied, the size is still 0 and no entry
    // is visited; none has been filled by then.
    for (size_t j = 0; j < AttributeIds.size(); ++j) {
        OPCHDA_ATTRIBUTE& result = AttributeResults[j];
        FreeValues(result.ftTimeStamps, nullptr, result.vAttributeValues, result.dwNumValues);
        result = OPCHDA_ATTRIBUTE{};
    }
    AttributeResults.reset();
    Errors.reset();
}

}  // namespace hda
