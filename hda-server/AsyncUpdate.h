#pragma once
// IOPCHDA_AsyncUpdate: inserts, replaces and deletes queued like the
// asynchronous reads; the host receives each at the next tick on behalf of
// the account of the request's item handles, the client the outcome
// through OnUpdateComplete.
#include "AsyncRequest.h"
#include "ServerInterface.h"

namespace hda {

class CIHDA_AsyncUpdate final : public CServerInterface<com::IOPCHDA_AsyncUpdate> {
public:
    explicit CIHDA_AsyncUpdate(CHDAServer& server);

    com::HRESULT QueryCapabilities(com::OPCHDA_UPDATECAPABILITIES* capabilities) override;
    com::HRESULT Insert(com::DWORD transactionId, com::DWORD count, com::OPCHANDLE* serverHandles,
                        com::FILETIME* timeStamps, com::VARIANT* values, com::DWORD* qualities, com::DWORD* cancelId,
                        com::HRESULT** errors) override;
    com::HRESULT Replace(com::DWORD transactionId, com::DWORD count, com::OPCHANDLE* serverHandles,
                         com::FILETIME* timeStamps, com::VARIANT* values, com::DWORD* qualities, com::DWORD* cancelId,
                         com::HRESULT** errors) override;
    com::HRESULT InsertReplace(com::DWORD transactionId, com::DWORD count, com::OPCHANDLE* serverHandles,
                               com::FILETIME* timeStamps, com::VARIANT* values, com::DWORD* qualities,
                               com::DWORD* cancelId, com::HRESULT** errors) override;
    // The times go to the host as the client gave them.
    com::HRESULT DeleteRaw(com::DWORD transactionId, com::OPCHDA_TIME* start, com::OPCHDA_TIME* end,
                           com::DWORD count, com::OPCHANDLE* serverHandles, com::DWORD* cancelId,
                           com::HRESULT** errors) override;
    com::HRESULT DeleteAtTime(com::DWORD transactionId, com::DWORD count, com::OPCHANDLE* serverHandles,
                              com::FILETIME* timeStamps, com::DWORD* cancelId, com::HRESULT** errors) override;
    com::HRESULT Cancel(com::DWORD cancelId) override;

private:
    com::HRESULT QueueValues(TRequestKind kind, com::DWORD transactionId, com::DWORD count,
                             com::OPCHANDLE* serverHandles, com::FILETIME* timeStamps, com::VARIANT* values,
                             com::DWORD* qualities, com::DWORD* cancelId, com::HRESULT** errors);
};

}  // namespace hda
