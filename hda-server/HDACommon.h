#pragma once
// IOPCCommon of a server object: one locale, the system default 2048;
// error texts; the client's name.
#include "ServerInterface.h"

namespace hda {

class CIHDACommon final : public CServerInterface<com::IOPCCommon> {
public:
    static constexpr com::LCID kLocale = 2048;

    explicit CIHDACommon(CHDAServer& server);

    com::HRESULT SetLocaleID(com::LCID lcid) override;
    com::HRESULT GetLocaleID(com::LCID* lcid) override;
    com::HRESULT QueryAvailableLocaleIDs(com::DWORD* count, com::LCID** lcids) override;
    com::HRESULT GetErrorString(com::HRESULT error, com::LPWSTR* text) override;
    com::HRESULT SetClientName(com::LPCWSTR name) override;
};

}  // namespace hda
