#pragma once
// IOPCHDA_SyncUpdate: updates passed to the host on the client's calling
// thread, each on behalf of the account of the client's item handle.
#include "RequestProcessing.h"
#include "ServerInterface.h"

namespace hda {

class CIHDA_SyncUpdate final : public CServerInterface<com::IOPCHDA_SyncUpdate> {
public:
    explicit CIHDA_SyncUpdate(CHDAServer& server);

    com::HRESULT QueryCapabilities(com::OPCHDA_UPDATECAPABILITIES* capabilities) override;
    com::HRESULT Insert(com::DWORD count, com::OPCHANDLE* serverHandles, com::FILETIME* timeStamps,
                        com::VARIANT* values, com::DWORD* qualities, com::HRESULT** errors) override;
    com::HRESULT Replace(com::DWORD count, com::OPCHANDLE* serverHandles, com::FILETIME* timeStamps,
                         com::VARIANT* values, com::DWORD* qualities, com::HRESULT** errors) override;
    com::HRESULT InsertReplace(com::DWORD count, com::OPCHANDLE* serverHandles, com::FILETIME* timeStamps,
                               com::VARIANT* values, com::DWORD* qualities, com::HRESULT** errors) override;
    com::HRESULT DeleteRaw(com::OPCHDA_TIME* start, com::OPCHDA_TIME* end, com::DWORD count,
                           com::OPCHANDLE* serverHandles, com::HRESULT** errors) override;
    com::HRESULT DeleteAtTime(com::DWORD count, com::OPCHANDLE* serverHandles, com::FILETIME* timeStamps,
                              com::HRESULT** errors) override;

private:
    com::HRESULT UpdateValues(TValueUpdate kind, com::DWORD count, const com::OPCHANDLE* serverHandles,
                              const com::FILETIME* timeStamps, com::VARIANT* values, const com::DWORD* qualities,
                              com::HRESULT** errors);
    template <class Process>
    com::HRESULT UpdateItems(com::DWORD count, const com::OPCHANDLE* serverHandles, com::HRESULT** errors,
                             Process process);
};

}  // namespace hda
