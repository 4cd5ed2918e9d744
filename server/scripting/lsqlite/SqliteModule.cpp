/*
 * Builds the module table and opens databases for scripts. Both opening functions go through
 * OpenDatabase, which returns a database object whose metatable, from PushDatabaseType, supplies
 * everything done with it afterwards. A failed open is reported by return values and not by a
 * script error. The result codes are stored in the same table as the functions, so scripts can
 * compare what the methods return by name.
 */
#include "scripting/lsqlite/Sqlite3Module.h"

#include <iterator>
#include <new>

#include "scripting/lsqlite/SqliteObjects.h"

namespace qrv {

namespace lsqlite {

namespace {

// A database object, or nil, the result code and the message.
int OpenDatabase(lua_State* L, const char* filename) {
    auto* database = static_cast<TDatabase*>(lua_newuserdata(L, sizeof(TDatabase)));
    // The object starts with a null Db and gets its metatable before the open, so the collector
    // can close the connection if a later step raises an error.
    new (database) TDatabase{};
    PushDatabaseType(L);
    lua_setmetatable(L, -2);
    const int code = sqlite3_open(filename, &database->Db);
    if (code == SQLITE_OK) return 1;
    lua_pushnil(L);
    lua_pushnumber(L, code);
    // A failed open usually still yields a handle, which holds the message and has to be closed;
    // without one the text comes from the code alone. lua_pushstring copies the message, so it
    // must run before sqlite3_close.
    lua_pushstring(L, database->Db ? sqlite3_errmsg(database->Db) : sqlite3_errstr(code));
    sqlite3_close(database->Db);
    database->Db = nullptr;
    return 3;
}

int Open(lua_State* L) { return OpenDatabase(L, luaL_checkstring(L, 1)); }
int OpenMemory(lua_State* L) { return OpenDatabase(L, ":memory:"); }

int Version(lua_State* L) {
    lua_pushstring(L, sqlite3_libversion());
    return 1;
}

int Complete(lua_State* L) {
    lua_pushboolean(L, sqlite3_complete(luaL_checkstring(L, 1)));
    return 1;
}

const luaL_Reg kModuleFunctions[] = {
    {"open", Open},
    {"open_memory", OpenMemory},
    {"version", Version},
    {"complete", Complete},
    {nullptr, nullptr},
};

struct TConstant {
    const char* Name;
    int Value;
};

constexpr TConstant kResultCodes[] = {
    {"OK", SQLITE_OK},         {"ERROR", SQLITE_ERROR},       {"INTERNAL", SQLITE_INTERNAL},
    {"PERM", SQLITE_PERM},     {"ABORT", SQLITE_ABORT},       {"BUSY", SQLITE_BUSY},
    {"LOCKED", SQLITE_LOCKED}, {"NOMEM", SQLITE_NOMEM},       {"READONLY", SQLITE_READONLY},
    {"INTERRUPT", SQLITE_INTERRUPT}, {"IOERR", SQLITE_IOERR}, {"CORRUPT", SQLITE_CORRUPT},
    {"NOTFOUND", SQLITE_NOTFOUND},   {"FULL", SQLITE_FULL},   {"CANTOPEN", SQLITE_CANTOPEN},
    {"PROTOCOL", SQLITE_PROTOCOL},   {"EMPTY", SQLITE_EMPTY}, {"SCHEMA", SQLITE_SCHEMA},
    {"TOOBIG", SQLITE_TOOBIG},       {"CONSTRAINT", SQLITE_CONSTRAINT},
    {"MISMATCH", SQLITE_MISMATCH},   {"MISUSE", SQLITE_MISUSE}, {"NOLFS", SQLITE_NOLFS},
    {"AUTH", SQLITE_AUTH},           {"FORMAT", SQLITE_FORMAT}, {"RANGE", SQLITE_RANGE},
    {"NOTADB", SQLITE_NOTADB},       {"ROW", SQLITE_ROW},     {"DONE", SQLITE_DONE},
};

}  // namespace

}  // namespace lsqlite

int OpenSqlite3Module(lua_State* L) {
    // Presized for all the entries: 5 function records less the terminator, plus 29 codes, make
    // 33.
    lua_createtable(L, 0, int(std::size(lsqlite::kModuleFunctions) - 1 + std::size(lsqlite::kResultCodes)));
    luaL_register(L, nullptr, lsqlite::kModuleFunctions);
    for (const auto& constant : lsqlite::kResultCodes) {
        lua_pushnumber(L, constant.Value);
        lua_setfield(L, -2, constant.Name);
    }
    return 1;
}

}  // namespace qrv
