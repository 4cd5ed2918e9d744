#pragma once
// IUnknown, an atomic reference-counting base for objects that implement
// interfaces, and interface objects that pass their counting to an owner.
// Interfaces have no virtual destructor, so their vtables hold exactly the
// methods in their published order.
#include <atomic>
#include <tuple>
#include <utility>

#include "com/HResult.h"
#include "com/Types.h"

namespace com {

struct IUnknown {
    static constexpr GUID Iid{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

constexpr IID IID_IUnknown = IUnknown::Iid;

// An interface pointer as a smart reference: AddRef on copy, Release at the
// end. Attach takes over a reference the caller already holds.
template <class I>
class TComPtr {
public:
    TComPtr() = default;
    TComPtr(I* p) : p_(p) { if (p_) p_->AddRef(); }
    TComPtr(const TComPtr& o) : TComPtr(o.p_) {}
    TComPtr(TComPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~TComPtr() { Reset(); }
    TComPtr& operator=(TComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    static TComPtr Attach(I* p) {
        TComPtr r;
        r.p_ = p;
        return r;
    }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    // The slot an out parameter fills; what it held is released first.
    I** Out() {
        Reset();
        return &p_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    I* Detach() {
        I* p = p_;
        p_ = nullptr;
        return p;
    }
    I* Get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    I* p_ = nullptr;
};

// Reference counting of an object that implements interfaces; the object
// is deleted when the last reference goes.
class TRefCounted {
public:
    ULONG AddRefObject() { return ++count_; }
    ULONG ReleaseObject() {
        ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~TRefCounted() = default;

private:
    std::atomic<ULONG> count_{1};
};

// An object with one or more interfaces: each interface's IUnknown methods
// come here. Starts with one reference, the creator's.
template <class... Interfaces>
class TComObject : public TRefCounted, public Interfaces... {
public:
    ULONG AddRef() override { return AddRefObject(); }
    ULONG Release() override { return ReleaseObject(); }
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (riid == IID_IUnknown)
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        else if (!(TryInterface<Interfaces>(riid, object) || ...))
            *object = FindExtraInterface(riid);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

protected:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    // Interfaces an object serves beyond its bases (a forwarding object).
    virtual void* FindExtraInterface(REFIID) { return nullptr; }

private:
    template <class I>
    bool TryInterface(REFIID riid, void** object) {
        if (!(riid == I::Iid)) return false;
        *object = static_cast<I*>(this);
        return true;
    }
};

// An interface object that lives inside its owner and passes AddRef,
// Release and QueryInterface to the owner's IUnknown.
template <class I>
class TForwardingInterface : public I {
public:
    explicit TForwardingInterface(IUnknown& owner) : owner_(owner) {}
    HRESULT QueryInterface(REFIID riid, void** object) override {
        return owner_.QueryInterface(riid, object);
    }
    ULONG AddRef() override { return owner_.AddRef(); }
    ULONG Release() override { return owner_.Release(); }

protected:
    IUnknown& owner_;
};

}  // namespace com
