/*
 * Runs a device's event handlers in a Lua state that is made on first need and bound again before
 * each run. RunScriptEvent filters out events that cannot run, records which event is current,
 * then loads and calls the script under its lock.
 */
#include "scripting/DeviceScript.h"

#include "core/BaseDevice.h"
#include "scripting/ScriptBinding.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

constexpr TScriptLoadTexts kLoad = {"Script initialization", "LUA at panic (Script initialization)"};

// Indexed by event code, so the order must match DeviceScriptEvent: 0 is OnInit, 3 is OnClose.
// IsDeviceEvent guards the index.
constexpr TScriptEventTexts kEvents[] = {
    {"OnInit", "OnInit", "LUA at panic (OnInit)", "Function OnInit not found:", true, "OnInit"},
    {"OnBeforeReading", "OnBeforeReading", "LUA at panic (OnBeforeReading)",
     "Function OnBeforeReading not found:", true, "OnBeforeReading"},
    {"OnAfterReading", "OnAfterReading", "LUA at panic (OnAfterReading)", "Function OnAfterReading not found:",
     true, "OnAfterReading"},
    {"OnClose", "OnClose", "LUA at panic (OnClose)", "Function OnClose not found:", true, "OnClose"},
};

bool IsDeviceEvent(int event) { return event >= DeviceScriptEvent::OnInit && event <= DeviceScriptEvent::OnClose; }

}  // namespace

bool TDeviceScript::CreateScriptState() {
    if (!Script.CreateState(context_)) return false;
    Bind();
    return true;
}

// Repeated before each run, so a changed name, node or parent takes effect at the next event.
void TDeviceScript::Bind() {
    lua_State* L = Script.Lua();
    const bool subdevice = device_.ParentDevice != nullptr;
    Script.ChunkName = win::Utf16ToUtf8(device_.FullName);
    SetScriptNode(L, device_.Node);
    SetScriptDevice(L, device_.TopDevice());
    SetScriptSubDevice(L, subdevice ? &device_ : nullptr);
    SetScriptTag(L, nullptr);
}

void TDeviceScript::SetEventFlags(int event) {
    InOnInit = event == DeviceScriptEvent::OnInit;
    InOnBeforeReading = event == DeviceScriptEvent::OnBeforeReading;
    InOnAfterReading = event == DeviceScriptEvent::OnAfterReading;
    InOnClose = event == DeviceScriptEvent::OnClose;
}

std::string TDeviceScript::RunScriptEvent(int event) {
    if (!device_.EnableScript) return {};
    if (!Script.HasState() && !CreateScriptState()) return {};
    // Set before the remaining checks, so the IsIn functions report this event even when the text
    // is empty or the script has failed.
    SetEventFlags(event);
    if (device_.ScriptText.empty() || Script.Failed || !IsDeviceEvent(event)) return {};
    try {
        win::CriticalSectionLock lock(Script.Lock);
        Bind();
        bool called = false;
        return Script.LoadAndCall(device_.ScriptText, kLoad, kEvents[event], win::Utf16ToUtf8(device_.Name),
                                  called);
    } catch (...) {
        return {};
    }
}

}  // namespace qrv
