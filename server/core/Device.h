#pragma once
// TDevice: the device object of a device element. The plug-in form (devices
// served by a protocol plug-in) owns one qrvPlugin record from SetupPlugin
// to its destructor, with the server's eleven callbacks installed in it,
// and registers its enabled tags in it as plug-in tag records.
//
// The record holds the device (for a subdevice: the parent device) as its
// device and the subdevice as its subdevice; the callbacks find the objects
// through these two fields.
#include <string>

#include "core/BaseDevice.h"
#include "core/PluginHost.h"
#include "win/Sync.h"

namespace qrv {

class TDevice : public TBaseDevice {
public:
    TDevice(TDeviceContext& devices, TCommNode* node, TDevice* parent);
    // The plug-in form; the path and lock are handed to SetupPlugin again.
    TDevice(TDeviceContext& devices, TCommNode* node, TDevice* parent, const std::string& dllPath,
            win::TCriticalSection* protocolLock);
    ~TDevice() override;

    // Makes the device's plug-in record (replacing one made before) and
    // fills it with the callbacks and the device's settings. Called by the
    // builder once the object is in its owner's list and its settings are
    // read.
    void SetupPlugin(const std::string& dllPath, win::TCriticalSection* protocolLock);
    void FreePluginData();
    // Plug-in devices only: every enabled tag gets its plug-in tag record,
    // with 0 failed writes so far and the device's RepeatCountForWrite as
    // the limit.
    void DoRegisterTags() override;

    TPluginModule PluginModule = nullptr;
    bool IsPlugin = false;
    std::string DllPath;
    std::string ProtocolName;

private:
    void InstallCallbacks();
    void CopySettings(const std::string& dllPath, win::TCriticalSection* protocolLock);
    void RegisterTag(TTeg& tag);
};

}  // namespace qrv
