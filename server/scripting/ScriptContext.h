#pragma once
// TScriptContext: what every script state of the process shares: the run-time
// core's context (folders fixed at program start, the message router of the
// panic handler) and the message catalogue of the script functions. The
// program makes one after the core context; tests make a fresh one.
#include <atomic>
#include <cstddef>
#include <string>

#include "core/CoreContext.h"
#include "scripting/ConvertWorker.h"
#include "scripting/ScriptMessages.h"
#include "scripting/StateLockChain.h"

namespace qrv {

class TScriptContext {
public:
    // Translates the message catalogue through the core's text catalogue.
    explicit TScriptContext(TCoreContext& core);
    TScriptContext(const TScriptContext&) = delete;
    TScriptContext& operator=(const TScriptContext&) = delete;

    TCoreContext& Core;
    TScriptMessages Messages;
    // The script state locks taken by cross-object calls and their waits.
    TStateLockTable StateLocks;
    // The bytes of small blocks that making a state takes, the most any
    // state made so far took; later states take that much at once.
    std::atomic<size_t> FreshStateBytes{0};
    // The worker process conversion scripts run in; its command is set by
    // the runner of the conversions (tests set their own).
    TConvertWorker ConvertWorker;

    // The data folder and the program folder as fixed at program start.
    const std::string& DataFolder() const { return Core.Shell.DataFolder; }
    const std::string& ProgramFolder() const { return Core.Shell.ProgramFolder; }
    // The module search patterns: <data>/MODULES/?.lua and
    // <data>/CMODULES/?.so; program start puts the same into LUA_PATH and
    // LUA_CPATH (SetModuleSearchEnvironment).
    std::string LuaPathPattern() const;
    std::string LuaCPathPattern() const;
    void SetModuleSearchEnvironment() const;
};

// Sets the C run-time locale of the process to "C" for all categories, so
// that number texts of scripts never depend on it. Program start calls it
// once, after any toolkit object that takes the locale from the environment.
void SetScriptLocale();

}  // namespace qrv
