#pragma once
// What a node driver does to a device it cannot reach: every tag that was
// read before goes to quality 0 with the current time, the plug-in's
// "UnscheduledRequest" and "Available" values are taken into their tags,
// "Failure" becomes 1, and the tags are distributed. Shared by the node
// drivers; runs on the device's node thread.
namespace qrv {
class TBaseDevice;
}

namespace qrv::drivers {

void SetNoConnection(TBaseDevice& device);
// The device, its subdevices and theirs.
void SetNoConnectionTree(TBaseDevice& device);

}  // namespace qrv::drivers
