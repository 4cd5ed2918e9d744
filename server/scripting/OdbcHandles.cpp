#include "scripting/OdbcHandles.h"

namespace qrv::odbc {

TSharedHandle* AllocateShared(SQLSMALLINT type, TSharedHandle* parent) {
    SQLHANDLE handle = SQL_NULL_HANDLE;
    const SQLRETURN r = SQLAllocHandle(type, parent ? parent->Handle : SQL_NULL_HANDLE, &handle);
    if (!SQL_SUCCEEDED(r)) return nullptr;
    if (type == SQL_HANDLE_ENV) SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    auto* shared = new TSharedHandle{type, handle, parent};
    if (parent) {
        ++parent->Users;
        ++parent->Children;
    }
    return shared;
}

namespace {

// A transaction left open in manual-commit mode keeps a connection from
// disconnecting; what it did was never committed, so it is rolled back.
void Disconnect(SQLHDBC connection) {
    if (SQL_SUCCEEDED(SQLDisconnect(connection))) return;
    SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK);
    SQLDisconnect(connection);
}

}  // namespace

void ReleaseShared(TSharedHandle* shared) {
    while (shared && --shared->Users == 0) {
        if (shared->Type == SQL_HANDLE_DBC) Disconnect(shared->Handle);
        SQLFreeHandle(shared->Type, shared->Handle);
        TSharedHandle* parent = shared->Parent;
        if (parent) --parent->Children;
        delete shared;
        shared = parent;
    }
}

std::string DiagnosticText(SQLSMALLINT type, SQLHANDLE handle) {
    std::string text;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRec(type, handle, record, state, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(r)) break;
        if (!text.empty()) text += "\n";
        text += reinterpret_cast<const char*>(message);
    }
    return text.empty() ? "unknown ODBC error" : text;
}

std::vector<TColumn> DescribeColumns(SQLHSTMT statement, SQLSMALLINT count) {
    std::vector<TColumn> columns(size_t(count > 0 ? count : 0));
    for (SQLSMALLINT i = 0; i < count; ++i) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(statement, SQLUSMALLINT(i + 1), name, sizeof name, &nameLength, &columns[size_t(i)].SqlType,
                       &size, &decimals, &nullable);
        columns[size_t(i)].Name = reinterpret_cast<const char*>(name);
    }
    return columns;
}

const char* ColumnTypeName(SQLSMALLINT sqlType) {
    switch (sqlType) {
        case SQL_DECIMAL: case SQL_NUMERIC: case SQL_SMALLINT: case SQL_INTEGER: case SQL_REAL:
        case SQL_FLOAT: case SQL_DOUBLE: case SQL_TINYINT: case SQL_BIGINT:
            return "number";
        case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return "binary";
        case SQL_BIT: return "boolean";
        case SQL_TYPE_DATE: case SQL_DATE: return "date";
        case SQL_TYPE_TIME: case SQL_TIME: return "time";
        case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return "datetime";
        default: return "string";
    }
}

}  // namespace qrv::odbc
