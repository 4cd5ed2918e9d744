/*
 * Starts and ends processes on behalf of scripts and lists the functions that the script tables
 * take from here. Arguments are checked by exact type first; a failure leaves its message on the
 * stack and returns -1, which the ScriptEntry wrapper in the lists turns into a script error. The
 * table that a successful start returns is laid out so that it can be handed back unchanged to end
 * that process.
 */
#include "scripting/ProcessFunctions.h"

#include <cstdio>
#include <cstdlib>

#include "core/StartProcess.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptFunction.h"
#include "scripting/ScriptNumbers.h"

namespace qrv {

namespace {

// The server's own end asked for by a script: the exit status of a
// process ended with -9.
constexpr int OwnEndStatus = 247;

// Leaves one new array on the stack. The order of the entries matters, since
// TerminateProcessOfTable reads them back by position.
void PushHandles(lua_State* L, const TProcessHandles& handles) {
    lua_createtable(L, 3, 0);
    const uint32_t values[] = {handles.Handle, handles.ProcessId, handles.ThreadId};
    for (int i = 0; i < 3; ++i) {
        lua_pushnumber(L, values[i]);
        lua_rawseti(L, -2, i + 1);
    }
}

// The value must be a string or a number, as lua_tolstring gives null for anything else. Taking
// the length keeps embedded zero bytes.
std::string Text(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}

}  // namespace

// CreateProcess (application, command line, folder, [hide]).
int CreateProcessFunction(lua_State* L) {
    for (int position = 1; position <= 3; ++position)
        if (lua_type(L, position) != LUA_TSTRING)
            return FailWith(L, "CreatePocess : " +
                                   ScriptContextOf(L).Messages.ArgumentMust(position, TScriptMessage::String));
    // Only a number other than 0 gives 1; a boolean true counts as 0.
    const int show = lua_type(L, 4) == LUA_TNUMBER && lua_tonumber(L, 4) != 0 ? 1 : 0;
    TProcessHandles handles;
    const int code = StartProcess(Text(L, 1), Text(L, 2), Text(L, 3), show, handles);
    // Code and table are returned whatever the code is, so a failed start raises no script error.
    lua_pushinteger(L, code);
    PushHandles(L, handles);
    return 2;
}

bool TerminateProcessOfTable(lua_State* L) {
    double values[3];
    for (int i = 0; i < 3; ++i) {
        lua_rawgeti(L, 1, i + 1);
        // Tested by type because lua_tonumber would also accept the string "12" and would give 0
        // for a missing entry.
        const bool number = lua_type(L, -1) == LUA_TNUMBER;
        values[i] = lua_tonumber(L, -1);
        lua_pop(L, 1);
        if (!number) return false;
    }
    // The third entry is required but not passed on. Out-of-range numbers are clamped: -5 becomes
    // 0 and 1e12 becomes 4294967295.
    RunStartedProcesses().Terminate(TruncatedNumber<uint32_t>(values[0]), TruncatedNumber<uint32_t>(values[1]));
    return true;
}

// TerminateProcess ([process table]).
int TerminateProcessFunction(lua_State* L) {
    const TScriptMessages& messages = ScriptContextOf(L).Messages;
    if (lua_type(L, 1) == LUA_TTABLE) {
        if (TerminateProcessOfTable(L)) return 0;
        return FailWith(L, "TerminateProcess Function : " + messages.Text(TScriptMessage::TableParamsNumeric));
    }
    if (lua_isnoneornil(L, 1)) {
        // _Exit runs no destructors or exit handlers and need not flush C streams, so they are
        // flushed first.
        std::fflush(nullptr);
        std::_Exit(OwnEndStatus);
    }
    return FailWith(L, "TerminateProcesss Function : " + messages.Text(TScriptMessage::FirstArgument) +
                           " table or nil");
}

// The list is static, so the pointer stays valid; the null pair marks its end.
const luaL_Reg* ProcessFunctionsOfServer() {
    static const luaL_Reg kFunctions[] = {{"Message", ScriptEntry<MessageFunction>},
                                          {"SendSMS", ScriptEntry<SendSmsFunction>},
                                          {"CreateProcess", ScriptEntry<CreateProcessFunction>},
                                          {"TerminateProcess", ScriptEntry<TerminateProcessFunction>},
                                          {"OpenConnection", ScriptEntry<OpenConnectionFunction>},
                                          {"CloseConnection", ScriptEntry<CloseConnectionFunction>},
                                          {nullptr, nullptr}};
    return kFunctions;
}

const luaL_Reg* OwnFunctionsOfOthers() {
    static const luaL_Reg kFunctions[] = {{"Ping", ScriptEntry<PingFunction>}, {nullptr, nullptr}};
    return kFunctions;
}

const char* const* ServerFunctionsOfOthers() {
    static const char* const kNames[] = {"CreateProcess", "TerminateProcess", "SendSMS", "Sleep", nullptr};
    return kNames;
}

}  // namespace qrv
