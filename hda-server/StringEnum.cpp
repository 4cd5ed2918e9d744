#include "StringEnum.h"

#include <new>

#include "HostNotifications.h"
#include "LibraryServices.h"

namespace hda {

using namespace com;

CIOPCStringEnum::CIOPCStringEnum(std::vector<std::string> strings, size_t position)
    : strings_(std::move(strings)), position_(position) {}

HRESULT CIOPCStringEnum::QueryInterface(REFIID riid, void** object) {
    const std::string trace = "IOPCEnumString::QueryInterface";
    if (!object) {
        SendEventMessage(trace + " E_INVALIDARG");
        return E_INVALIDARG;
    }
    *object = nullptr;
    const char* name = riid == IID_IUnknown ? " IID_IUnknown" : riid == IEnumString::Iid ? " IID_IEnumString" : nullptr;
    if (!name) {
        SendEventMessage(trace + DescribeInterfaceId(riid));
        return E_NOINTERFACE;
    }
    SendEventMessage(trace + name);
    *object = static_cast<IEnumString*>(this);
    AddRef();
    return S_OK;
}

ULONG CIOPCStringEnum::AddRef() {
    const ULONG count = ++count_;
    SendCountMessage("IOPCEnumString::AddRef", long(count));
    return count;
}

ULONG CIOPCStringEnum::Release() {
    SendCountMessage("IOPCEnumString::Release", long(count_.load()));
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
}

HRESULT CIOPCStringEnum::Next(ULONG count, LPOLESTR* texts, ULONG* fetched) {
    SendEventMessage("IOPCEnumString::Next");
    if ((!fetched && count != 1) || (!texts && count != 0)) return E_POINTER;
    std::lock_guard lock(mutex_);
    ULONG n = 0;
    for (; n < count && position_ + n < strings_.size(); ++n) {
        texts[n] = ToWideString(strings_[position_ + n]);
        if (texts[n]) continue;
        while (n > 0) CoTaskMemFree(texts[--n]);
        if (fetched) *fetched = 0;
        return E_OUTOFMEMORY;
    }
    position_ += n;
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT CIOPCStringEnum::Skip(ULONG count) {
    SendEventMessage("IOPCEnumString::Skip");
    std::lock_guard lock(mutex_);
    if (position_ + count >= strings_.size()) return S_FALSE;
    position_ += count;
    return S_OK;
}

HRESULT CIOPCStringEnum::Reset() {
    SendEventMessage("IOPCEnumString::Reset");
    std::lock_guard lock(mutex_);
    position_ = 0;
    return S_OK;
}

HRESULT CIOPCStringEnum::Clone(IEnumString** copy) {
    SendEventMessage("IOPCEnumString::Clone");
    if (!copy) return E_POINTER;
    *copy = nullptr;
    CIOPCStringEnum* clone = nullptr;
    {
        std::lock_guard lock(mutex_);
        try {
            clone = new CIOPCStringEnum(strings_, position_);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    clone->AddRef();
    *copy = clone;
    return S_OK;
}

}  // namespace hda
