#pragma once
// What a node thread needs of a device of its node. The run-time device
// class implements it; the node owns its devices through this interface.
#include <vector>

#include "core/CoreTypes.h"

namespace qrv {

class INodeDevice {
public:
    virtual ~INodeDevice() = default;

    virtual TCommNode* GetNode() const = 0;
    // The device is switched on (its `Enabled`).
    virtual bool IsEnabled() const = 0;
    // Its plug-in has been initialised for the current run (`PluginRunning`).
    virtual bool IsPluginRunning() const = 0;
    virtual void SetPluginRunning(bool running) = 0;

    // Gives the plug-in the device's tag records; run once when the node
    // thread starts.
    virtual void RegisterTags() = 0;
    // RegisterTags of every child device, depth first.
    virtual void RegisterChildDeviceTags() = 0;
    // Closes the device's plug-in (its own library load and record) through
    // the plug-in host.
    virtual void CloseDevicePlugin() = 0;
    // Marks the tags of the device and of its subdevices never read and
    // publishes them.
    virtual void MarkAllTagsUnread() = 0;
    // For a node switched off: sets the quality of every tag record of the
    // device and of its enabled subdevices (one level) to never read
    // (0xFFFE) and appends the records; the node thread publishes the list
    // of all its devices at once.
    virtual void CollectTagsForNodeOff(std::vector<_ZaprosFT*>& records) = 0;
};

}  // namespace qrv
