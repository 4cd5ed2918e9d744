// The frame decoder of the COM transport's serving side over any bytes:
// frames to a connection whose class makes an object with texts, arrays,
// structures and VARIANTs in its methods.
#include <cstdint>
#include <cstring>

#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/OpcDa.h"
#include "com/TaskAllocator.h"
#include "com/Transport.h"
#include "com/Variant.h"

using namespace com;

namespace {

class TItems final : public TComObject<IOPCItemMgt, IOPCCommon> {
public:
    // Out slots the frame left out arrive as null, as from a caller in
    // process; so does an item array left out, whatever its count says, and
    // a group refuses that call rather than answer for items it never got.
    HRESULT AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) override {
        if (!results || !errors) return E_INVALIDARG;
        *results = nullptr;
        *errors = nullptr;
        if (count == 0 || !items) return E_INVALIDARG;
        *results = TaskAllocArray<OPCITEMRESULT>(count);
        *errors = TaskAllocArray<HRESULT>(count);
        for (DWORD i = 0; i < count; ++i) {
            (*results)[i] = OPCITEMRESULT{};
            (*errors)[i] = S_OK;
        }
        return S_OK;
    }
    HRESULT ValidateItems(DWORD, OPCITEMDEF*, BOOL, OPCITEMRESULT**, HRESULT**) override { return E_FAIL; }
    HRESULT RemoveItems(DWORD, OPCHANDLE*, HRESULT**) override { return E_FAIL; }
    HRESULT SetActiveState(DWORD, OPCHANDLE*, BOOL, HRESULT**) override { return E_FAIL; }
    HRESULT SetClientHandles(DWORD, OPCHANDLE*, OPCHANDLE*, HRESULT**) override { return E_FAIL; }
    HRESULT SetDatatypes(DWORD, OPCHANDLE*, VARTYPE*, HRESULT**) override { return E_FAIL; }
    HRESULT CreateEnumerator(REFIID, IUnknown** e) override {
        if (e) *e = nullptr;
        return E_NOTIMPL;
    }
    HRESULT SetLocaleID(LCID) override { return S_OK; }
    HRESULT GetLocaleID(LCID* lcid) override {
        if (!lcid) return E_INVALIDARG;
        *lcid = 0;
        return S_OK;
    }
    HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) override {
        if (!count || !lcids) return E_INVALIDARG;
        *count = 1;
        *lcids = TaskAllocArray<LCID>(1);
        **lcids = 0x409;
        return S_OK;
    }
    HRESULT GetErrorString(HRESULT, LPWSTR* text) override {
        if (!text) return E_INVALIDARG;
        *text = TaskAllocText(u"e");
        return S_OK;
    }
    HRESULT SetClientName(LPCWSTR) override { return S_OK; }
};

class TFactory final : public TComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** object) override {
        auto* items = new TItems;
        const HRESULT hr = items->QueryInterface(riid, object);
        items->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFactory* factory = new TFactory;
    com::transport::ServeFramesForTests(data, size, factory);
    return 0;
}
