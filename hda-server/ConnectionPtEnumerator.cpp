#include "ConnectionPtEnumerator.h"

#include <new>

#include "ConnectionContainer.h"

namespace hda {

using namespace com;

CIHDASvrConnectionPtEnumerator::CIHDASvrConnectionPtEnumerator(CIHDASvrConnectionContainer& container)
    : container_(container) {}

HRESULT CIHDASvrConnectionPtEnumerator::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (!(riid == IID_IUnknown) && !(riid == IEnumConnectionPoints::Iid)) return E_NOINTERFACE;
    *object = static_cast<IEnumConnectionPoints*>(this);
    AddRef();
    return S_OK;
}

ULONG CIHDASvrConnectionPtEnumerator::AddRef() {
    SendCountMessage("IOPCServerConnectionPtEnumerator::AddRef", long(++count_));
    return container_.AddRef();
}

ULONG CIHDASvrConnectionPtEnumerator::Release() {
    const ULONG before = count_.load();
    if (before == 0) return 0;
    SendCountMessage("IOPCServerConnectionPtEnumerator::Release", long(before));
    const ULONG left = --count_;
    CIHDASvrConnectionContainer& container = container_;
    if (left == 0) delete this;
    container.Release();
    return left;
}

HRESULT CIHDASvrConnectionPtEnumerator::Next(ULONG count, IConnectionPoint** points, ULONG* fetched) {
    SendEventMessage("CIOPCServerConnectionPtEnumerator::Next");
    if (!points || (!fetched && count != 1)) return E_POINTER;
    if (fetched) *fetched = 0;
    const uint64_t position = position_.load();
    if (position >= 2) return S_FALSE;
    position_ = position + 1;
    const IID& iid = position == 0 ? IOPCShutdown::Iid : IOPCHDA_DataCallback::Iid;
    if (FAILED(container_.FindConnectionPoint(iid, &points[0]))) return S_FALSE;
    if (fetched) *fetched = 1;
    return S_OK;
}

HRESULT CIHDASvrConnectionPtEnumerator::Skip(ULONG count) {
    position_ += count;
    return S_OK;
}

HRESULT CIHDASvrConnectionPtEnumerator::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT CIHDASvrConnectionPtEnumerator::Clone(IEnumConnectionPoints** copy) {
    if (!copy) return E_POINTER;
    auto* clone = new (std::nothrow) CIHDASvrConnectionPtEnumerator(container_);
    *copy = clone;
    if (!clone) return E_OUTOFMEMORY;
    clone->AddRef();
    return S_OK;
}

}  // namespace hda
