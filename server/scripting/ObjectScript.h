#pragma once
// One script of a device or tag: its state (made on first use), the lock
// bound to it, the step in progress, and whether it is loaded or failed.
// The event runners of devices and tags share its load-and-call step.
#include <memory>
#include <string>

#include "scripting/LuaScriptState.h"
#include "win/Sync.h"

namespace qrv {

class TScriptContext;

// The texts of one event of one kind of script.
struct TScriptEventTexts {
    const char* Function;  // global function name
    const char* Step;      // step name while it runs; null keeps the previous one
    const char* Panic;     // reported for a panic of the state
    const char* NotFound;  // reported when the function is missing
    bool AppendName;       // the owner's name follows NotFound
    const char* Label;     // names the event in the script's messages
};

// The texts of the first load of a kind of script.
struct TScriptLoadTexts {
    const char* Step;
    const char* Panic;
};

class TObjectScript {
public:
    ~TObjectScript() { FreeState(); }

    bool HasState() const { return State != nullptr; }
    // Makes the state and binds it to the lock and the step; false when the
    // engine cannot make one.
    bool CreateState(TScriptContext& context);
    void FreeState();
    lua_State* Lua() const { return State ? State->State() : nullptr; }

    // With the lock held: loads the script when it is not loaded yet, runs a
    // full garbage collection and calls the event's function. Returns the
    // failure text (empty on success) and marks the script failed on any
    // failure; `called` tells whether the function ran without failing.
    std::string LoadAndCall(const std::string& source, const TScriptLoadTexts& load,
                            const TScriptEventTexts& event, const std::string& name, bool& called);

    std::unique_ptr<TLuaScriptState> State;
    // The element whose script it is, as its messages name it.
    std::string ChunkName;
    win::TCriticalSection Lock;
    std::string Step;
    bool Loaded = false;
    bool Failed = false;

private:
    bool Load(const std::string& source, const TScriptLoadTexts& load, std::string& error);
};

}  // namespace qrv
