#include "scripting/InstructionBudget.h"

#include <luajit.h>

namespace qrv {

namespace {

void StopScript(lua_State* L, lua_Debug*) { luaL_error(L, "the script ran too long"); }

}  // namespace

void LimitInstructions(lua_State* L, int instructions) {
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    lua_sethook(L, StopScript, LUA_MASKCOUNT, instructions);
}

}  // namespace qrv
