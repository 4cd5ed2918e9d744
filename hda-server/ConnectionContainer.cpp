#include "ConnectionContainer.h"

#include <new>

#include "ConnectionPtEnumerator.h"
#include "HDAServer.h"

namespace hda {

using namespace com;

namespace {

const TPointTraces kShutdownTraces{"OPCServerConnectionPoint::", "OPCSvrConnectionPoint::QueryInterface"};
const TPointTraces kCallbackTraces{"CHDACallbackConnectionPoint::", "CHDACallbackConnectionPoint::QueryInterface"};

HRESULT Traced(const std::string& trace, HRESULT result) {
    SendEventMessage(trace);
    return result;
}

}  // namespace

CIHDASvrConnectionContainer::CIHDASvrConnectionContainer(CHDAServer& server)
    : server_(server), shutdown_(*this, kShutdownTraces), callback_(*this, kCallbackTraces) {}

HRESULT CIHDASvrConnectionContainer::QueryInterface(REFIID riid, void** object) {
    const std::string trace = "CIOPCServerConnectionContainer::QueryInterface";
    if (!object) return Traced(trace + " E_INVALIDARG", E_INVALIDARG);
    *object = nullptr;
    const char* name = riid == IID_IUnknown                      ? " IID_IUnknown"
                       : riid == IConnectionPointContainer::Iid ? " IID_IConnectionPointContainer"
                                                                : nullptr;
    if (!name) return Traced(trace + DescribeInterfaceId(riid), E_NOINTERFACE);
    SendEventMessage(trace + name);
    *object = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
}

ULONG CIHDASvrConnectionContainer::AddRef() {
    SendEventMessage("OPCServerConnectionContainer::AddRef() [defered to OPCServer]");
    return server_.AddRef();
}

ULONG CIHDASvrConnectionContainer::Release() {
    SendEventMessage("OPCServerConnectionContainer::Release() [defered to OPCServer]");
    return server_.Release();
}

HRESULT CIHDASvrConnectionContainer::EnumConnectionPoints(IEnumConnectionPoints** points) {
    const std::string trace = "CIHDASvrConnectionContainer::EnumConnectionPoints";
    if (!points) return Traced(trace + " E_POINTER", E_POINTER);
    auto* enumerator = new (std::nothrow) CIHDASvrConnectionPtEnumerator(*this);
    *points = enumerator;
    if (!enumerator) return Traced(trace + " E_OUTOFMEMORY", E_OUTOFMEMORY);
    enumerator->AddRef();
    return Traced(trace + " S_OK", S_OK);
}

HRESULT CIHDASvrConnectionContainer::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
    const std::string trace = "CIHDASvrConnectionContainer::FindConnectionPoint";
    if (!point) return Traced(trace + " E_INVALIDARG", E_INVALIDARG);
    *point = nullptr;
    if (riid == IOPCShutdown::Iid) {
        SendEventMessage(trace + " IID_IOPCShutdown");
        *point = &shutdown_;
    } else if (riid == IOPCHDA_DataCallback::Iid) {
        SendEventMessage(trace + " IID_IOPCHDA_DataCallback");
        *point = &callback_;
    } else {
        return Traced(trace + " E_NOINTERFACE", E_NOINTERFACE);
    }
    (*point)->AddRef();
    return S_OK;
}

}  // namespace hda
