#include "scripting/OdbcModule.h"

#include <new>
#include <string>
#include <vector>

#include "scripting/OdbcHandles.h"

namespace qrv {

namespace {

using odbc::TSharedHandle;

// A kind of object: the registry name of its metatable and the name the
// metatable shows.
struct TObjectType {
    const char* Name;
    const char* ShownAs;
};

constexpr TObjectType kEnvironmentType{"qrv.odbc.environment", "ODBC environment"};
constexpr TObjectType kConnectionType{"qrv.odbc.connection", "ODBC connection"};
constexpr TObjectType kCursorType{"qrv.odbc.cursor", "ODBC cursor"};

struct TObject {
    TSharedHandle* Shared = nullptr;  // null once closed
    std::vector<odbc::TColumn>* Columns = nullptr;  // cursors only
};

TObject& ObjectAt(lua_State* L, int index, const TObjectType& type) {
    return *static_cast<TObject*>(luaL_checkudata(L, index, type.Name));
}

// The object, which must still be open.
TSharedHandle& OpenObject(lua_State* L, int index, const TObjectType& type, const char* closedText) {
    TObject& object = ObjectAt(L, index, type);
    luaL_argcheck(L, object.Shared != nullptr, index, closedText);
    return *object.Shared;
}

// Closes the object; for a cursor also its column list.
void CloseObject(TObject& object) {
    delete object.Columns;
    object.Columns = nullptr;
    if (object.Shared && object.Shared->Type == SQL_HANDLE_STMT) SQLCloseCursor(object.Shared->Handle);
    odbc::ReleaseShared(object.Shared);
    object.Shared = nullptr;
}

int Fail(lua_State* L, const std::string& message) {
    lua_pushnil(L);
    lua_pushlstring(L, message.data(), message.size());
    return 2;
}

int FailOn(lua_State* L, const TSharedHandle& shared) {
    return Fail(L, odbc::DiagnosticText(shared.Type, shared.Handle));
}

int Pass(lua_State* L) {
    lua_pushboolean(L, 1);
    return 1;
}

// Closing: false for an object already closed, false and a message while
// dependent objects are open.
int CloseWith(lua_State* L, const TObjectType& type, const char* busyText) {
    TObject& object = ObjectAt(L, 1, type);
    if (!object.Shared) {
        lua_pushboolean(L, 0);
        return 1;
    }
    if (object.Shared->Children > 0) {
        lua_pushboolean(L, 0);
        lua_pushstring(L, busyText);
        return 2;
    }
    CloseObject(object);
    return Pass(L);
}

int Collect(lua_State* L) {
    CloseObject(*static_cast<TObject*>(lua_touserdata(L, 1)));
    return 0;
}

// The metatable of the kind, made with the first object of the kind in the
// state: scripts reach a metatable only through its objects.
void PushObjectType(lua_State* L, const TObjectType& type) {
    if (!luaL_newmetatable(L, type.Name)) return;
    lua_pushcfunction(L, Collect);
    lua_setfield(L, -2, "__gc");
    lua_pushstring(L, type.ShownAs);
    lua_setfield(L, -2, "__name");
}

void PushObject(lua_State* L, const TObjectType& type, TSharedHandle* shared) {
    auto* object = static_cast<TObject*>(lua_newuserdata(L, sizeof(TObject)));
    new (object) TObject{shared};
    PushObjectType(L, type);
    lua_setmetatable(L, -2);
}

int EnvCreate(lua_State* L) {
    TSharedHandle* env = odbc::AllocateShared(SQL_HANDLE_ENV, nullptr);
    if (!env) return Fail(L, "error creating environment");
    PushObject(L, kEnvironmentType, env);
    return 1;
}

int EnvClose(lua_State* L) { return CloseWith(L, kEnvironmentType, "there are open connections"); }

int EnvConnect(lua_State* L) {
    TSharedHandle& env = OpenObject(L, 1, kEnvironmentType, "environment is closed");
    size_t dsnLength = 0, userLength = 0, passwordLength = 0;
    const char* dsn = luaL_checklstring(L, 2, &dsnLength);
    const char* user = luaL_optlstring(L, 3, nullptr, &userLength);
    const char* password = luaL_optlstring(L, 4, nullptr, &passwordLength);
    TSharedHandle* conn = odbc::AllocateShared(SQL_HANDLE_DBC, &env);
    if (!conn) return FailOn(L, env);
    const SQLRETURN r = SQLConnect(conn->Handle, (SQLCHAR*)dsn, SQLSMALLINT(dsnLength), (SQLCHAR*)user,
                                   SQLSMALLINT(userLength), (SQLCHAR*)password, SQLSMALLINT(passwordLength));
    if (!SQL_SUCCEEDED(r)) {
        const std::string message = odbc::DiagnosticText(SQL_HANDLE_DBC, conn->Handle);
        odbc::ReleaseShared(conn);
        return Fail(L, message);
    }
    PushObject(L, kConnectionType, conn);
    return 1;
}

TSharedHandle& OpenConnection(lua_State* L) { return OpenObject(L, 1, kConnectionType, "connection is closed"); }

int ConnClose(lua_State* L) { return CloseWith(L, kConnectionType, "there are open cursors"); }

int EndTransaction(lua_State* L, SQLSMALLINT completion) {
    TSharedHandle& conn = OpenConnection(L);
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, conn.Handle, completion))) return FailOn(L, conn);
    return Pass(L);
}

int ConnCommit(lua_State* L) { return EndTransaction(L, SQL_COMMIT); }
int ConnRollback(lua_State* L) { return EndTransaction(L, SQL_ROLLBACK); }

int ConnSetAutocommit(lua_State* L) {
    TSharedHandle& conn = OpenConnection(L);
    const SQLULEN on = lua_toboolean(L, 2) ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(conn.Handle, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)on, 0)))
        return FailOn(L, conn);
    return Pass(L);
}

// A cursor for a statement with results, else the number of rows it
// changed.
int ConnExecute(lua_State* L) {
    TSharedHandle& conn = OpenConnection(L);
    size_t length = 0;
    const char* sql = luaL_checklstring(L, 2, &length);
    TSharedHandle* stmt = odbc::AllocateShared(SQL_HANDLE_STMT, &conn);
    if (!stmt) return FailOn(L, conn);
    SQLSMALLINT columns = 0;
    const SQLRETURN r = SQLExecDirect(stmt->Handle, (SQLCHAR*)sql, SQLINTEGER(length));
    if ((!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) || !SQL_SUCCEEDED(SQLNumResultCols(stmt->Handle, &columns))) {
        const std::string message = odbc::DiagnosticText(SQL_HANDLE_STMT, stmt->Handle);
        odbc::ReleaseShared(stmt);
        return Fail(L, message);
    }
    if (columns > 0) {
        PushObject(L, kCursorType, stmt);
        static_cast<TObject*>(lua_touserdata(L, -1))->Columns =
            new std::vector<odbc::TColumn>(odbc::DescribeColumns(stmt->Handle, columns));
        return 1;
    }
    SQLLEN rows = 0;
    SQLRowCount(stmt->Handle, &rows);
    odbc::ReleaseShared(stmt);
    lua_pushnumber(L, double(rows));
    return 1;
}

TObject& OpenCursor(lua_State* L) {
    OpenObject(L, 1, kCursorType, "cursor is closed");
    return ObjectAt(L, 1, kCursorType);
}

int CurClose(lua_State* L) { return CloseWith(L, kCursorType, ""); }

// Reads a text or binary column in pieces; false on a driver error.
bool PushLongColumn(lua_State* L, SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType) {
    const SQLLEN terminator = cType == SQL_C_CHAR ? 1 : 0;
    char buffer[1024];
    std::string value;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, column, cType, buffer, sizeof buffer, &indicator);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) return false;
        if (indicator == SQL_NULL_DATA) {
            lua_pushnil(L);
            return true;
        }
        const SQLLEN room = SQLLEN(sizeof buffer) - terminator;
        value.append(buffer, size_t(indicator == SQL_NO_TOTAL || indicator > room ? room : indicator));
        if (r == SQL_SUCCESS) break;
    }
    lua_pushlstring(L, value.data(), value.size());
    return true;
}

bool PushColumn(lua_State* L, SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT sqlType) {
    const std::string type = odbc::ColumnTypeName(sqlType);
    SQLLEN indicator = 0;
    if (type == "number") {
        double number = 0;
        if (!SQL_SUCCEEDED(SQLGetData(stmt, column, SQL_C_DOUBLE, &number, 0, &indicator))) return false;
        indicator == SQL_NULL_DATA ? lua_pushnil(L) : lua_pushnumber(L, number);
        return true;
    }
    if (type == "boolean") {
        unsigned char bit = 0;
        if (!SQL_SUCCEEDED(SQLGetData(stmt, column, SQL_C_BIT, &bit, 0, &indicator))) return false;
        indicator == SQL_NULL_DATA ? lua_pushnil(L) : lua_pushboolean(L, bit);
        return true;
    }
    return PushLongColumn(L, stmt, column, type == "binary" ? SQL_C_BINARY : SQL_C_CHAR);
}

// cur_fetch (cursor [, table [, mode]]): the next row as values, or into
// the table by number ("n", the default), by name ("a") or both; nil and
// the cursor closed after the last row.
int CurFetch(lua_State* L) {
    TObject& cursor = OpenCursor(L);
    SQLHSTMT stmt = cursor.Shared->Handle;
    const SQLRETURN r = SQLFetch(stmt);
    if (r == SQL_NO_DATA) {
        CloseObject(cursor);
        lua_pushnil(L);
        return 1;
    }
    if (!SQL_SUCCEEDED(r)) return FailOn(L, *cursor.Shared);
    const std::vector<odbc::TColumn>& columns = *cursor.Columns;
    const bool intoTable = lua_istable(L, 2);
    const std::string mode = intoTable ? luaL_optstring(L, 3, "n") : "";
    if (!intoTable) luaL_checkstack(L, int(columns.size()), "too many columns");
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!PushColumn(L, stmt, SQLUSMALLINT(i + 1), columns[i].SqlType)) return FailOn(L, *cursor.Shared);
        if (!intoTable) continue;
        if (mode.find('n') != std::string::npos) {
            lua_pushvalue(L, -1);
            lua_rawseti(L, 2, int(i + 1));
        }
        if (mode.find('a') != std::string::npos) {
            lua_pushvalue(L, -1);
            lua_setfield(L, 2, columns[i].Name.c_str());
        }
        lua_pop(L, 1);
    }
    if (!intoTable) return int(columns.size());
    lua_pushvalue(L, 2);
    return 1;
}

int PushColumnList(lua_State* L, bool types) {
    const std::vector<odbc::TColumn>& columns = *OpenCursor(L).Columns;
    lua_createtable(L, int(columns.size()), 0);
    for (size_t i = 0; i < columns.size(); ++i) {
        lua_pushstring(L, types ? odbc::ColumnTypeName(columns[i].SqlType) : columns[i].Name.c_str());
        lua_rawseti(L, -2, int(i + 1));
    }
    return 1;
}

int CurColNames(lua_State* L) { return PushColumnList(L, false); }
int CurColTypes(lua_State* L) { return PushColumnList(L, true); }

const luaL_Reg kOdbcFunctions[] = {
    {"env_create", EnvCreate},
    {"env_close", EnvClose},
    {"env_connect", EnvConnect},
    {"conn_execute", ConnExecute},
    {"conn_close", ConnClose},
    {"conn_commit", ConnCommit},
    {"conn_rollback", ConnRollback},
    {"conn_setautocommit", ConnSetAutocommit},
    {"cur_close", CurClose},
    {"cur_fetch", CurFetch},
    {"cur_coltypes", CurColTypes},
    {"cur_colnames", CurColNames},
    {nullptr, nullptr},
};

}  // namespace

void OpenOdbcModule(lua_State* L) {
    luaL_register(L, "odbc", kOdbcFunctions);
    lua_pop(L, 1);
}

}  // namespace qrv
