#include "SyncUpdate.h"

#include "LibraryServices.h"
#include "WtHDAsvrApp.h"

namespace hda {

using namespace com;

namespace {

const TForwardTraces kTraces{"IOPCHDA_SyncUpdate::QueryInterface() [defered to OPCServer]",
                             "IOPCHDA_SyncUpdate::AddRef() [defered to HDAServer]",
                             "IOPCHDA_SyncUpdate::Release() [defered to OPCServer]"};

const char* TraceOf(TValueUpdate kind) {
    switch (kind) {
        case TValueUpdate::Insert: return "IHDA_SyncUpdate::Insert()";
        case TValueUpdate::Replace: return "IHDA_SyncUpdate::Replace()";
        case TValueUpdate::InsertReplace: return "IHDA_SyncUpdate::InsertReplace()";
    }
    return "";
}

}  // namespace

CIHDA_SyncUpdate::CIHDA_SyncUpdate(CHDAServer& server) : CServerInterface(server, kTraces) {}

// Per item its handle looked up and its update right checked before the
// host is asked; host codes such as OPC_S_INSERTED count as success.
template <class Process>
HRESULT CIHDA_SyncUpdate::UpdateItems(DWORD count, const OPCHANDLE* serverHandles, HRESULT** errors,
                                      Process process) {
    *errors = nullptr;
    auto* results = TaskAllocArray<HRESULT>(count);
    if (!results) return E_OUTOFMEMORY;
    CDaDEZCallback* host = App().Callbacks().Current();
    bool failed = false;
    for (DWORD i = 0; i < count; ++i) {
        auto entry = server_.LookupServerHandle(serverHandles[i]);
        if (!entry)
            results[i] = OPC_E_INVALIDHANDLE;
        else if (!entry->WriteAllowed)
            results[i] = OPC_E_BADRIGHTS;
        else
            results[i] = process(host, entry->UserName.c_str(), entry->ServerHandle, i);
        failed |= FAILED(results[i]);
    }
    *errors = results;
    return failed ? S_FALSE : S_OK;
}

HRESULT CIHDA_SyncUpdate::QueryCapabilities(OPCHDA_UPDATECAPABILITIES* capabilities) {
    SendEventMessage("IHDA_SyncUpdate::QueryCapabilities()");
    if (!capabilities) return E_INVALIDARG;
    return ProcessQueryCapabilities(App().Callbacks().Current(), capabilities);
}

HRESULT CIHDA_SyncUpdate::UpdateValues(TValueUpdate kind, DWORD count, const OPCHANDLE* serverHandles,
                                       const FILETIME* timeStamps, VARIANT* values, const DWORD* qualities,
                                       HRESULT** errors) {
    SendEventMessage(TraceOf(kind));
    if (count == 0 || !serverHandles || !timeStamps || !values || !qualities || !errors) return E_INVALIDARG;
    return UpdateItems(count, serverHandles, errors,
                       [&](CDaDEZCallback* host, const char* user, HDAItemHandle item, DWORD i) {
                           return ProcessValueUpdate(host, kind, user, item, timeStamps[i], &values[i],
                                                     qualities[i]);
                       });
}

HRESULT CIHDA_SyncUpdate::Insert(DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps, VARIANT* values,
                                 DWORD* qualities, HRESULT** errors) {
    return UpdateValues(TValueUpdate::Insert, count, serverHandles, timeStamps, values, qualities, errors);
}

HRESULT CIHDA_SyncUpdate::Replace(DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps, VARIANT* values,
                                  DWORD* qualities, HRESULT** errors) {
    return UpdateValues(TValueUpdate::Replace, count, serverHandles, timeStamps, values, qualities, errors);
}

HRESULT CIHDA_SyncUpdate::InsertReplace(DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps,
                                        VARIANT* values, DWORD* qualities, HRESULT** errors) {
    return UpdateValues(TValueUpdate::InsertReplace, count, serverHandles, timeStamps, values, qualities, errors);
}

HRESULT CIHDA_SyncUpdate::DeleteRaw(OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD count, OPCHANDLE* serverHandles,
                                    HRESULT** errors) {
    SendEventMessage("IHDA_SyncUpdate::DeleteRaw()");
    if (!start || !end || count == 0 || !serverHandles || !errors) return E_INVALIDARG;
    return UpdateItems(count, serverHandles, errors,
                       [&](CDaDEZCallback* host, const char* user, HDAItemHandle item, DWORD) {
                           return ProcessDeleteRaw(host, user, item, start, end);
                       });
}

HRESULT CIHDA_SyncUpdate::DeleteAtTime(DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps,
                                       HRESULT** errors) {
    SendEventMessage("IHDA_SyncUpdate::DeleteAtTime()");
    if (count == 0 || !serverHandles || !timeStamps || !errors) return E_INVALIDARG;
    return UpdateItems(count, serverHandles, errors,
                       [&](CDaDEZCallback* host, const char* user, HDAItemHandle item, DWORD i) {
                           return ProcessDeleteAtTime(host, user, item, timeStamps[i]);
                       });
}

}  // namespace hda
