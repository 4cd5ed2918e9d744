#pragma once
// The device side of the protocol plug-in host, as the core and the devices
// call it. Every call takes the device whose plug-in record and own library
// load it works on; the host reads both from the device. The host
// implements it; the calls run on the device's node thread.
#include <string>

#include "core/CoreTypes.h"
#include "win/Sync.h"

namespace qrv {

// Module handle of a loaded plug-in library.
using TPluginModule = void*;

class IPluginHost {
public:
    virtual ~IPluginHost() = default;

    // Loads the device's library, runs the protocol's global init once per
    // protocol, stores the entry points in the record and runs the
    // plug-in's init when the node and the device are enabled. Null when
    // the library cannot be loaded.
    virtual TPluginModule InitDevicePlugin(TBaseDevice& device) = 0;
    // Runs the plug-in's init again and marks the plug-in running; -1 when
    // the record has no init entry point or the call raises.
    virtual int ReinitDevicePlugin(TBaseDevice& device) = 0;
    // The read entry point's result; -3 without one, -2 when it raises.
    virtual int ReadDevicePlugin(TBaseDevice& device) = 0;
    // The write entry point's result; -3 without one, -2 when it raises.
    virtual int WriteDevicePlugin(TBaseDevice& device) = 0;
    // The close entry point's result; 0 without one, -1 when it raises.
    virtual int CloseDevicePlugin(TBaseDevice& device) = 0;

    // Path of the protocol's plug-in library; empty for a protocol that is
    // not catalogued.
    virtual std::string GetPluginDllPath(const std::string& protocolName) = 0;
    // The lock of the protocol's catalogue entry, null for a protocol that
    // is not catalogued. It lives as long as the catalogue.
    virtual win::TCriticalSection* GetPluginProtocolLock(const std::string& protocolName) = 0;
    // Run stop, after the node threads have ended: the protocol's global
    // close with its init result, at most once per global init; false when
    // nothing was closed.
    virtual bool CallPluginGlobalClose(const std::string& protocolName) = 0;
};

}  // namespace qrv
