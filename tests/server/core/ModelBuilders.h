#pragma once
// Devices and subdevices hung on a test node, named and set up as the
// run-time builder does.
#include <string>

#include "core/Device.h"
#include "core/SubDevice.h"

namespace qrv::test {

TDevice& AddTestDevice(TDeviceContext& devices, TCommNode& node, const std::string& name,
                       bool plugin = true);
// The parent may be a subdevice: the new one then nests below it.
TSubDevice& AddTestSubDevice(TDeviceContext& devices, TCommNode& node, TDevice& parent,
                             const std::string& name);

}  // namespace qrv::test
