/*
 * Loads the translated script messages when the context is made, and derives the module search
 * patterns from the data folder.
 */
#include "scripting/ScriptContext.h"

#include <clocale>
#include <cstdlib>

namespace qrv {

TScriptContext::TScriptContext(TCoreContext& core) : Core(core) {
    Messages.LoadMessageTexts(core.Texts);
}

std::string TScriptContext::LuaPathPattern() const { return DataFolder() + "/MODULES/?.lua"; }

std::string TScriptContext::LuaCPathPattern() const { return DataFolder() + "/CMODULES/?.so"; }

// The final 1 makes setenv replace values that the process inherited from its environment.
void TScriptContext::SetModuleSearchEnvironment() const {
    setenv("LUA_PATH", LuaPathPattern().c_str(), 1);
    setenv("LUA_CPATH", LuaCPathPattern().c_str(), 1);
}

void SetScriptLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace qrv
