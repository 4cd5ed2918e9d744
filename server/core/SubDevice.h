#pragma once
// TSubDevice: the device object of a subdevice element, below a device (or,
// one level deeper, below another subdevice). Its plug-in record is linked
// into its parent's record; its tags sit in its own record's lists and in
// the device's all-tags list, which owns them.
#include "core/Device.h"

namespace qrv {

class TSubDevice : public TDevice {
public:
    TSubDevice(TDeviceContext& devices, TCommNode* node, TDevice* parent)
        : TDevice(devices, node, parent) {}
    TSubDevice(TDeviceContext& devices, TCommNode* node, TDevice* parent,
               const std::string& dllPath, win::TCriticalSection* protocolLock)
        : TDevice(devices, node, parent, dllPath, protocolLock) {}
};

}  // namespace qrv
