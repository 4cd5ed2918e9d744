/*
 * Finds the C++ data of a script state and reads or changes the run-time objects bound to it.
 * Everything goes through StateData, and the setters store bare pointers without taking a lock or
 * ownership.
 */
#include "scripting/ScriptBinding.h"

namespace qrv {

// The allocator's user value is shared by a state and its coroutines, so either finds the same
// block. The cast is unchecked: the value must be a TLuaStateData.
TLuaStateData& StateData(lua_State* L) {
    void* data = nullptr;
    lua_getallocf(L, &data);
    return *static_cast<TLuaStateData*>(data);
}

TScriptContext& ScriptContextOf(lua_State* L) { return StateData(L).Context; }

void SetScriptNode(lua_State* L, TCommNode* node) { StateData(L).Binding.Node = node; }
void SetScriptDevice(lua_State* L, TBaseDevice* device) { StateData(L).Binding.Device = device; }
void SetScriptSubDevice(lua_State* L, TBaseDevice* subdevice) {
    StateData(L).Binding.SubDevice = subdevice;
}
void SetScriptTag(lua_State* L, TTeg* tag) { StateData(L).Binding.Tag = tag; }
void SetScriptCritSection(lua_State* L, win::TCriticalSection* section) {
    StateData(L).Binding.CritSection = section;
}

// Keeps the address, not the text, so the string must outlive its use by ReportPanic or be
// replaced by null.
void SetScriptStep(lua_State* L, const std::string* step) { StateData(L).Binding.Step = step; }

TCommNode* GetScriptNode(lua_State* L) { return StateData(L).Binding.Node; }
TBaseDevice* GetScriptDevice(lua_State* L) { return StateData(L).Binding.Device; }
TBaseDevice* GetScriptSubDevice(lua_State* L) { return StateData(L).Binding.SubDevice; }
TTeg* GetScriptTag(lua_State* L) { return StateData(L).Binding.Tag; }
win::TCriticalSection* GetScriptCritSection(lua_State* L) { return StateData(L).Binding.CritSection; }

}  // namespace qrv
