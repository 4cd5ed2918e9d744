#pragma once
// The runners of device and tag scripts for the node threads: one script
// object per device and per tag, made at its first event and kept, with its
// states, for the run. The run-time builder makes one per run, sets it in
// the device context and frees it with the run-time model.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/ObjectScriptEvents.h"
#include "scripting/DeviceScript.h"
#include "scripting/TagScripts.h"

namespace qrv {

class TScriptContext;

class TLuaObjectScriptEvents : public IObjectScriptEvents {
public:
    explicit TLuaObjectScriptEvents(TScriptContext& context) : context_(context) {}

    std::string RunScriptEvent(TBaseDevice& device, int event) override;
    std::string RunReadScript(TTeg& tag, int event) override;
    std::string RunWriteScript(TTeg& tag, int event) override;

    // The script of the device or subdevice once its first event made it;
    // null before.
    TObjectScript* FindDeviceScript(const TBaseDevice& device);

private:
    TDeviceScript& ScriptOf(TBaseDevice& device);
    TTagScripts& ScriptsOf(TTeg& tag);

    TScriptContext& context_;
    // Node threads of several nodes look their objects up at once; each
    // object is then used by its own node's thread.
    std::mutex lock_;
    std::unordered_map<const TBaseDevice*, std::unique_ptr<TDeviceScript>> devices_;
    std::unordered_map<const TTeg*, std::unique_ptr<TTagScripts>> tags_;
};

}  // namespace qrv
