#pragma once
// Enumerators over a fixed snapshot: of texts (IEnumString, each text from
// the task allocator), of objects (IEnumUnknown, IEnumConnectionPoints,
// AddRef'd) and of connections (IEnumConnections). Clones share the
// snapshot and keep their own position.
#include <memory>
#include <string>
#include <vector>

#include "com/Bstr.h"
#include "com/StdInterfaces.h"
#include "com/TaskAllocator.h"

namespace com {

struct TTextCopy {
    static bool Copy(const std::u16string& from, LPOLESTR& to) { return (to = TaskAllocText(from)) != nullptr; }
    static void Free(LPOLESTR& to) { CoTaskMemFree(to); }
};

template <class I>
struct TInterfaceCopy {
    static bool Copy(const TComPtr<I>& from, I*& to) {
        to = from.Get();
        if (to) to->AddRef();
        return true;
    }
    static void Free(I*& to) {
        if (to) to->Release();
    }
};

struct TConnection {
    TComPtr<IUnknown> Sink;
    DWORD Cookie = 0;
};

struct TConnectionCopy {
    static bool Copy(const TConnection& from, CONNECTDATA& to) {
        to.pUnk = from.Sink.Get();
        if (to.pUnk) to.pUnk->AddRef();
        to.dwCookie = from.Cookie;
        return true;
    }
    static void Free(CONNECTDATA& to) {
        if (to.pUnk) to.pUnk->Release();
    }
};

template <class IEnum, class Element, class Out, class Copier>
class TEnumerator : public TComObject<IEnum> {
public:
    explicit TEnumerator(std::vector<Element> items)
        : items_(std::make_shared<const std::vector<Element>>(std::move(items))) {}

    HRESULT Next(ULONG count, Out* out, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        if (!out) return E_POINTER;
        if (count > 1 && !fetched) return E_INVALIDARG;
        ULONG n = 0;
        for (; n < count && position_ < items_->size(); ++n) {
            if (Copier::Copy((*items_)[position_], out[n])) {
                ++position_;
                continue;
            }
            while (n > 0) Copier::Free(out[--n]);
            return E_OUTOFMEMORY;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        size_t left = items_->size() - position_;
        position_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnum** copy) override {
        if (!copy) return E_POINTER;
        auto* clone = new TEnumerator(*this);
        *copy = clone;
        return S_OK;
    }

private:
    TEnumerator(const TEnumerator& other) : items_(other.items_), position_(other.position_) {}

    std::shared_ptr<const std::vector<Element>> items_;
    size_t position_ = 0;
};

using TStringEnumerator = TEnumerator<IEnumString, std::u16string, LPOLESTR, TTextCopy>;
using TUnknownEnumerator = TEnumerator<IEnumUnknown, TComPtr<IUnknown>, IUnknown*, TInterfaceCopy<IUnknown>>;
using TConnectionEnumerator = TEnumerator<IEnumConnections, TConnection, CONNECTDATA, TConnectionCopy>;
using TConnectionPointEnumerator =
    TEnumerator<IEnumConnectionPoints, TComPtr<IConnectionPoint>, IConnectionPoint*, TInterfaceCopy<IConnectionPoint>>;

}  // namespace com
