#include "scripting/ScriptStates.h"

#include <lfs.h>

#include <cstring>
#include <string>

#include "model/NumberTexts.h"
#include "scripting/BitDataFunctions.h"
#include "scripting/BitLibrary.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ProcessFunctions.h"
#include "scripting/ProtectedCall.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/ScriptNumbers.h"
#include "scripting/StateSetup.h"
#include "scripting/TablePacking.h"
#include "scripting/TimeLibrary.h"
#include "scripting/ToolScriptHost.h"
#include "scripting/lsqlite/Sqlite3Module.h"

namespace qrv::drivercraft {

namespace {

int Raise(lua_State* L, const char* message) {
    lua_pushstring(L, message);
    return lua_error(L);
}

// The entries of `server` without a meaning in the tool: any arguments, no
// effect, no results.
int InertFunction(lua_State*) { return 0; }

int MessageFunction(lua_State* L) {
    std::string text;
    for (int i = 1, n = lua_gettop(L); i <= n; ++i) {
        switch (lua_type(L, i)) {
            case LUA_TSTRING: {
                size_t length = 0;
                const char* value = lua_tolstring(L, i, &length);
                text.append(value, length);
                break;
            }
            case LUA_TNUMBER: text += FormatNumber5(lua_tonumber(L, i)); break;
            case LUA_TBOOLEAN: text += lua_toboolean(L, i) ? "true" : "false"; break;
            case LUA_TNIL: text += "nil"; break;
            default:
                text += lua_pushfstring(L, "%s: %p", luaL_typename(L, i), lua_topointer(L, i));
                lua_pop(L, 1);
                break;
        }
    }
    ToolHostOf(L).Services().ShowProgramMessage(text);
    return 0;
}

// Unlike the server's, no argument ever ends the program.
int TerminateProcessFunction(lua_State* L) {
    if (lua_type(L, 1) != LUA_TTABLE)
        return Raise(L, "TerminateProcesss Function : aгументы (1) Thread,Process должны быть переданы таблицей  ");
    if (TerminateProcessOfTable(L)) return 0;
    const std::string message =
        "TerminateProcess Function : " + ScriptContextOf(L).Messages.Text(TScriptMessage::TableParamsNumeric);
    lua_pushlstring(L, message.data(), message.size());
    return lua_error(L);
}

int PushField(lua_State* L, int found, const std::string& text) {
    if (!found) {
        lua_pushboolean(L, 1);
        lua_pushnil(L);
        return 2;
    }
    lua_pushboolean(L, 0);
    lua_pushlstring(L, text.data(), text.size());
    return 2;
}

int GetStringFieldByName(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) return Raise(L, "GetStringFieldByName : First argument must be string");
    size_t length = 0;
    const char* name = lua_tolstring(L, 1, &length);
    std::string text;
    const int found = GetCsvFieldByName(ToolHostOf(L), std::string(name, length), text);
    return PushField(L, found, text);
}

int GetStringFieldByNumber(lua_State* L) {
    if (lua_type(L, 1) != LUA_TNUMBER) return Raise(L, "GetStringFieldByName : First argument must be number");
    std::string text;
    const int found = GetCsvFieldByNumber(ToolHostOf(L), TruncatedNumber<long long>(lua_tonumber(L, 1)), text);
    return PushField(L, found, text);
}

lua_CFunction TimeFunction(const char* name) {
    for (const luaL_Reg* entry = TimeFunctions(); entry->name; ++entry)
        if (std::strcmp(entry->name, name) == 0) return entry->func;
    return nullptr;
}

const luaL_Reg* ToolTimeFunctions() {
    static const luaL_Reg kFunctions[] = {
        {"StringToTimeStamp", TimeFunction("StringToTimeStamp")},
        {"TimeStampToString", TimeFunction("TimeStampToString")},
        {"TimeToTimeStamp", TimeFunction("TimeToTimeStamp")},
        {"TimeStampToTime", TimeFunction("TimeStampToTime")},
        {"TimeNow", TimeFunction("TimeNow")},
        {"TimeToString", TimeFunction("TimeToString")},
        {"PackTime", TimeFunction("PackTime")},
        {"UnpackTime", TimeFunction("UnpackTime")},
        {"TimeAddYear", TimeFunction("TimeAddYear")},
        {"TimeAddMonth", TimeFunction("TimeAddMonth")},
        {"TimeAddMonthSmart", TimeFunction("TimeAddMonthSmart")},
        {"TimeAddDay", TimeFunction("TimeAddDay")},
        {"TimeAddHour", TimeFunction("TimeAddHour")},
        {"TimeAddMin", TimeFunction("TimeAddMin")},
        {"TimeAddSec", TimeFunction("TimeAddSec")},
        {nullptr, nullptr},
    };
    return kFunctions;
}

const luaL_Reg* ToolServerFunctions() {
    static const luaL_Reg kFunctions[] = {
        {"Message", MessageFunction},
        {"ReadTag", InertFunction},
        {"WriteTag", InertFunction},
        {"WriteTagToHda", InertFunction},
        {"WriteTagToDevice", InertFunction},
        {"ReadCurrentTag", InertFunction},
        {"WriteCurrentTag", InertFunction},
        {"WriteCurrentTagToHda", InertFunction},
        {"UndoCurrentTag", InertFunction},
        {"WriteCurrentTagToDevice", InertFunction},
        {"GetCountTags", InertFunction},
        {"ReadTagByNumber", InertFunction},
        {"WriteTagByNumber", InertFunction},
        {"WriteTagByNumberToHda", InertFunction},
        {"ReadTagByRelativeName", InertFunction},
        {"WriteTagByRelativeName", InertFunction},
        {"WriteTagByRelativeNameToHda", InertFunction},
        {"WriteTagByRelativeNameToDevice", InertFunction},
        {"WriteTagByNumberToDevice", InertFunction},
        {"GetAttributeTag", InertFunction},
        {"GetAttributeCurrentTag", InertFunction},
        {"GetAttributeTagByNumber", InertFunction},
        {"GetAttributeTagByRelativeName", InertFunction},
        {"IsWriteFromScript", InertFunction},
        {"PollCurrentDevice", InertFunction},
        {"GetCurrentDeviceAddress", InertFunction},
        {"GetCurrentDeviceRetry", InertFunction},
        {"GetCurrentDeviceError", InertFunction},
        {"GetCurrentDeviceCrc", InertFunction},
        {"SendAndReceiveData", InertFunction},
        {"SendAndReceiveDataByMask", InertFunction},
        {"SendSMS", InertFunction},
        {"RunFunctionFromNode", InertFunction},
        {"RunFunctionFromDevice", InertFunction},
        {"RunFunctionFromSubDevice", InertFunction},
        {"RunFunctionFromNodeByName", InertFunction},
        {"RunFunctionFromDeviceByName", InertFunction},
        {"RunFunctionFromSubDeviceByName", InertFunction},
        {"ReadDeviceExtProperty", InertFunction},
        {"ReadSubDeviceExtProperty", InertFunction},
        {"StringToTimeStamp", TimeFunction("StringToTimeStamp")},
        {"TimeStampToString", TimeFunction("TimeStampToString")},
        {"TimeToTimeStamp", TimeFunction("TimeToTimeStamp")},
        {"TimeStampToTime", TimeFunction("TimeStampToTime")},
        {"BitToData", BitToDataOfBit},
        {"BitFromData", BitFromDataOfBit},
        {"Sleep", InertFunction},
        {"SkipNextCycles", InertFunction},
        {"SetNodeToOnOff", InertFunction},
        {"CreateProcess", ScriptEntry<CreateProcessFunction>},
        {"TerminateProcess", TerminateProcessFunction},
        {"TableToString", TableToStringFunction},
        {"StringToTable", StringToTableFunction},
        {nullptr, nullptr},
    };
    return kFunctions;
}

const luaL_Reg* ToolOthersFunctions() {
    static const luaL_Reg kFunctions[] = {
        {"GetStringFieldByName", GetStringFieldByName},
        {"GetStringFieldByNumber", GetStringFieldByNumber},
        {"CreateProcess", ScriptEntry<CreateProcessFunction>},
        {"TerminateProcess", TerminateProcessFunction},
        {"SendSMS", InertFunction},
        {nullptr, nullptr},
    };
    return kFunctions;
}

std::vector<const char*> NamesOf(const luaL_Reg* functions) {
    std::vector<const char*> names;
    for (; functions->name; ++functions) names.push_back(functions->name);
    return names;
}

void FillState(lua_State* L, const std::string& data) {
    luaL_openlibs(L);
    RegisterFunctions(L, "server", ToolServerFunctions());
    RegisterFunctions(L, "time", ToolTimeFunctions());
    RegisterFunctions(L, "others", ToolOthersFunctions());
    OpenModule(L, luaopen_lfs, "lfs");
    OpenModule(L, OpenSqlite3Module, "sqlite3");
    OpenToolBitLibrary(L);
    SetQualityConstants(L);
    SetFolderGlobals(L, data, nullptr);
}

void ReportPanic(TToolScriptHost& host, const std::string& message) {
    host.Services().ShowProgramMessage("[Скрипт] At panic -> " + message);
}

}  // namespace

TToolScriptHost& ToolHostOf(lua_State* L) { return *static_cast<TToolScriptHost*>(StateData(L).Owner); }

lua_State* CreateScriptState(TToolScriptHost& host) {
    auto* data = new TLuaStateData(host.Scripts(), 0);
    data->Owner = &host;
    lua_State* L = lua_newstate(AllocateInStateData, data);
    if (!L) {
        delete data;
        return nullptr;
    }
    lua_atpanic(L, ScriptPanicHandler);
    auto fill = [&](lua_State* state) { FillState(state, host.DataFolder()); };
    if (RunProtected(L, fill) != 0) {
        ReportPanic(host, PopErrorMessage(L));
        CloseScriptState(L);
        return nullptr;
    }
    lua_settop(L, 0);
    return L;
}

void CloseScriptState(lua_State* L) { CloseLuaState(L); }

int ScriptPanicHandler(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    ReportPanic(ToolHostOf(L), message ? message : "");
    return 0;
}

std::vector<const char*> ServerFunctionNames() { return NamesOf(ToolServerFunctions()); }
std::vector<const char*> TimeFunctionNames() { return NamesOf(ToolTimeFunctions()); }
std::vector<const char*> OthersFunctionNames() { return NamesOf(ToolOthersFunctions()); }

}  // namespace qrv::drivercraft
