#include "scripting/NodeScriptEngine.h"

#include "core/CommNode.h"
#include "scripting/LuaScriptState.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ScriptBinding.h"

namespace qrv {

namespace {

class TLuaNodeScriptState : public INodeScriptState {
public:
    explicit TLuaNodeScriptState(lua_State* L) : state_(L) {}

    void BindNode(TCommNode& node) override {
        lua_State* L = state_.State();
        SetScriptNode(L, &node);
        SetScriptDevice(L, nullptr);
        SetScriptSubDevice(L, nullptr);
        SetScriptTag(L, nullptr);
        SetScriptStep(L, &node.ScriptPhase);
    }
    TScriptResult LoadChunk(const std::string& source, const std::string& chunkName) override {
        return state_.LoadChunk(source, chunkName);
    }
    // Every call is protected; guarded or not only differs in how the node
    // reports the outcome.
    TScriptResult RunChunk(bool) override { return state_.RunChunk(); }
    void CollectGarbage() override { state_.CollectGarbage(); }
    bool HasFunction(const std::string& name) override { return state_.HasFunction(name); }
    TScriptResult CallFunction(const std::string& name) override { return state_.CallFunction(name); }
    void ClearStack() override { state_.ClearStack(); }
    lua_State* Lua() const { return state_.State(); }

private:
    TLuaScriptState state_;
};

}  // namespace

lua_State* NodeLuaState(const TCommNode& node) {
    const auto* state = dynamic_cast<const TLuaNodeScriptState*>(node.LuaState.get());
    return state ? state->Lua() : nullptr;
}

std::unique_ptr<INodeScriptState> TLuaScriptEngine::CreateNodeState(TCommNode& node,
                                                                    win::TCriticalSection& lock) {
    lua_State* L = CreateLuaState(context_);
    if (!L) return nullptr;
    auto state = std::make_unique<TLuaNodeScriptState>(L);
    state->BindNode(node);
    SetScriptCritSection(L, &lock);
    return state;
}

}  // namespace qrv
