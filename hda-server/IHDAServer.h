/*
 * Gives a client its way into the server object: it overrides the calls of IOPCHDA_Server on top
 * of CServerInterface, built around the CHDAServer reference passed in. Results travel through the
 * pointer arguments, while the HRESULT returned speaks for the call as a whole.
 */
#pragma once
// IOPCHDA_Server of a server object: the attributes, aggregates and status
// of the library, and the client's item handles.
#include "ServerInterface.h"

namespace hda {

class CIHDAServer final : public CServerInterface<com::IOPCHDA_Server> {
public:
    explicit CIHDAServer(CHDAServer& server);

    // The count tells how many entries each array holds. By COM rules the client frees the arrays,
    // and every string in them, with CoTaskMemFree.
    com::HRESULT GetItemAttributes(com::DWORD* count, com::DWORD** attributeIds, com::LPWSTR** names,
                                   com::LPWSTR** descriptions, com::VARTYPE** dataTypes) override;
    com::HRESULT GetAggregates(com::DWORD* count, com::DWORD** aggregateIds, com::LPWSTR** names,
                               com::LPWSTR** descriptions) override;
    com::HRESULT GetHistorianStatus(com::OPCHDA_SERVERSTATUS* status, com::FILETIME** currentTime,
                                    com::FILETIME** startTime, com::WORD* majorVersion, com::WORD* minorVersion,
                                    com::WORD* buildNumber, com::DWORD* maxReturnValues, com::LPWSTR* statusText,
                                    com::LPWSTR* vendorInfo) override;
    // The arrays run in parallel: entry i of serverHandles and errors answers entry i of itemIds
    // and clientHandles.
    com::HRESULT GetItemHandles(com::DWORD count, com::LPWSTR* itemIds, com::OPCHANDLE* clientHandles,
                                com::OPCHANDLE** serverHandles, com::HRESULT** errors) override;
    com::HRESULT ReleaseItemHandles(com::DWORD count, com::OPCHANDLE* serverHandles, com::HRESULT** errors) override;
    com::HRESULT ValidateItemIDs(com::DWORD count, com::LPWSTR* itemIds, com::HRESULT** errors) override;
    com::HRESULT CreateBrowse(com::DWORD count, com::DWORD* attributeIds, com::OPCHDA_OPERATORCODES* operators,
                              com::VARIANT* filters, com::IOPCHDA_Browser** browser, com::HRESULT** errors) override;
};

}  // namespace hda
