#include "HDACommon.h"

#include "LibraryServices.h"

namespace hda {

using namespace com;

namespace {

const TForwardTraces kTraces{"IOPCCommon::QueryInterface()  [defered to OPCServer]",
                             "IOPCCommon::AddRef() [defered to OPCServer]",
                             "IOPCCommon::Release() [defered to OPCServer]"};

}  // namespace

CIHDACommon::CIHDACommon(CHDAServer& server) : CServerInterface(server, kTraces) {}

HRESULT CIHDACommon::SetLocaleID(LCID lcid) { return lcid == kLocale ? S_OK : E_INVALIDARG; }

HRESULT CIHDACommon::GetLocaleID(LCID* lcid) {
    if (!lcid) return E_INVALIDARG;
    *lcid = kLocale;
    return S_OK;
}

HRESULT CIHDACommon::QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) {
    if (!count || !lcids) return E_INVALIDARG;
    *count = 0;
    *lcids = TaskAllocArray<LCID>(1);
    if (!*lcids) return E_OUTOFMEMORY;
    (*lcids)[0] = kLocale;
    *count = 1;
    return S_OK;
}

HRESULT CIHDACommon::GetErrorString(HRESULT error, LPWSTR* text) {
    if (!text) return E_INVALIDARG;
    *text = nullptr;
    const std::string found = FormatErrorString(error);
    if (found.empty()) return E_FAIL;
    *text = ToWideString(found);
    return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT CIHDACommon::SetClientName(LPCWSTR name) {
    server_.SetClientName(ToNarrowString(name));
    return S_OK;
}

}  // namespace hda
