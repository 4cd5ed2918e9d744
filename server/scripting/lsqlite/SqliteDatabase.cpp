/*
 * Gives scripts their database objects: a userdata holding one SQLite connection, with a metatable
 * that is also its method table. Methods that need the connection get it through
 * CheckOpenDatabase, which raises once it is closed; close, isopen, tostring and the collector
 * take the object unchecked, so they also work on a closed one. prepare and the row functions pass
 * their SQL to PushNewStatement, and rows then come from the statement's iterator. exec instead
 * runs the SQL to its end in one call, handing rows to a script function.
 */
#include <string>

#include "scripting/lsqlite/SqliteObjects.h"

namespace qrv::lsqlite {

namespace {

TDatabase& DatabaseAt(lua_State* L, int index) {
    return *static_cast<TDatabase*>(luaL_checkudata(L, index, kDatabaseType));
}

int PushNumber(lua_State* L, double value) {
    lua_pushnumber(L, value);
    return 1;
}

int DbClose(lua_State* L) {
    TDatabase& database = DatabaseAt(L, 1);
    if (!database.Db) return PushNumber(L, SQLITE_OK);
    // sqlite3_close refuses with SQLITE_BUSY while statements are not finalized. Db then stays
    // set, so the object remains usable and the script can finalize them and close again.
    const int code = sqlite3_close(database.Db);
    if (code == SQLITE_OK) database.Db = nullptr;
    return PushNumber(L, code);
}

int DbIsOpen(lua_State* L) {
    lua_pushboolean(L, DatabaseAt(L, 1).Db != nullptr);
    return 1;
}

int DbErrCode(lua_State* L) { return PushNumber(L, sqlite3_errcode(CheckOpenDatabase(L, 1).Db)); }

int DbErrMsg(lua_State* L) {
    lua_pushstring(L, sqlite3_errmsg(CheckOpenDatabase(L, 1).Db));
    return 1;
}

int DbChanges(lua_State* L) { return PushNumber(L, sqlite3_changes(CheckOpenDatabase(L, 1).Db)); }
int DbTotalChanges(lua_State* L) { return PushNumber(L, sqlite3_total_changes(CheckOpenDatabase(L, 1).Db)); }
int DbLastInsertRowId(lua_State* L) {
    // Script numbers are doubles: row ids are exact up to 2^53 and may be rounded above.
    return PushNumber(L, double(sqlite3_last_insert_rowid(CheckOpenDatabase(L, 1).Db)));
}

int DbBusyTimeout(lua_State* L) {
    return PushNumber(L, sqlite3_busy_timeout(CheckOpenDatabase(L, 1).Db, luaL_checkint(L, 2)));
}

// The script callback of exec runs under protection, so an error in it
// never unwinds through SQLite; exec then raises it.
struct TExecCall {
    lua_State* L;
    bool Failed = false;
};

int ExecRow(void* context, int columns, char** values, char** names) {
    auto& call = *static_cast<TExecCall*>(context);
    lua_State* L = call.L;
    lua_pushvalue(L, 3);
    lua_pushvalue(L, 4);
    lua_pushnumber(L, columns);
    lua_createtable(L, columns, 0);
    lua_createtable(L, columns, 0);
    for (int i = 0; i < columns; ++i) {
        // SQLite hands over each value as text, or as a null pointer for NULL. A row (7, NULL)
        // gives the values {"7"} with index 2 absent, while the names have both entries; the
        // column count of 2 tells the callback the real width.
        if (values[i])
            lua_pushstring(L, values[i]);
        else
            lua_pushnil(L);
        lua_rawseti(L, -3, i + 1);
        lua_pushstring(L, names[i]);
        lua_rawseti(L, -2, i + 1);
    }
    if (lua_pcall(L, 4, 1, 0) != 0) {
        // The error message stays on top of the stack for DbExec to raise; returning 1 makes
        // sqlite3_exec stop.
        call.Failed = true;
        return 1;
    }
    const int abort = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) != 0;
    lua_pop(L, 1);
    return abort;
}

// exec (sql [, callback [, data]]): the result code; the callback gets
// (data, column count, values, names) for every row and aborts the rest by
// returning a number other than 0.
int DbExec(lua_State* L) {
    sqlite3* db = CheckOpenDatabase(L, 1).Db;
    const char* sql = luaL_checkstring(L, 2);
    if (lua_isnoneornil(L, 3)) return PushNumber(L, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
    luaL_checktype(L, 3, LUA_TFUNCTION);
    // An omitted data argument becomes nil at index 4 and extra arguments are dropped, which gives
    // ExecRow its fixed indexes 3 and 4.
    lua_settop(L, 4);
    TExecCall call{L};
    const int code = sqlite3_exec(db, sql, ExecRow, &call, nullptr);
    if (call.Failed) return lua_error(L);
    return PushNumber(L, code);
}

int DbPrepare(lua_State* L) {
    CheckOpenDatabase(L, 1);
    size_t length = 0;
    const char* sql = luaL_checklstring(L, 2, &length);
    const int code = PushNewStatement(L, 1, sql, length);
    if (code == SQLITE_OK) return 1;
    // A failed prepare raises nothing: the script gets nil and the result code. DbIterate raises
    // instead, because a for loop needs an iterator.
    lua_pushnil(L);
    lua_pushnumber(L, code);
    return 2;
}

int DbIterate(lua_State* L, TRowShape shape) {
    CheckOpenDatabase(L, 1);
    size_t length = 0;
    const char* sql = luaL_checklstring(L, 2, &length);
    if (PushNewStatement(L, 1, sql, length) != SQLITE_OK)
        return luaL_error(L, "%s", sqlite3_errmsg(DatabaseAt(L, 1).Db));
    // The new statement is on top of the stack and no script variable holds it, so the iterator
    // finalizes it when the rows end. If the loop is left early, the collector does, and until
    // then close answers SQLITE_BUSY.
    PushRowIterator(L, lua_gettop(L), shape, true);
    return 1;
}

int DbRows(lua_State* L) { return DbIterate(L, TRowShape::Array); }
int DbNRows(lua_State* L) { return DbIterate(L, TRowShape::Named); }
int DbURows(lua_State* L) { return DbIterate(L, TRowShape::Unpacked); }

int DbToString(lua_State* L) {
    TDatabase& database = DatabaseAt(L, 1);
    lua_pushfstring(L, database.Db ? "sqlite database (%p)" : "sqlite database (closed)", database.Db);
    return 1;
}

// Statements still alive keep the connection until they are finalized.
int DbCollect(lua_State* L) {
    TDatabase& database = DatabaseAt(L, 1);
    // sqlite3_close would refuse here while statements are alive, and no later call would come to
    // release the connection.
    if (database.Db) sqlite3_close_v2(database.Db);
    database.Db = nullptr;
    return 0;
}

const luaL_Reg kDatabaseMethods[] = {
    {"close", DbClose},
    {"isopen", DbIsOpen},
    {"errcode", DbErrCode},
    {"error_code", DbErrCode},
    {"errmsg", DbErrMsg},
    {"error_message", DbErrMsg},
    {"changes", DbChanges},
    {"total_changes", DbTotalChanges},
    {"last_insert_rowid", DbLastInsertRowId},
    {"busy_timeout", DbBusyTimeout},
    {"exec", DbExec},
    {"prepare", DbPrepare},
    {"rows", DbRows},
    {"nrows", DbNRows},
    {"urows", DbURows},
    {"__tostring", DbToString},
    {"__gc", DbCollect},
    {nullptr, nullptr},
};

}  // namespace

TDatabase& CheckOpenDatabase(lua_State* L, int index) {
    TDatabase& database = DatabaseAt(L, index);
    if (!database.Db) luaL_argerror(L, index, "attempt to use a closed database");
    return database;
}

void PushDatabaseType(lua_State* L) {
    // For an existing type luaL_newmetatable has already pushed the metatable, so both paths leave
    // exactly one value.
    if (!luaL_newmetatable(L, kDatabaseType)) return;
    luaL_register(L, nullptr, kDatabaseMethods);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
}

}  // namespace qrv::lsqlite
