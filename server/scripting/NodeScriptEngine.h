#pragma once
// The script engine that TCommNode runs its own script with: a state from
// CreateLuaState bound to the node and its script lock.
#include <lua.hpp>

#include <memory>

#include "core/NodeScript.h"

namespace qrv {

class TScriptContext;

class TLuaScriptEngine : public IScriptEngine {
public:
    explicit TLuaScriptEngine(TScriptContext& context) : context_(context) {}

    std::unique_ptr<INodeScriptState> CreateNodeState(TCommNode& node, win::TCriticalSection& lock) override;

private:
    TScriptContext& context_;
};

// The Lua state of a node's script made by TLuaScriptEngine; null when the
// node has none.
lua_State* NodeLuaState(const TCommNode& node);

}  // namespace qrv
