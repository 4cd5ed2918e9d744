#include "scripting/ObjectScriptEngine.h"

namespace qrv {

TDeviceScript& TLuaObjectScriptEvents::ScriptOf(TBaseDevice& device) {
    std::lock_guard lock(lock_);
    std::unique_ptr<TDeviceScript>& script = devices_[&device];
    if (!script) script = std::make_unique<TDeviceScript>(context_, device);
    return *script;
}

TTagScripts& TLuaObjectScriptEvents::ScriptsOf(TTeg& tag) {
    std::lock_guard lock(lock_);
    std::unique_ptr<TTagScripts>& scripts = tags_[&tag];
    if (!scripts) scripts = std::make_unique<TTagScripts>(context_, tag);
    return *scripts;
}

TObjectScript* TLuaObjectScriptEvents::FindDeviceScript(const TBaseDevice& device) {
    std::lock_guard lock(lock_);
    const auto found = devices_.find(&device);
    return found != devices_.end() && found->second ? &found->second->Script : nullptr;
}

std::string TLuaObjectScriptEvents::RunScriptEvent(TBaseDevice& device, int event) {
    return ScriptOf(device).RunScriptEvent(event);
}

std::string TLuaObjectScriptEvents::RunReadScript(TTeg& tag, int event) {
    return ScriptsOf(tag).RunReadScript(event);
}

std::string TLuaObjectScriptEvents::RunWriteScript(TTeg& tag, int event) {
    return ScriptsOf(tag).RunWriteScript(event);
}

}  // namespace qrv
