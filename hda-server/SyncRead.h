#pragma once
// IOPCHDA_SyncRead: reads answered on the client's calling thread.
#include "ServerInterface.h"

namespace hda {

class CIHDA_SyncRead final : public CServerInterface<com::IOPCHDA_SyncRead> {
public:
    explicit CIHDA_SyncRead(CHDAServer& server);

    com::HRESULT ReadRaw(com::OPCHDA_TIME* start, com::OPCHDA_TIME* end, com::DWORD numValues, com::BOOL bounds,
                         com::DWORD count, com::OPCHANDLE* serverHandles, com::OPCHDA_ITEM** items,
                         com::HRESULT** errors) override;
    com::HRESULT ReadProcessed(com::OPCHDA_TIME* start, com::OPCHDA_TIME* end, com::FILETIME resampleInterval,
                               com::DWORD count, com::OPCHANDLE* serverHandles, com::DWORD* aggregates,
                               com::OPCHDA_ITEM** items, com::HRESULT** errors) override;
    com::HRESULT ReadAtTime(com::DWORD numTimeStamps, com::FILETIME* timeStamps, com::DWORD count,
                            com::OPCHANDLE* serverHandles, com::OPCHDA_ITEM** items, com::HRESULT** errors) override;
    com::HRESULT ReadModified(com::OPCHDA_TIME* start, com::OPCHDA_TIME* end, com::DWORD numValues,
                              com::DWORD count, com::OPCHANDLE* serverHandles, com::OPCHDA_MODIFIEDITEM** items,
                              com::HRESULT** errors) override;
    com::HRESULT ReadAttribute(com::OPCHDA_TIME* start, com::OPCHDA_TIME* end, com::OPCHANDLE serverHandle,
                               com::DWORD count, com::DWORD* attributeIds, com::OPCHDA_ATTRIBUTE** attributes,
                               com::HRESULT** errors) override;

private:
    template <class Process>
    com::HRESULT ReadItems(com::DWORD count, const com::OPCHANDLE* serverHandles, com::OPCHDA_ITEM** items,
                           com::HRESULT** errors, bool moreDataFails, Process process);
};

}  // namespace hda
