#pragma once
// The ODBC handles behind the objects of `odbc`. A connection keeps its
// environment and a cursor its connection, whatever order the collector
// frees the script objects in: a handle is freed when its script object is
// gone and nothing depends on it any more.
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace qrv::odbc {

struct TSharedHandle {
    SQLSMALLINT Type = 0;
    SQLHANDLE Handle = SQL_NULL_HANDLE;
    TSharedHandle* Parent = nullptr;
    int Users = 1;  // the script object and every dependent handle
    int Children = 0;
    bool Closed = false;  // closed by the script; the object stays
};

// Allocates a handle of the type under the parent (null for an
// environment); null on failure.
TSharedHandle* AllocateShared(SQLSMALLINT type, TSharedHandle* parent);
// Drops one user; frees the handle (disconnecting a connection, which rolls
// back a transaction left open) and releases the parent when the last one
// is gone.
void ReleaseShared(TSharedHandle* shared);

// The diagnostic records of the handle, one per line.
std::string DiagnosticText(SQLSMALLINT type, SQLHANDLE handle);

// What a cursor knows of its result columns.
struct TColumn {
    std::string Name;
    SQLSMALLINT SqlType = 0;
};
std::vector<TColumn> DescribeColumns(SQLHSTMT statement, SQLSMALLINT count);
// The type name LuaSQL gives a column type.
const char* ColumnTypeName(SQLSMALLINT sqlType);

}  // namespace qrv::odbc
