#include "core/ObjectScriptEvents.h"

#include "core/BaseDevice.h"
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
    return runners ? runners->RunScriptEvent(device, event) : std::string();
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
