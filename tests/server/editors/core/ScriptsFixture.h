#pragma once
// A fresh script context over a temporary data folder with its SCRIPTFILES
// and the built conversion worker, for the compile and conversion tests of
// the editors, and precompiled chunks to feed them.
#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "core/CoreContext.h"
#include "scripting/ScriptContext.h"
#include "support/TempFolder.h"

class TScriptsFixture {
public:
    TScriptsFixture() {
        std::filesystem::create_directory(Data / "SCRIPTFILES");
        Core.Shell.DataFolder = Data.Path();
        Core.Shell.ProgramFolder = Data.Path();
        Scripts = std::make_unique<qrv::TScriptContext>(Core);
        // The program's conversion worker as built.
        Scripts->ConvertWorker.SetCommand({QRV_CONVERT_WORKER, Data.Path(), Data.Path()});
    }

    TTempFolder Data;
    qrv::TCoreContext Core;
    std::unique_ptr<qrv::TScriptContext> Scripts;
};

// The source precompiled, as string.dump gives it.
inline std::string Bytecode(const std::string& source) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    luaL_loadstring(L, source.c_str());
    lua_call(L, 1, 1);
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    std::string dumped(bytes, length);
    lua_close(L);
    return dumped;
}
