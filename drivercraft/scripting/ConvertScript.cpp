/*
 * Runs a user's Lua function ConvertContent over a piece of content, normally in a worker process.
 * ConvertByScript packs script, content and current CSV row into a flat list of strings and sends
 * it off. AnswerConversionRequest unpacks such a list, restores the row on its own host and calls
 * ConvertInThisProcess, which creates a Lua state for that one conversion. The packing and
 * unpacking must agree on the order of the fields.
 */
#include "scripting/ConvertScript.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "model/Dkutils.h"
#include "scripting/InstructionBudget.h"
#include "scripting/ProtectedCall.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptStates.h"
#include "scripting/ToolScriptHost.h"

namespace qrv::drivercraft {

namespace {

// Every step runs protected: an error never reaches the panic handler,
// which cannot unwind.
std::optional<std::string> Convert(lua_State* L, const std::string& script, const std::string& content) {
    std::optional<std::string> converted;
    auto run = [&](lua_State* state) {
        // Mode "t" admits source text only and refuses precompiled chunks.
        if (luaL_loadbufferx(state, script.data(), script.size(), script.c_str(), "t") != 0) return;
        // The chunk has to run once before the lookup, because running it is what defines the
        // global ConvertContent.
        if (lua_pcall(state, 0, 0, 0) != 0) return;
        lua_getglobal(state, "ConvertContent");
        if (!lua_isfunction(state, -1)) return;
        lua_pushlstring(state, content.data(), content.size());
        if (lua_pcall(state, 1, 2, 0) != 0) return;
        // Only a first result of exactly false together with a string counts as converted: `return
        // false, "abc"` gives "abc". True, nil or a number as the first result leaves `converted`
        // empty.
        if (lua_type(state, -2) != LUA_TBOOLEAN || lua_toboolean(state, -2)) return;
        if (lua_type(state, -1) != LUA_TSTRING) return;
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        // The length is passed along so zero bytes survive, and the text is copied because Lua
        // owns the original.
        converted.emplace(text, length);
    };
    if (RunProtected(L, run) != 0) return std::nullopt;
    return converted;
}

// Script, content, the header's count, the header's names, the row's fields.
TWorkerFields ConversionRequest(const TToolScriptHost& host, std::string_view encodedScript,
                                const std::string& content) {
    TWorkerFields request{std::string(encodedScript), content};
    const TCsvRow* row = host.CurrentRow;
    const std::vector<std::string> none;
    const std::vector<std::string>& header = row && row->Header ? *row->Header : none;
    const std::vector<std::string>& fields = row && row->Fields ? *row->Fields : none;
    // The count marks where names end and fields begin, as the two may differ in length. Names A,
    // B with fields 1, 2, 3 give "2", A, B, 1, 2, 3 after the content.
    request.push_back(std::to_string(header.size()));
    request.insert(request.end(), header.begin(), header.end());
    request.insert(request.end(), fields.begin(), fields.end());
    return request;
}

}  // namespace

TConversion ConvertInThisProcess(TToolScriptHost& host, std::string_view encodedScript, std::string& content,
                                 std::chrono::milliseconds time) {
    lua_State* L = CreateScriptState(host);
    if (!L) return {};
    const std::string script = DecodeText64(encodedScript);
    std::optional<std::string> converted;
    bool spent = false;
    {
        TScriptBudget budget(L, kConvertInstructionBudget, time);
        if (script != "0") converted = Convert(L, script, content);
        spent = budget.Spent();
    }
    CloseScriptState(L);
    return ConversionOutcome(std::move(converted), spent, content);
}

TWorkerFields AnswerConversionRequest(TToolScriptHost& host, const TWorkerFields& request,
                                      std::chrono::milliseconds timeLeft) {
    if (request.size() < 3) return ConversionAnswer({}, {});
    const size_t headerCount = std::strtoul(request[2].c_str(), nullptr, 10);
    // Subtracting is safe from wrapping after the size check above, and it keeps the iterators
    // below within the request. Six entries with a count of 2 leave one field; a count of 4 is
    // rejected.
    if (headerCount > request.size() - 3) return ConversionAnswer({}, {});
    const auto headerStart = request.begin() + 3;
    const std::vector<std::string> header(headerStart, headerStart + std::ptrdiff_t(headerCount));
    const std::vector<std::string> fields(headerStart + std::ptrdiff_t(headerCount), request.end());
    // The row only points to the two vectors, so they must live until the conversion is done.
    const TCsvRow row{&header, &fields};
    const TCurrentRow current(host, row);
    // The request is constant, while the conversion takes its content by a reference it may write
    // to.
    std::string content = request[1];
    return ConversionAnswer(ConvertInThisProcess(host, request[0], content, timeLeft), content);
}

TConversion ConvertByScript(TToolScriptHost& host, std::string_view encodedScript, std::string& content) {
    const ProgramServices& services = host.Services();
    return ConvertInWorker(host.Scripts().ConvertWorker, ConversionRequest(host, encodedScript, content), content,
                           [&services](const std::string& text) { services.ShowProgramMessage(text); });
}

}  // namespace qrv::drivercraft
