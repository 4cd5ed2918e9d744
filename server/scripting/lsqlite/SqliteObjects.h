#pragma once
// The userdata of database and statement objects of the `sqlite3` module.
#include <lua.hpp>
#include <sqlite3.h>

namespace qrv::lsqlite {

inline constexpr const char* kDatabaseType = "qrv.sqlite3.database";
inline constexpr const char* kStatementType = "qrv.sqlite3.statement";

struct TDatabase {
    sqlite3* Db = nullptr;  // null once closed
};

// A statement keeps its database object alive (its environment table).
struct TStatement {
    sqlite3_stmt* Stmt = nullptr;  // null once finalized
    sqlite3* Db = nullptr;
};

// Raises the engine's argument error for an object of another kind or one
// already closed.
TDatabase& CheckOpenDatabase(lua_State* L, int index);
TStatement& CheckOpenStatement(lua_State* L, int index);

// Prepares the SQL of the database object at dbIndex and pushes a statement
// object; on failure pushes nothing and returns the result code.
int PushNewStatement(lua_State* L, int dbIndex, const char* sql, size_t length);

// Push the metatable of the objects of their kind, made with the first such
// object in the state: scripts reach a metatable only through its objects.
void PushDatabaseType(lua_State* L);
void PushStatementType(lua_State* L);

// Column values and parameter binding.
void PushColumnValue(lua_State* L, sqlite3_stmt* stmt, int column);
// Binds the value at the index to parameter n; raises for a value of a
// type SQL cannot take.
int BindValue(lua_State* L, sqlite3_stmt* stmt, int n, int index);

// Row shapes for the iterators and the get functions.
enum class TRowShape { Array, Named, Unpacked };
// Pushes the current row; returns the number of values pushed.
int PushRow(lua_State* L, sqlite3_stmt* stmt, TRowShape shape);

// Pushes an iterator function over the statement object at index that
// yields rows in the shape; finalize: finalize the statement when the rows
// end (the database's own iterators).
void PushRowIterator(lua_State* L, int index, TRowShape shape, bool finalize);

}  // namespace qrv::lsqlite
