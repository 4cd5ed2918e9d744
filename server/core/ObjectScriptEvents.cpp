#include "core/ObjectScriptEvents.h"

#include "core/BaseDevice.h"
#include "core/ScriptFailure.h"
#include "core/Teg.h"

namespace qrv {

namespace {

IObjectScriptEvents* RunnersOf(const TTeg& tag) {
    return tag.Device ? tag.Device->Devices.ScriptEvents : nullptr;
}

std::string HistoryStepOnly(TTeg& tag, int event) {
    if (event == kTagScriptValueEvent) tag.StoreHistory();
    return {};
}

}  // namespace

std::string RunDeviceScriptEvent(TBaseDevice& device, int event) {
    IObjectScriptEvents* runners = device.Devices.ScriptEvents;
    if (!runners) return {};
    std::string error = runners->RunScriptEvent(device, event);
    // Every failure text marks the script failed for the rest of the run.
    if (!error.empty()) ShowFailedDeviceScript(device, error);
    return error;
}

std::string RunTagReadScript(TTeg& tag, int event) {
    IObjectScriptEvents* runners = RunnersOf(tag);
    return runners ? runners->RunReadScript(tag, event) : HistoryStepOnly(tag, event);
}

std::string RunTagWriteScript(TTeg& tag, int event) {
    IObjectScriptEvents* runners = RunnersOf(tag);
    return runners ? runners->RunWriteScript(tag, event) : HistoryStepOnly(tag, event);
}

}  // namespace qrv
