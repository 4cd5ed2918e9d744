#pragma once
// The pass steps that every node driver (serial, program, network) runs the
// same way beside those of NodeDeviceStartup.h: the node's devices, a
// device script event with its error message, loading a device's plug-in
// alone, re-initialising a plug-in before a due read, and the write pass.
// All run on the node thread.
#include <functional>
#include <vector>

#include "core/Commands.h"
#include "core/CoreTypes.h"

namespace qrv::drivers {

// The node's devices as run-time devices, in list order.
std::vector<TBaseDevice*> NodeDevices(TCommNode& node);
// A device served by a protocol plug-in (script devices included).
bool IsPluginDevice(const TBaseDevice& device);

// Runs the device script's event; an error text is logged as a device
// "script" message.
void RunDeviceScript(TCommands& thread, TBaseDevice& device, int event);

// Links the device to the thread; for a plug-in device also its
// subdevices (two levels), bound to the device's record with their
// SubDeviceID, and loads the device's plug-in, keeping its module.
void BindDevice(TCommands& thread, TBaseDevice& device);
// Before a due read: a plug-in not initialised is initialised again and
// the device's scripts with it.
void ReinitDeviceIfNeeded(TCommands& thread, TBaseDevice& device);
// Takes the queued writes under the write-request lock, applies them and
// writes every marked device; `beforeDevice` runs before each device (the
// serial driver makes it the current device). -1 when the thread is
// terminating after a device, else 1.
int RunWritePass(TCommands& thread, const std::function<void(TBaseDevice&)>& beforeDevice = {});

}  // namespace qrv::drivers
