#pragma once
// The script module `sqlite3` on SQLite 3, with the functions, methods and
// constants scripts use: open, open_memory, version, complete; database
// objects (exec with a callback, prepare, rows/nrows/urows, close, isopen,
// errcode/errmsg, changes, total_changes, last_insert_rowid, busy_timeout)
// and statement objects (step, reset, finalize, bind and get functions and
// the row iterators); the result codes as constants.
#include <lua.hpp>

namespace qrv {

// The opening function: pushes the module table.
int OpenSqlite3Module(lua_State* L);

}  // namespace qrv
