#include "ClassFactory.h"

#include "WtHDAsvrApp.h"

namespace hda {

using namespace com;

HRESULT HDAClassFactory::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (!(riid == IID_IUnknown) && !(riid == IID_IClassFactory)) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

HRESULT HDAClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
    if (object) *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!object) return E_INVALIDARG;
    return App().Servers().AddServerObject(riid, object);
}

HRESULT HDAClassFactory::LockServer(BOOL lock) {
    App().LockServer(lock != FALSE);
    return S_OK;
}

}  // namespace hda
