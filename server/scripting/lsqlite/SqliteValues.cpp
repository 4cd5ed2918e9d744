/*
 * Converts values between Lua and SQLite for the database and statement objects. BindValue picks
 * the SQL type from the Lua type and PushColumnValue the reverse, so a boolean comes back as a
 * number. PushRow builds a whole row from PushColumnValue in the shape its caller asks for.
 */
#include <cmath>
#include <cstdint>

#include "scripting/lsqlite/SqliteObjects.h"

namespace qrv::lsqlite {

void PushColumnValue(lua_State* L, sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        // Lua numbers are doubles, so integers are exact up to 2^53 and may be rounded beyond it.
        case SQLITE_INTEGER: lua_pushnumber(L, double(sqlite3_column_int64(stmt, column))); break;
        case SQLITE_FLOAT: lua_pushnumber(L, sqlite3_column_double(stmt, column)); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The pointer is fetched before the size, the order SQLite advises, so that the size
            // fits the fetched form. The explicit length keeps embedded zero bytes.
            const void* bytes = sqlite3_column_blob(stmt, column);
            lua_pushlstring(L, static_cast<const char*>(bytes), size_t(sqlite3_column_bytes(stmt, column)));
            break;
        }
        default: lua_pushnil(L); break;
    }
}

namespace {

// Whole numbers that an integer holds exactly bind as integers.
bool IsWhole(double value) {
    // 3.0 passes and 2.5 does not. The upper bound is exclusive because 2^63 itself does not fit
    // int64_t. NaN fails the first comparison and the infinities fail the bounds, so all of these
    // bind as doubles.
    return std::trunc(value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0;
}

}  // namespace

int BindValue(lua_State* L, sqlite3_stmt* stmt, int n, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return sqlite3_bind_null(stmt, n);
        case LUA_TBOOLEAN: return sqlite3_bind_int(stmt, n, lua_toboolean(L, index));
        case LUA_TNUMBER: {
            const double value = lua_tonumber(L, index);
            return IsWhole(value) ? sqlite3_bind_int64(stmt, n, int64_t(value))
                                  : sqlite3_bind_double(stmt, n, value);
        }
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            // SQLite copies the text, so the Lua string may be popped or collected right after the
            // call.
            return sqlite3_bind_text64(stmt, n, text, length, SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        default:
            return luaL_error(L, "bind: a %s value cannot be bound to parameter %d", luaL_typename(L, index), n);
    }
}

int PushRow(lua_State* L, sqlite3_stmt* stmt, TRowShape shape) {
    // Unlike sqlite3_column_count, this is 0 when no row is current.
    const int columns = sqlite3_data_count(stmt);
    if (shape == TRowShape::Unpacked) {
        luaL_checkstack(L, columns, "too many columns");
        for (int i = 0; i < columns; ++i) PushColumnValue(L, stmt, i);
        return columns;
    }
    lua_createtable(L, shape == TRowShape::Array ? columns : 0, shape == TRowShape::Named ? columns : 0);
    for (int i = 0; i < columns; ++i) {
        PushColumnValue(L, stmt, i);
        // A NULL column is nil in either table, so its index or name is absent. Of two columns
        // with the same name, the later one decides the named entry.
        if (shape == TRowShape::Array)
            lua_rawseti(L, -2, i + 1);
        else
            lua_setfield(L, -2, sqlite3_column_name(stmt, i));
    }
    return 1;
}

}  // namespace qrv::lsqlite
