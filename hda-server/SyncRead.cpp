#include "SyncRead.h"

#include "ClientBlocks.h"
#include "RelativeTime.h"
#include "RequestProcessing.h"
#include "WtHDAsvrApp.h"

namespace hda {

using namespace com;

namespace {

const TForwardTraces kTraces{"IOPCHDA_SyncRead::QueryInterface() [defered to OPCServer]",
                             "IOPCHDA_SyncRead::AddRef() [defered to HDAServer]",
                             "IOPCHDA_SyncRead::Release() [defered to OPCServer]"};

bool Failing(HRESULT error, bool moreDataFails) {
    return error != S_OK && (moreDataFails || error != OPC_S_MOREDATA);
}

}  // namespace

CIHDA_SyncRead::CIHDA_SyncRead(CHDAServer& server) : CServerInterface(server, kTraces) {}

// The frame of the item reads: the arrays handed to the client, then per
// item its handle looked up and its rights checked before it is read.
template <class Process>
HRESULT CIHDA_SyncRead::ReadItems(DWORD count, const OPCHANDLE* serverHandles, OPCHDA_ITEM** items,
                                  HRESULT** errors, bool moreDataFails, Process process) {
    *items = nullptr, *errors = nullptr;
    CClientBlocks blocks;
    auto* results = blocks.Array<HRESULT>(count);
    auto* records = blocks.Array<OPCHDA_ITEM>(count);
    if (blocks.Failed()) return E_OUTOFMEMORY;
    blocks.HandOver();
    *items = records, *errors = results;
    CDaDEZCallback* host = App().Callbacks().Current();
    bool failed = false;
    for (DWORD i = 0; i < count; ++i) {
        auto entry = server_.LookupServerHandle(serverHandles[i]);
        if (!entry) {
            results[i] = OPC_E_INVALIDHANDLE;
        } else if (!entry->ReadAllowed) {
            results[i] = OPC_E_BADRIGHTS;
        } else {
            records[i].hClient = entry->ClientHandle;
            results[i] = process(host, entry->ServerHandle, records[i], i);
        }
        failed |= Failing(results[i], moreDataFails);
    }
    return failed ? S_FALSE : S_OK;
}

HRESULT CIHDA_SyncRead::ReadRaw(OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD numValues, BOOL bounds, DWORD count,
                                OPCHANDLE* serverHandles, OPCHDA_ITEM** items, HRESULT** errors) {
    SendEventMessage("IHDA_SyncRead::ReadRaw()");
    if (count == 0 || !serverHandles || !items || !errors) return E_INVALIDARG;
    const FILETIME now = win::GetSystemTimeAsFileTime();
    const bool hasStart = start && ResolveHdaTime(*start, now);
    if (hasStart && !end) return E_INVALIDARG;
    const bool hasEnd = end && ResolveHdaTime(*end, now);
    if (numValues == 0 && hasStart != hasEnd) return E_INVALIDARG;
    const FILETIME* from = hasStart ? &start->ftTime : nullptr;
    const FILETIME* to = hasEnd ? &end->ftTime : nullptr;
    return ReadItems(count, serverHandles, items, errors, true,
                     [&](CDaDEZCallback* host, HDAItemHandle item, OPCHDA_ITEM& record, DWORD) {
                         return ProcessReadRaw(host, item, record, from, to, numValues, bounds != FALSE);
                     });
}

HRESULT CIHDA_SyncRead::ReadProcessed(OPCHDA_TIME* start, OPCHDA_TIME* end, FILETIME resampleInterval, DWORD count,
                                      OPCHANDLE* serverHandles, DWORD* aggregates, OPCHDA_ITEM** items,
                                      HRESULT** errors) {
    SendEventMessage("IHDA_SyncRead::ReadProcessed()");
    if (count == 0 || !serverHandles || !aggregates || !items || !errors || !start || !end) return E_INVALIDARG;
    const FILETIME now = win::GetSystemTimeAsFileTime();
    if (!ResolveHdaTime(*start, now) || !ResolveHdaTime(*end, now)) return E_INVALIDARG;
    if (!IntervalCountAllowed("IHDA_SyncRead::ReadProcessed()", start->ftTime, end->ftTime, resampleInterval))
        return E_INVALIDARG;
    return ReadItems(count, serverHandles, items, errors, false,
                     [&](CDaDEZCallback* host, HDAItemHandle item, OPCHDA_ITEM& record, DWORD i) {
                         return ProcessReadProcessed(host, item, record, aggregates[i], start->ftTime, end->ftTime,
                                                     resampleInterval);
                     });
}

HRESULT CIHDA_SyncRead::ReadAtTime(DWORD numTimeStamps, FILETIME* timeStamps, DWORD count,
                                   OPCHANDLE* serverHandles, OPCHDA_ITEM** items, HRESULT** errors) {
    SendEventMessage("IHDA_SyncRead::ReadAtTime()");
    if (numTimeStamps == 0 || !timeStamps || count == 0 || !serverHandles || !items || !errors)
        return E_INVALIDARG;
    return ReadItems(count, serverHandles, items, errors, false,
                     [&](CDaDEZCallback* host, HDAItemHandle item, OPCHDA_ITEM& record, DWORD) {
                         return ProcessReadAtTime(host, item, record, numTimeStamps, timeStamps);
                     });
}

HRESULT CIHDA_SyncRead::ReadModified(OPCHDA_TIME*, OPCHDA_TIME*, DWORD, DWORD, OPCHANDLE*, OPCHDA_MODIFIEDITEM**,
                                     HRESULT**) {
    SendEventMessage("IHDA_SyncRead::ReadModified()");
    return E_NOTIMPL;
}

HRESULT CIHDA_SyncRead::ReadAttribute(OPCHDA_TIME* start, OPCHDA_TIME* end, OPCHANDLE serverHandle, DWORD count,
                                      DWORD* attributeIds, OPCHDA_ATTRIBUTE** attributes, HRESULT** errors) {
    SendEventMessage("IHDA_SyncRead::ReadAttribute()");
    if (count == 0 || !attributeIds || !attributes || !errors) return E_INVALIDARG;
    *attributes = nullptr, *errors = nullptr;
    auto entry = server_.LookupServerHandle(serverHandle);
    if (!entry) return OPC_E_INVALIDHANDLE;
    if (!entry->ReadAllowed) return OPC_E_BADRIGHTS;
    const FILETIME now = win::GetSystemTimeAsFileTime();
    if (!start || !ResolveHdaTime(*start, now)) return E_INVALIDARG;
    const bool hasEnd = end && ResolveHdaTime(*end, now);
    CClientBlocks blocks;
    auto* results = blocks.Array<HRESULT>(count);
    auto* records = blocks.Array<OPCHDA_ATTRIBUTE>(count);
    if (blocks.Failed()) return E_OUTOFMEMORY;
    blocks.HandOver();
    *attributes = records, *errors = results;
    CDaDEZCallback* host = App().Callbacks().Current();
    bool failed = false;
    for (DWORD i = 0; i < count; ++i) {
        records[i].hClient = entry->ClientHandle;
        results[i] = ProcessReadAttribute(host, entry->ServerHandle, attributeIds[i], records[i], start->ftTime,
                                          hasEnd ? &end->ftTime : nullptr);
        failed |= Failing(results[i], false);
    }
    return failed ? S_FALSE : S_OK;
}

}  // namespace hda
