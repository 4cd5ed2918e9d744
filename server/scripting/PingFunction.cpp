#include "scripting/IcmpPing.h"
#include "scripting/ProcessFunctions.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/ScriptNumbers.h"

namespace qrv {

// Ping (host, [time-out in ms]): false and 0 when the host answered, else
// true and nil.
int PingFunction(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING)
        return FailWith(L, "Ping : " + ScriptContextOf(L).Messages.ArgumentMust(1, TScriptMessage::String));
    const int timeoutMs = lua_type(L, 2) == LUA_TNUMBER ? TruncatedNumber<int>(lua_tonumber(L, 2)) : 1000;
    TICMPRAWPing ping(ScriptPingServices());
    if (ping.Echo(lua_tostring(L, 1), timeoutMs) != TICMPRAWPing::TResult::Ok) {
        lua_pushboolean(L, true);
        lua_pushnil(L);
        return 2;
    }
    lua_pushboolean(L, false);
    lua_pushinteger(L, 0);
    return 2;
}

}  // namespace qrv
