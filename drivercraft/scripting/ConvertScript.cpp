#include "scripting/ConvertScript.h"

#include <optional>

#include "model/Dkutils.h"
#include "scripting/InstructionBudget.h"
#include "scripting/ProtectedCall.h"
#include "scripting/ScriptStates.h"

namespace qrv::drivercraft {

namespace {

// Every step runs protected: an error never reaches the panic handler,
// which cannot unwind.
std::optional<std::string> Convert(lua_State* L, const std::string& script, const std::string& content) {
    std::optional<std::string> converted;
    auto run = [&](lua_State* state) {
        if (luaL_loadbufferx(state, script.data(), script.size(), script.c_str(), "t") != 0) return;
        if (lua_pcall(state, 0, 0, 0) != 0) return;
        lua_getglobal(state, "ConvertContent");
        if (!lua_isfunction(state, -1)) return;
        lua_pushlstring(state, content.data(), content.size());
        if (lua_pcall(state, 1, 2, 0) != 0) return;
        if (lua_type(state, -2) != LUA_TBOOLEAN || lua_toboolean(state, -2)) return;
        if (lua_type(state, -1) != LUA_TSTRING) return;
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        converted.emplace(text, length);
    };
    if (RunProtected(L, run) != 0) return std::nullopt;
    return converted;
}

}  // namespace

int RunConvertScript(TToolScriptHost& host, std::string_view encodedScript, std::string& content) {
    lua_State* L = CreateScriptState(host);
    if (!L) return 1;
    const std::string script = DecodeText64(encodedScript);
    std::optional<std::string> converted;
    {
        TScriptBudget budget(L, kConvertInstructionBudget, kConvertTimeBudget);
        if (script != "0") converted = Convert(L, script, content);
    }
    CloseScriptState(L);
    if (!converted) return 1;
    content = std::move(*converted);
    return 0;
}

}  // namespace qrv::drivercraft
