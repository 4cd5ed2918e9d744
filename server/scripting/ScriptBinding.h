#pragma once
// The binding of a script state to the run-time objects its script serves.
// It lives on the C++ side, in the block the state's allocator carries, so
// no script can change what the library functions act on.
#include <lua.hpp>

#include <string>

#include "core/CoreTypes.h"
#include "scripting/StateAllocator.h"
#include "win/Sync.h"

namespace qrv {

class TScriptContext;

struct TScriptBinding {
    TCommNode* Node = nullptr;
    // In the script of a subdevice and of a subdevice's tags: the parent
    // device.
    TBaseDevice* Device = nullptr;
    TBaseDevice* SubDevice = nullptr;
    TTeg* Tag = nullptr;
    // Serialises every call into the state.
    win::TCriticalSection* CritSection = nullptr;
    // The step of the owner's script in progress, for panic messages.
    const std::string* Step = nullptr;
};

// What a state made by CreateLuaState carries besides the engine's own data:
// the user value of its allocation function.
struct TLuaStateData {
    // firstChunk: what the allocator takes at once for small blocks.
    TLuaStateData(TScriptContext& context, size_t firstChunk) : Context(context), Allocator(firstChunk) {}
    TScriptContext& Context;
    TScriptBinding Binding;
    TStateAllocator Allocator;
    // What a maker of states other than CreateLuaState attaches to its own
    // states (the design tool's script host); never set by the server.
    void* Owner = nullptr;
};

// The block of a state made by CreateLuaState (also through one of its
// coroutines).
TLuaStateData& StateData(lua_State* L);
TScriptContext& ScriptContextOf(lua_State* L);

void SetScriptNode(lua_State* L, TCommNode* node);
void SetScriptDevice(lua_State* L, TBaseDevice* device);
void SetScriptSubDevice(lua_State* L, TBaseDevice* subdevice);
void SetScriptTag(lua_State* L, TTeg* tag);
void SetScriptCritSection(lua_State* L, win::TCriticalSection* section);
void SetScriptStep(lua_State* L, const std::string* step);

TCommNode* GetScriptNode(lua_State* L);
TBaseDevice* GetScriptDevice(lua_State* L);
TBaseDevice* GetScriptSubDevice(lua_State* L);
TTeg* GetScriptTag(lua_State* L);
win::TCriticalSection* GetScriptCritSection(lua_State* L);

}  // namespace qrv
