#pragma once
// Every entry into a state from C++ goes through a protected call, so an
// error of the engine never jumps across C++ frames.
#include <lua.hpp>

#include <string>

namespace qrv {

// Runs body(L) in protected mode and returns the engine's status (0 for
// success). On failure the error value is left on the top of the stack.
// What the body pushes is dropped when it returns.
template <class Body>
int RunProtected(lua_State* L, Body& body) {
    lua_CFunction trampoline = [](lua_State* state) -> int {
        Body& run = *static_cast<Body*>(lua_touserdata(state, 1));
        lua_pop(state, 1);
        run(state);
        return 0;
    };
    return lua_cpcall(L, trampoline, &body);
}

// Takes the error value off the top of the stack as text.
std::string PopErrorMessage(lua_State* L);

}  // namespace qrv
