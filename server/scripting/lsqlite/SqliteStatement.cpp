/*
 * Gives scripts their statement objects: binding parameters, stepping, reading the current row and
 * iterating over rows. PushNewStatement creates an object and ties it to its database; most
 * methods then reach the SQLite statement through CheckOpenStatement, which raises after
 * finalization. Binding and stepping return SQLite's result code as a number, while misuse of
 * arguments raises a script error. Values cross between Lua and SQLite in BindValue,
 * PushColumnValue and PushRow. The iterators are closures over NextRow, which steps once for each
 * call and turns SQLite errors into script errors.
 */
#include <cstring>
#include <new>

#include "scripting/lsqlite/SqliteObjects.h"

namespace qrv::lsqlite {

namespace {

TStatement& StatementAt(lua_State* L, int index) {
    return *static_cast<TStatement*>(luaL_checkudata(L, index, kStatementType));
}

int PushCode(lua_State* L, int code) {
    lua_pushnumber(L, code);
    return 1;
}

// Clearing Stmt makes a second call do nothing and yield SQLITE_OK, so the script's finalize, the
// end of an iterator and the collector may follow one another. The code from sqlite3_finalize
// repeats the error of the last failed step; the statement is released either way.
int Finalize(TStatement& s) {
    const int code = s.Stmt ? sqlite3_finalize(s.Stmt) : SQLITE_OK;
    s.Stmt = nullptr;
    return code;
}

// A column number (from 0) of the current result, checked.
int ColumnArgument(lua_State* L, sqlite3_stmt* stmt, int index) {
    const int column = luaL_checkint(L, index);
    // A result of 3 columns accepts 0 to 2; a statement that returns no columns accepts none.
    luaL_argcheck(L, column >= 0 && column < sqlite3_column_count(stmt), index, "index out of range");
    return column;
}

int StmtStep(lua_State* L) { return PushCode(L, sqlite3_step(CheckOpenStatement(L, 1).Stmt)); }
int StmtReset(lua_State* L) { return PushCode(L, sqlite3_reset(CheckOpenStatement(L, 1).Stmt)); }
int StmtFinalize(lua_State* L) { return PushCode(L, Finalize(StatementAt(L, 1))); }

int StmtIsOpen(lua_State* L) {
    lua_pushboolean(L, StatementAt(L, 1).Stmt != nullptr);
    return 1;
}

int StmtColumns(lua_State* L) { return PushCode(L, sqlite3_column_count(CheckOpenStatement(L, 1).Stmt)); }

int StmtBind(lua_State* L) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    const int n = luaL_checkint(L, 2);
    // Parameters count from 1, unlike the columns in ColumnArgument.
    luaL_argcheck(L, n >= 1 && n <= sqlite3_bind_parameter_count(stmt), 2, "index out of range");
    // With the third argument left out, BindValue sees LUA_TNONE and binds NULL.
    return PushCode(L, BindValue(L, stmt, n, 3));
}

int StmtBindBlob(lua_State* L) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    const int n = luaL_checkint(L, 2);
    size_t length = 0;
    const char* bytes = luaL_checklstring(L, 3, &length);
    // A parameter number out of range is not raised here but comes back as SQLITE_RANGE.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the script's string may be collected
    // before the statement is stepped.
    return PushCode(L, sqlite3_bind_blob64(stmt, n, bytes, length, SQLITE_TRANSIENT));
}

int StmtBindValues(lua_State* L) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    // The statement is at index 1, so value n sits at n + 1. Explicit nils count: bind_values(5,
    // nil) has a stack top of 3 and gives 2 values.
    const int given = lua_gettop(L) - 1;
    const int wanted = sqlite3_bind_parameter_count(stmt);
    if (given != wanted)
        return luaL_error(L, "incorrect number of parameters to bind (%d given, %d to bind)", given, wanted);
    // The first failure ends the loop with its code; the parameters before it stay bound.
    for (int n = 1; n <= wanted; ++n)
        if (const int code = BindValue(L, stmt, n, n + 1); code != SQLITE_OK) return PushCode(L, code);
    return PushCode(L, SQLITE_OK);
}

// Named parameters (":name", "$name", "@name") take the table's entry of
// that name, anonymous ones the entry of their number.
int StmtBindNames(lua_State* L) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    luaL_checktype(L, 2, LUA_TTABLE);
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int n = 1; n <= count; ++n) {
        const char* name = sqlite3_bind_parameter_name(stmt, n);
        // Skipping the prefix makes ":id" read the key "id". A numbered "?3" has a name too, but
        // its prefix is not in the list, so as parameter 3 it reads entry 3. A missing entry is
        // nil and binds NULL.
        if (name && std::strchr(":$@", name[0]))
            lua_getfield(L, 2, name + 1);
        else
            lua_rawgeti(L, 2, n);
        const int code = BindValue(L, stmt, n, -1);
        // The value may leave the stack now because BindValue has SQLite copy text.
        lua_pop(L, 1);
        if (code != SQLITE_OK) return PushCode(L, code);
    }
    return PushCode(L, SQLITE_OK);
}

int StmtBindParameterCount(lua_State* L) {
    return PushCode(L, sqlite3_bind_parameter_count(CheckOpenStatement(L, 1).Stmt));
}

int StmtBindParameterName(lua_State* L) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    // SQLite returns null both for an anonymous parameter and for a number out of range, so nil
    // covers the two cases.
    const char* name = sqlite3_bind_parameter_name(stmt, luaL_checkint(L, 2));
    if (name)
        lua_pushstring(L, name);
    else
        lua_pushnil(L);
    return 1;
}

int StmtGetValue(lua_State* L) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    PushColumnValue(L, stmt, ColumnArgument(L, stmt, 2));
    return 1;
}

int StmtGetName(lua_State* L) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    lua_pushstring(L, sqlite3_column_name(stmt, ColumnArgument(L, stmt, 2)));
    return 1;
}

// The declared type of the column, nil for an expression.
void PushDeclaredType(lua_State* L, sqlite3_stmt* stmt, int column) {
    const char* type = sqlite3_column_decltype(stmt, column);
    if (type)
        lua_pushstring(L, type);
    else
        lua_pushnil(L);
}

int StmtGetType(lua_State* L) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    PushDeclaredType(L, stmt, ColumnArgument(L, stmt, 2));
    return 1;
}

// Column names or declared types, as a table (from 1) or unpacked.
int PushColumnInfo(lua_State* L, bool types, bool unpacked) {
    sqlite3_stmt* stmt = CheckOpenStatement(L, 1).Stmt;
    const int columns = sqlite3_column_count(stmt);
    // Lua guarantees a C function only 20 free stack slots, so a wide unpacked result must reserve
    // its own. The table form holds just the table and one value at a time.
    if (unpacked)
        luaL_checkstack(L, columns, "too many columns");
    else
        lua_createtable(L, columns, 0);
    for (int i = 0; i < columns; ++i) {
        if (types)
            PushDeclaredType(L, stmt, i);
        else
            lua_pushstring(L, sqlite3_column_name(stmt, i));
        // The nil type of an expression leaves a gap at its index: an INTEGER column followed by
        // count(*) gives {"INTEGER"} with index 2 absent.
        if (!unpacked) lua_rawseti(L, -2, i + 1);
    }
    return unpacked ? columns : 1;
}

int StmtGetNames(lua_State* L) { return PushColumnInfo(L, false, false); }
int StmtGetUNames(lua_State* L) { return PushColumnInfo(L, false, true); }
int StmtGetTypes(lua_State* L) { return PushColumnInfo(L, true, false); }
int StmtGetUTypes(lua_State* L) { return PushColumnInfo(L, true, true); }

// Without a current row PushRow finds 0 columns: the two table forms then return an empty table
// and the unpacked form returns no values.
int StmtGetValues(lua_State* L) { return PushRow(L, CheckOpenStatement(L, 1).Stmt, TRowShape::Array); }
int StmtGetNamedValues(lua_State* L) { return PushRow(L, CheckOpenStatement(L, 1).Stmt, TRowShape::Named); }
int StmtGetUValues(lua_State* L) { return PushRow(L, CheckOpenStatement(L, 1).Stmt, TRowShape::Unpacked); }

int StmtIterate(lua_State* L, TRowShape shape) {
    CheckOpenStatement(L, 1);
    // The statement belongs to the script here, so it is left open at the end of the rows and can
    // be reset and used again.
    PushRowIterator(L, 1, shape, false);
    return 1;
}
int StmtRows(lua_State* L) { return StmtIterate(L, TRowShape::Array); }
int StmtNRows(lua_State* L) { return StmtIterate(L, TRowShape::Named); }
int StmtURows(lua_State* L) { return StmtIterate(L, TRowShape::Unpacked); }

int StmtToString(lua_State* L) {
    TStatement& s = StatementAt(L, 1);
    lua_pushfstring(L, s.Stmt ? "sqlite statement (%p)" : "sqlite statement (finalized)", s.Stmt);
    return 1;
}

int StmtCollect(lua_State* L) {
    Finalize(StatementAt(L, 1));
    return 0;
}

// Upvalues: the statement object, the shape, whether to finalize at the end.
int NextRow(lua_State* L) {
    // The arguments a for loop passes are ignored; all state is in the upvalues. Holding the
    // object there also keeps the statement from being collected while the iterator lives.
    TStatement& s = StatementAt(L, lua_upvalueindex(1));
    // Finalized at the end of the rows or by the script inside the loop: returning no values ends
    // the loop.
    if (!s.Stmt) return 0;
    const auto shape = static_cast<TRowShape>(lua_tointeger(L, lua_upvalueindex(2)));
    const bool finalize = lua_toboolean(L, lua_upvalueindex(3));
    const int code = sqlite3_step(s.Stmt);
    if (code == SQLITE_ROW) return PushRow(L, s.Stmt, shape);
    if (code == SQLITE_DONE) {
        if (finalize) Finalize(s);
        return 0;
    }
    // The message is copied before Finalize, which may change the connection's error state.
    lua_pushstring(L, sqlite3_errmsg(s.Db));
    if (finalize) Finalize(s);
    return lua_error(L);
}

const luaL_Reg kStatementMethods[] = {
    {"step", StmtStep},
    {"reset", StmtReset},
    {"finalize", StmtFinalize},
    {"isopen", StmtIsOpen},
    {"columns", StmtColumns},
    {"bind", StmtBind},
    {"bind_blob", StmtBindBlob},
    {"bind_values", StmtBindValues},
    {"bind_names", StmtBindNames},
    {"bind_parameter_count", StmtBindParameterCount},
    {"bind_parameter_name", StmtBindParameterName},
    {"get_value", StmtGetValue},
    {"get_values", StmtGetValues},
    {"get_named_values", StmtGetNamedValues},
    {"get_uvalues", StmtGetUValues},
    {"get_name", StmtGetName},
    {"get_names", StmtGetNames},
    {"get_unames", StmtGetUNames},
    {"get_type", StmtGetType},
    {"get_types", StmtGetTypes},
    {"get_utypes", StmtGetUTypes},
    {"rows", StmtRows},
    {"nrows", StmtNRows},
    {"urows", StmtURows},
    {"__tostring", StmtToString},
    {"__gc", StmtCollect},
    {nullptr, nullptr},
};

}  // namespace

TStatement& CheckOpenStatement(lua_State* L, int index) {
    TStatement& s = StatementAt(L, index);
    if (!s.Stmt) luaL_argerror(L, index, "attempt to use a finalized statement");
    return s;
}

int PushNewStatement(lua_State* L, int dbIndex, const char* sql, size_t length) {
    TDatabase& database = CheckOpenDatabase(L, dbIndex);
    auto* s = static_cast<TStatement*>(lua_newuserdata(L, sizeof(TStatement)));
    // The metatable goes on before the prepare, so the collector finalizes the statement whatever
    // happens later; until then Stmt is null and Finalize does nothing.
    new (s) TStatement{};
    PushStatementType(L);
    lua_setmetatable(L, -2);
    // The environment table refers to the database object, so the database is not collected before
    // its statement becomes unreachable, even if the script has dropped its own reference.
    lua_createtable(L, 1, 0);
    // The object and the table were pushed since the caller chose the index, so a relative -1 is
    // now -3; an absolute index is unchanged.
    lua_pushvalue(L, dbIndex < 0 ? dbIndex - 2 : dbIndex);
    lua_rawseti(L, -2, 1);
    lua_setfenv(L, -2);
    // Only the first statement of the SQL is compiled; the null last argument means that the
    // position of any remaining text is not asked for.
    const int code = sqlite3_prepare_v2(database.Db, sql, int(length), &s->Stmt, nullptr);
    s->Db = database.Db;
    // Empty or comment-only SQL prepares with SQLITE_OK but a null statement. That case returns
    // SQLITE_MISUSE, so SQLITE_OK always means that an object was pushed.
    if (code == SQLITE_OK && s->Stmt) return SQLITE_OK;
    Finalize(*s);
    lua_pop(L, 1);
    return code == SQLITE_OK ? SQLITE_MISUSE : code;
}

void PushRowIterator(lua_State* L, int index, TRowShape shape, bool finalize) {
    // The order of the pushes must match the upvalue indexes 1 to 3 that NextRow reads.
    lua_pushvalue(L, index);
    lua_pushinteger(L, static_cast<lua_Integer>(shape));
    lua_pushboolean(L, finalize);
    lua_pushcclosure(L, NextRow, 3);
}

void PushStatementType(lua_State* L) {
    if (!luaL_newmetatable(L, kStatementType)) return;
    luaL_register(L, nullptr, kStatementMethods);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
}

}  // namespace qrv::lsqlite
