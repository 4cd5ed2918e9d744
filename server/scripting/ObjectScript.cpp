#include "scripting/ObjectScript.h"

#include "scripting/LuaStateFactory.h"
#include "scripting/ScriptBinding.h"

namespace qrv {

bool TObjectScript::CreateState(TScriptContext& context) {
    lua_State* L = CreateLuaState(context);
    if (!L) return false;
    State = std::make_unique<TLuaScriptState>(L);
    SetScriptCritSection(L, &Lock);
    SetScriptStep(L, &Step);
    return true;
}

void TObjectScript::FreeState() { State.reset(); }

bool TObjectScript::Load(const std::string& source, const TScriptLoadTexts& load, std::string& error) {
    TScriptResult result = State->LoadChunk(source, ChunkName);
    if (!result.Ok()) {
        Failed = true;
        error = result.Message;
        return false;
    }
    Loaded = true;
    Step = load.Step;
    result = State->RunChunk();
    if (result.Ok()) return true;
    Failed = true;
    error = result.Outcome == TScriptOutcome::Panic ? load.Panic : result.Message;
    return false;
}

std::string TObjectScript::LoadAndCall(const std::string& source, const TScriptLoadTexts& load,
                                       const TScriptEventTexts& event, const std::string& name, bool& called) {
    called = false;
    std::string error;
    if (!Loaded && !Load(source, load, error)) {
        State->ClearStack();
        return error;
    }
    State->CollectGarbage();
    if (!State->HasFunction(event.Function)) {
        Failed = true;
        State->ClearStack();
        return std::string(event.NotFound) + (event.AppendName ? name : std::string());
    }
    if (event.Step) Step = event.Step;
    const TScriptResult result = State->CallFunction(event.Function, event.Label);
    State->ClearStack();
    if (result.Ok()) {
        called = true;
        return {};
    }
    Failed = true;
    return result.Outcome == TScriptOutcome::Panic ? event.Panic : result.Message;
}

}  // namespace qrv
