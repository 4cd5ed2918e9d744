#include "drivers/PROGRAMDEVICE.h"

#include <string>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/NodeScript.h"
#include "core/NodeStepTrace.h"
#include "drivers/NodeDeviceStartup.h"
#include "drivers/NodeDeviceSteps.h"
#include "win/TextCodec.h"

namespace qrv::drivers {

PROGRAMDEVICE::PROGRAMDEVICE(TCoreContext& context, int number, TCommNode* node)
    : TCommands(context, number, node) {}

PROGRAMDEVICE::~PROGRAMDEVICE() {
    Terminate();
    WaitForEnd();
}

int PROGRAMDEVICE::SetDataToController() { return RunWritePass(*this); }

int PROGRAMDEVICE::GetDataFromController() {
    RunNodeScriptEvent(*this, ScriptEvent::OnBeforeReading);
    for (TBaseDevice* device : NodeDevices(*Node)) {
        if (!device->Enabled) continue;
        if (HasWrites) SetDataToController();
        if (device->IsTimeToScan()) {
            ReinitDeviceIfNeeded(*this, *device);
            const std::string name = win::Utf16ToUtf8(device->FullName);
            TraceStep(*this, {"\tHandleDevice ", name});
            HandleDevice(*device);
            TraceStep(*this, {"\tHandleDevice end ", name});
            if (HasWrites) SetDataToController();
        }
        if (IsTerminated()) return -1;
    }
    RunNodeScriptEvent(*this, ScriptEvent::OnAfterReading);
    return 1;
}

void PROGRAMDEVICE::HandleDevice(TBaseDevice& device) {
    device.FailedTransactions = 0;
    device.ReconnectDelay = 0;
    device.SetThread(this);
    if (IsPluginDevice(device)) {
        const std::string name = win::Utf16ToUtf8(device.FullName);
        TraceStep(*this, {"\t\tHandlePluginDevice ", name});
        HandlePluginDevice(device);
        TraceStep(*this, {"\t\tHandlePluginDevice end ", name});
        return;
    }
    if (device.EnableScript) RunDeviceScript(*this, device, ScriptEvent::OnBeforeReading);
}

void PROGRAMDEVICE::OpenNode() {
    if (StartNodeDevices(*this) || !Node->FirstStart) return;
    // A disabled node loads its plug-ins all the same (their init entry
    // is not called then), but runs no script.
    Node->FirstStart = false;
    for (TBaseDevice* device : NodeDevices(*Node)) BindDevice(*this, *device);
}

void PROGRAMDEVICE::CloseNode() { CloseNodeDevices(*this); }

}  // namespace qrv::drivers
