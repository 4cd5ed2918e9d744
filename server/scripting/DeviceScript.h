#pragma once
// The script of a device or subdevice and its event runner: OnInit,
// OnBeforeReading, OnAfterReading and OnClose. The state is made on first
// use; a failure is returned as text once and the script never runs again
// in that run. The owner keeps one per device and frees it with the device.
#include <string>

#include "scripting/ObjectScript.h"

namespace qrv {

class TBaseDevice;
class TScriptContext;

// Event codes of a device script.
namespace DeviceScriptEvent {
inline constexpr int OnInit = 0;
inline constexpr int OnBeforeReading = 1;
inline constexpr int OnAfterReading = 2;
inline constexpr int OnClose = 3;
}  // namespace DeviceScriptEvent

class TDeviceScript {
public:
    TDeviceScript(TScriptContext& context, TBaseDevice& device) : context_(context), device_(device) {}

    // The error text (UTF-8), empty when nothing failed or nothing ran.
    // Runs on the node thread of the device's node, holding the script's
    // lock for the whole call.
    std::string RunScriptEvent(int event);

    bool IsInOnInit() const { return InOnInit; }
    bool IsInOnClose() const { return InOnClose; }
    bool IsInOnBeforeReading() const { return InOnBeforeReading; }
    bool IsInOnAfterReading() const { return InOnAfterReading; }

    // Makes the state bound to the device; false when none can be made.
    bool CreateScriptState();
    void FreeScriptState() { Script.FreeState(); }

    TObjectScript Script;

private:
    void SetEventFlags(int event);
    // Node; the device (or a subdevice's parent device) and the subdevice;
    // no tag.
    void Bind();

    TScriptContext& context_;
    TBaseDevice& device_;
    // The event of the last call, kept until the next one.
    bool InOnInit = false;
    bool InOnClose = false;
    bool InOnBeforeReading = false;
    bool InOnAfterReading = false;
};

}  // namespace qrv
