#pragma once
// A connection point of a server object for one client sink of interface
// I, whose cookie is always 1. Its counting goes to the container. The
// sink is handed out counted, under the point's lock, so an Unadvise while
// another thread calls the sink frees nothing in use.
#include <mutex>
#include <string>

#include "HostNotifications.h"
#include "LibraryServices.h"
#include "com/OpcHda.h"

namespace hda {

struct TPointTraces {
    const char* Prefix;          // of every trace but QueryInterface's
    const char* QueryInterface;  // the QueryInterface trace's name
};

template <class I>
class CHDAConnectionPoint final : public com::IConnectionPoint {
public:
    static constexpr com::DWORD kCookie = 1;

    CHDAConnectionPoint(com::IConnectionPointContainer& container, const TPointTraces& traces)
        : container_(container), traces_(traces) {}

    com::HRESULT QueryInterface(com::REFIID riid, void** object) override {
        std::string trace = traces_.QueryInterface;
        if (!object) return Traced(trace + " E_INVALIDARG", com::E_INVALIDARG);
        *object = nullptr;
        if (riid == com::IID_IUnknown) return Found(trace + " IID_IUnknown", object);
        if (riid == com::IConnectionPoint::Iid) return Found(trace + " IID_IConnectionPoint", object);
        return Traced(trace + DescribeInterfaceId(riid), com::E_NOINTERFACE);
    }
    com::ULONG AddRef() override {
        SendEventMessage(Named("AddRef() [defered to OPCServerConnectionContainer]"));
        return container_.AddRef();
    }
    com::ULONG Release() override {
        SendEventMessage(Named("Release() [defered to OPCServerConnectionContainer]"));
        return container_.Release();
    }
    com::HRESULT GetConnectionInterface(com::IID* iid) override {
        if (!iid) return Traced(Named("GetConnectionInterface E_INVALIDARG"), com::E_INVALIDARG);
        *iid = I::Iid;
        return Traced(Named("GetConnectionInterface"), com::S_OK);
    }
    com::HRESULT GetConnectionPointContainer(com::IConnectionPointContainer** container) override {
        if (!container) return Traced(Named("GetConnectionPointContainer E_INVALIDARG"), com::E_INVALIDARG);
        container_.AddRef();
        *container = &container_;
        return Traced(Named("GetConnectionPointContainer"), com::S_OK);
    }
    com::HRESULT Advise(com::IUnknown* sink, com::DWORD* cookie) override {
        if (!sink || !cookie) return Traced(Named("Advise E_POINTER"), com::E_POINTER);
        if (Sink()) return Traced(Named("Advise E_ADVISELIMIT"), com::CONNECT_E_ADVISELIMIT);
        com::TComPtr<I> typed;
        if (com::FAILED(sink->QueryInterface(I::Iid, typed.OutVoid())) || !typed)
            return Traced(Named("Advise CONNECT_E_CANNOTCONNECT"), com::CONNECT_E_CANNOTCONNECT);
        if (!Hold(typed)) return Traced(Named("Advise E_ADVISELIMIT"), com::CONNECT_E_ADVISELIMIT);
        *cookie = kCookie;
        return Traced(Named("Advise S_OK"), com::S_OK);
    }
    com::HRESULT Unadvise(com::DWORD cookie) override {
        com::TComPtr<I> released;
        {
            std::lock_guard lock(mutex_);
            if (sink_ && cookie == kCookie) released = std::move(sink_);
        }
        if (released) return com::S_OK;
        return Traced(Named("Uadvise CONNECT_E_NOCONNECTION"), com::CONNECT_E_NOCONNECTION);
    }
    com::HRESULT EnumConnections(com::IEnumConnections** connections) override {
        if (connections) *connections = nullptr;
        return com::E_NOTIMPL;
    }

    // The advised sink, counted; null when none.
    com::TComPtr<I> Sink() const {
        std::lock_guard lock(mutex_);
        return sink_;
    }

private:
    // Keeps the sink unless one came first.
    bool Hold(const com::TComPtr<I>& sink) {
        std::lock_guard lock(mutex_);
        if (sink_) return false;
        sink_ = sink;
        return true;
    }
    std::string Named(const char* name) const { return std::string(traces_.Prefix) + name; }
    static com::HRESULT Traced(const std::string& trace, com::HRESULT result) {
        SendEventMessage(trace);
        return result;
    }
    com::HRESULT Found(const std::string& trace, void** object) {
        SendEventMessage(trace);
        *object = static_cast<com::IConnectionPoint*>(this);
        AddRef();
        return com::S_OK;
    }

    com::IConnectionPointContainer& container_;
    const TPointTraces& traces_;
    mutable std::mutex mutex_;
    com::TComPtr<I> sink_;
};

using COPCShutdownConnectionPoint = CHDAConnectionPoint<com::IOPCShutdown>;
using CHDACallbackConnectionPoint = CHDAConnectionPoint<com::IOPCHDA_DataCallback>;

}  // namespace hda
