#pragma once
// IOPCHDA_AsyncRead: each call checks its arguments and item handles at
// once and queues a request that the server object's worker serves at the
// next tick, delivering through the client's data callback.
#include "ServerInterface.h"

namespace hda {

class CIHDA_ASyncRead final : public CServerInterface<com::IOPCHDA_AsyncRead> {
public:
    // Values per item of a raw read, time stamps of a read at times.
    static constexpr com::DWORD kMaxRawValues = 5000;
    static constexpr com::DWORD kMaxTimeStamps = 1000;

    explicit CIHDA_ASyncRead(CHDAServer& server);

    com::HRESULT ReadRaw(com::DWORD transactionId, com::OPCHDA_TIME* start, com::OPCHDA_TIME* end,
                         com::DWORD numValues, com::BOOL bounds, com::DWORD count, com::OPCHANDLE* serverHandles,
                         com::DWORD* cancelId, com::HRESULT** errors) override;
    com::HRESULT AdviseRaw(com::DWORD transactionId, com::OPCHDA_TIME* start, com::FILETIME updateInterval,
                           com::DWORD count, com::OPCHANDLE* serverHandles, com::DWORD* cancelId,
                           com::HRESULT** errors) override;
    com::HRESULT ReadProcessed(com::DWORD transactionId, com::OPCHDA_TIME* start, com::OPCHDA_TIME* end,
                               com::FILETIME resampleInterval, com::DWORD count, com::OPCHANDLE* serverHandles,
                               com::DWORD* aggregates, com::DWORD* cancelId, com::HRESULT** errors) override;
    com::HRESULT AdviseProcessed(com::DWORD transactionId, com::OPCHDA_TIME* start, com::FILETIME resampleInterval,
                                 com::DWORD count, com::OPCHANDLE* serverHandles, com::DWORD* aggregates,
                                 com::DWORD numIntervals, com::DWORD* cancelId, com::HRESULT** errors) override;
    com::HRESULT ReadAtTime(com::DWORD transactionId, com::DWORD numTimeStamps, com::FILETIME* timeStamps,
                            com::DWORD count, com::OPCHANDLE* serverHandles, com::DWORD* cancelId,
                            com::HRESULT** errors) override;
    com::HRESULT ReadModified(com::DWORD transactionId, com::OPCHDA_TIME* start, com::OPCHDA_TIME* end,
                              com::DWORD numValues, com::DWORD count, com::OPCHANDLE* serverHandles,
                              com::DWORD* cancelId, com::HRESULT** errors) override;
    com::HRESULT ReadAttribute(com::DWORD transactionId, com::OPCHDA_TIME* start, com::OPCHDA_TIME* end,
                               com::OPCHANDLE serverHandle, com::DWORD count, com::DWORD* attributeIds,
                               com::DWORD* cancelId, com::HRESULT** errors) override;
    // Reaches requests of every kind, updates too; never a callback.
    com::HRESULT Cancel(com::DWORD cancelId) override;
};

}  // namespace hda
