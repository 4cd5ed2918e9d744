#pragma once
// TNodeReadPath: the device context's read path, carried out by the node
// thread object that serves the device. A copy pass that a plug-in starts
// (its data-sync callback) may come from a thread of its own; it runs under
// the top-level device's pass lock, so it never meets the node thread's read
// or write pass of that device. The run-time builder sets one in the run's
// device context.
#include "core/DeviceContext.h"

namespace qrv {

class TNodeReadPath : public IDeviceReadPath {
public:
    // -1 as well when the device has no node thread yet.
    int HandleReadFromDevice(TBaseDevice& device, OpcQX_tag_t** tags, int count) override;
    // Runs on the calling thread, which is the node thread.
    void InitDeviceScripts(TBaseDevice& device) override;
};

}  // namespace qrv
