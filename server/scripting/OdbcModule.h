#pragma once
// The script table `odbc`: ODBC through unixODBC as one flat table of plain
// functions with LuaSQL's behaviour: env_create, env_close, env_connect,
// conn_execute, conn_close, conn_commit, conn_rollback, conn_setautocommit,
// cur_close, cur_fetch, cur_coltypes, cur_colnames. Each takes its object
// as the first argument.
#include <lua.hpp>

namespace qrv {

// Raises engine errors only (out of memory).
void OpenOdbcModule(lua_State* L);

}  // namespace qrv
