#include "editors/core/ConvertScriptRunner.h"

#include <optional>

#include "config/ScriptTextCodec.h"
#include "editors/core/StoredScriptText.h"
#include "scripting/InstructionBudget.h"
#include "scripting/LuaScriptState.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ProtectedCall.h"

namespace qrv::editors {

namespace {

// The string ConvertContent returns with a false error flag, if it does.
std::optional<std::string> CallConvertContent(lua_State* L, const std::string& content) {
    std::optional<std::string> converted;
    auto call = [&](lua_State* state) {
        lua_getglobal(state, "ConvertContent");
        if (!lua_isfunction(state, -1)) return;
        lua_pushlstring(state, content.data(), content.size());
        lua_call(state, 1, 2);
        if (lua_type(state, -2) != LUA_TBOOLEAN || lua_toboolean(state, -2)) return;
        if (lua_type(state, -1) != LUA_TSTRING) return;
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        converted.emplace(text, length);
    };
    if (RunProtected(L, call) != 0) return std::nullopt;
    return converted;
}

}  // namespace

int RunConvertScript(TScriptContext& context, std::string_view script, std::string& content) {
    lua_State* L = CreateLuaState(context);
    if (!L) return 1;
    TLuaScriptState state(L);
    TScriptBudget budget(L, kConvertInstructionBudget, kConvertTimeBudget);
    if (!state.LoadChunk(config::DecodeScriptText(EncodedPartOf(script))).Ok()) return 1;
    if (!state.RunChunk().Ok()) return 1;
    std::optional<std::string> converted = CallConvertContent(L, content);
    if (!converted) return 1;
    content = std::move(*converted);
    return 0;
}

}  // namespace qrv::editors
