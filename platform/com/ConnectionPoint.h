/*
 * Keeps the list of client sinks for one callback interface and hands out copies of it. Advise
 * stores a typed reference under a new cookie, Unadvise removes it by that cookie, and Sinks and
 * EnumConnections copy the list under the mutex. Foreign code, such as a sink's QueryInterface or
 * last Release, is kept outside the lock so that it may call back in.
 */
#pragma once
// A connection point for sinks of interface I, living inside the object
// that offers it (its counting goes to that object). Callers take a
// snapshot of the sinks and call them with no lock held.
#include <mutex>
#include <vector>

#include "com/Enumerators.h"

namespace com {

template <class I>
class TConnectionPoint : public TForwardingInterface<IConnectionPoint> {
public:
    TConnectionPoint(IUnknown& owner, IConnectionPointContainer& container, size_t maxSinks)
        : TForwardingInterface(owner), container_(container), maxSinks_(maxSinks) {}

    HRESULT GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = I::Iid;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (!container) return E_POINTER;
        container_.AddRef();
        *container = &container_;
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!cookie) return E_POINTER;
        *cookie = 0;
        if (!sink) return E_POINTER;
        TComPtr<I> typed;
        if (FAILED(sink->QueryInterface(I::Iid, typed.OutVoid())) || !typed) return CONNECT_E_CANNOTCONNECT;
        std::lock_guard lock(mutex_);
        if (!enabled_) return E_FAIL;
        if (sinks_.size() >= maxSinks_) return CONNECT_E_ADVISELIMIT;
        // Cookies count up from 1 and are not reused after Unadvise; 0 is what a failed Advise
        // leaves.
        sinks_.push_back({typed, ++lastCookie_});
        *cookie = lastCookie_;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override {
        // Declared before the lock and so destroyed after it: the sink's last Release runs with
        // the mutex free.
        TComPtr<I> released;
        std::lock_guard lock(mutex_);
        for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
            if (it->Cookie != cookie) continue;
            released = it->Sink;
            sinks_.erase(it);
            return S_OK;
        }
        return CONNECT_E_NOCONNECTION;
    }
    HRESULT EnumConnections(IEnumConnections** connections) override {
        if (!connections) return E_POINTER;
        std::vector<TConnection> items;
        {
            std::lock_guard lock(mutex_);
            for (const auto& s : sinks_) items.push_back({TComPtr<IUnknown>(s.Sink.Get()), s.Cookie});
        }
        *connections = new TConnectionEnumerator(std::move(items));
        return S_OK;
    }

    std::vector<TComPtr<I>> Sinks() const {
        std::lock_guard lock(mutex_);
        std::vector<TComPtr<I>> result;
        // Each copy holds its own reference, so a sink stays alive for a caller even if it is
        // unadvised meanwhile; it may then still get one more call.
        for (const auto& s : sinks_) result.push_back(s.Sink);
        return result;
    }
    bool HasSink() const {
        std::lock_guard lock(mutex_);
        return !sinks_.empty();
    }
    // Releases every sink (outside the lock) and, when `refuse`, takes no more.
    void DropAll(bool refuse) {
        std::vector<TSink> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(sinks_);
            // Nothing sets this back to true, so later Advise calls end in E_FAIL.
            if (refuse) enabled_ = false;
        }
    }

private:
    struct TSink {
        TComPtr<I> Sink;
        DWORD Cookie;
    };

    IConnectionPointContainer& container_;
    const size_t maxSinks_;
    mutable std::mutex mutex_;
    std::vector<TSink> sinks_;
    DWORD lastCookie_ = 0;
    bool enabled_ = true;
};

}  // namespace com
