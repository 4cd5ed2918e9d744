#pragma once
// A script host over a fresh data folder with a recording message port and
// the built conversion worker, and a runner of Lua chunks that shows their
// results or their error as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "DrivercraftTestSupport.h"
#include "scripting/ScriptStates.h"
#include "scripting/ToolScriptHost.h"
#include "support/TempFolder.h"

namespace qrv::drivercraft::testing {

// Numbers as %.14g, strings as they are, "|" between results; a failure
// gives "error:" and the error value.
inline std::string RunChunk(lua_State* L, const std::string& code) {
    const int top = lua_gettop(L);
    auto popText = [&] {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        std::string value = text ? std::string(text, length) : std::string("?");
        lua_settop(L, top);
        return value;
    };
    if (luaL_loadstring(L, code.c_str()) != 0) return "load:" + popText();
    if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) return "error:" + popText();
    std::string shown;
    for (int i = top + 1; i <= lua_gettop(L); ++i) {
        if (i > top + 1) shown += "|";
        switch (lua_type(L, i)) {
            case LUA_TNUMBER: {
                char number[64];
                std::snprintf(number, sizeof number, "%.14g", lua_tonumber(L, i));
                shown += number;
                break;
            }
            case LUA_TSTRING: {
                size_t length = 0;
                const char* text = lua_tolstring(L, i, &length);
                shown.append(text, length);
                break;
            }
            case LUA_TBOOLEAN: shown += lua_toboolean(L, i) ? "true" : "false"; break;
            case LUA_TNIL: shown += "nil"; break;
            default: shown += luaL_typename(L, i); break;
        }
    }
    lua_settop(L, top);
    return shown;
}

class ToolScripts : public ::testing::Test {
protected:
    // Conversions run in the tool's worker as built.
    ToolScripts() : host(Data.Path(), ProgramServices{nullptr, &messages}) {
        host.Scripts().ConvertWorker.SetCommand({QRV_TOOL_CONVERT_WORKER, Data.Path()});
    }

    // A fresh state of the host, closed with the fixture.
    lua_State* State() {
        states.emplace_back(CreateScriptState(host), CloseScriptState);
        return states.back().get();
    }
    std::string Run(const std::string& code) { return RunChunk(first(), code); }

    TTempFolder Data;
    RecordingMessages messages;
    TToolScriptHost host;

private:
    lua_State* first() { return states.empty() ? State() : states.front().get(); }
    std::vector<std::unique_ptr<lua_State, void (*)(lua_State*)>> states;
};

}  // namespace qrv::drivercraft::testing
