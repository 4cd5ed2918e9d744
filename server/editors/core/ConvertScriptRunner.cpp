#include "editors/core/ConvertScriptRunner.h"

#include <optional>

#include "config/ScriptTextCodec.h"
#include "editors/core/StoredScriptText.h"
#include "scripting/InstructionBudget.h"
#include "scripting/LuaScriptState.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ProtectedCall.h"
#include "scripting/ScriptContext.h"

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

std::optional<std::string> ConvertInState(TLuaScriptState& state, std::string_view script,
                                          const std::string& content) {
    if (!state.LoadChunk(config::DecodeScriptText(EncodedPartOf(script))).Ok()) return std::nullopt;
    if (!state.RunChunk().Ok()) return std::nullopt;
    return CallConvertContent(state.State(), content);
}

// The worker runs with the program's folders. A conversion has no tags and
// its messages go nowhere, so no number setting of the program goes along.
void SetConvertWorkerCommand(TScriptContext& context, TConvertWorker& worker) {
    if (worker.HasCommand()) return;
    if (&worker != &context.ConvertWorker && context.ConvertWorker.HasCommand()) {
        worker.SetCommand(context.ConvertWorker.Command());
        return;
    }
    const std::string program = context.ProgramFolder() + "/" + kConvertWorkerName;
    worker.SetCommand({program, context.DataFolder(), context.ProgramFolder()});
}

}  // namespace

TConversion ConvertInThisProcess(TScriptContext& context, std::string_view script, std::string& content,
                                 std::chrono::milliseconds time) {
    lua_State* L = CreateLuaState(context);
    if (!L) return {};
    std::optional<std::string> converted;
    bool spent = false;
    {
        // The state closes after the budget has let go of it.
        TLuaScriptState state(L);
        TScriptBudget budget(L, kConvertInstructionBudget, time);
        converted = ConvertInState(state, script, content);
        spent = budget.Spent();
    }
    return ConversionOutcome(std::move(converted), spent, content);
}

TWorkerFields AnswerConversionRequest(TScriptContext& context, const TWorkerFields& request,
                                      std::chrono::milliseconds timeLeft) {
    if (request.size() != 2) return ConversionAnswer({}, {});
    std::string content = request[1];
    return ConversionAnswer(ConvertInThisProcess(context, request[0], content, timeLeft), content);
}

TConversion ConvertByScript(TScriptContext& context, std::string_view script, std::string& content) {
    return ConvertByScript(context, context.ConvertWorker, script, content);
}

TConversion ConvertByScript(TScriptContext& context, TConvertWorker& worker, std::string_view script,
                            std::string& content) {
    SetConvertWorkerCommand(context, worker);
    const TWorkerFields request{std::string(script), content};
    return ConvertInWorker(worker, request, content, nullptr);
}

}  // namespace qrv::editors
