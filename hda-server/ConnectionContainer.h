#pragma once
// The connection-point container of a server object, with its shutdown
// and data-callback points; its counting goes to the server object.
#include "ConnectionPoint.h"

namespace hda {

class CHDAServer;

class CIHDASvrConnectionContainer final : public com::IConnectionPointContainer {
public:
    explicit CIHDASvrConnectionContainer(CHDAServer& server);

    com::HRESULT QueryInterface(com::REFIID riid, void** object) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;
    com::HRESULT EnumConnectionPoints(com::IEnumConnectionPoints** points) override;
    com::HRESULT FindConnectionPoint(com::REFIID riid, com::IConnectionPoint** point) override;

    COPCShutdownConnectionPoint& ShutdownPoint() { return shutdown_; }
    CHDACallbackConnectionPoint& DataCallbackPoint() { return callback_; }

private:
    CHDAServer& server_;
    COPCShutdownConnectionPoint shutdown_;
    CHDACallbackConnectionPoint callback_;
};

}  // namespace hda
