#include "core/NodeReadPath.h"

#include "core/BaseDevice.h"
#include "core/Commands.h"

namespace qrv {

namespace {

// A subdevice not yet linked to its thread is served by its device's.
TCommands* ThreadOf(TBaseDevice& device) {
    TCommands* thread = device.Thread.load();
    return thread ? thread : device.TopDevice()->Thread.load();
}

}  // namespace

int TNodeReadPath::HandleReadFromDevice(TBaseDevice& device, OpcQX_tag_t** tags, int count) {
    TCommands* thread = ThreadOf(device);
    if (!thread) return -1;
    win::CriticalSectionLock pass(device.TopDevice()->PassLock);
    return thread->HandleReadFromDevice(device, tags, count);
}

void TNodeReadPath::InitDeviceScripts(TBaseDevice& device) {
    if (TCommands* thread = ThreadOf(device)) thread->InitDeviceScripts(device);
}

}  // namespace qrv
