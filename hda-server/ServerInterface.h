#pragma once
// An interface object of a server object: no count of its own; its
// QueryInterface, AddRef and Release send their trace and go to the
// server object.
#include "HDAServer.h"
#include "HostNotifications.h"

namespace hda {

struct TForwardTraces {
    const char* QueryInterface;
    const char* AddRef;
    const char* Release;
};

template <class I>
class CServerInterface : public I {
public:
    CServerInterface(CHDAServer& server, const TForwardTraces& traces) : server_(server), traces_(traces) {}
    virtual ~CServerInterface() = default;

    com::HRESULT QueryInterface(com::REFIID riid, void** object) override {
        SendEventMessage(traces_.QueryInterface);
        return server_.QueryInterface(riid, object);
    }
    com::ULONG AddRef() override {
        SendEventMessage(traces_.AddRef);
        return server_.AddRef();
    }
    com::ULONG Release() override {
        SendEventMessage(traces_.Release);
        return server_.Release();
    }

protected:
    CHDAServer& server_;

private:
    const TForwardTraces& traces_;
};

}  // namespace hda
