/*
 * Loads the SQLite module into a plain Lua state and checks it from Lua chunks, most of the work
 * being done by asserts and return values inside the chunk. SetUp gives each test a new state and
 * its own temporary folder, so neither metatables nor database files carry over. Run joins the
 * results with "|", or returns the message after "error: ". Statements are finalized before their
 * database is closed wherever the close is expected to succeed, because an open statement makes it
 * report BUSY.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <string>

#include "scripting/lsqlite/Sqlite3Module.h"

namespace {

// A plain engine state with the module as the global `sqlite3` and a
// temporary database path in DBPATH.
class SqliteModule : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrvsqlite.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp writes the real name over the X characters in place, so the folder is copied
        // from pattern after the call.
        folder_ = pattern;
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_pushcfunction(L, qrv::OpenSqlite3Module);
        // The open function returns the module table, which becomes a global here instead of going
        // through require.
        lua_call(L, 0, 1);
        lua_setglobal(L, "sqlite3");
        lua_pushstring(L, (folder_ + "/test.db").c_str());
        lua_setglobal(L, "DBPATH");
    }
    void TearDown() override {
        // Closing the state runs the finalizers of databases and statements still alive, so files
        // are let go before the folder is removed.
        lua_close(L);
        std::filesystem::remove_all(folder_);
    }

    std::string Run(const std::string& code) {
        if (luaL_dostring(L, code.c_str()) != 0) {
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, 0);
            return message;
        }
        std::string joined;
        for (int i = 1; i <= lua_gettop(L); ++i) {
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            // The text is read without its length, so a result would be cut at a zero byte. The
            // chunks return blob lengths, not blobs.
            joined += (i > 1 ? "|" : "") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return joined;
    }

    std::string folder_;
    lua_State* L = nullptr;
};

TEST_F(SqliteModule, ModuleFunctionsAndConstants) {
    EXPECT_EQ(Run("return sqlite3.OK, sqlite3.ERROR, sqlite3.BUSY, sqlite3.CONSTRAINT, sqlite3.MISUSE,"
                  " sqlite3.ROW, sqlite3.DONE"),
              "0|1|5|19|21|100|101");
    EXPECT_EQ(Run("return type(sqlite3.version()), sqlite3.complete('select 1;'), sqlite3.complete('select')"),
              "string|true|false");
}

TEST_F(SqliteModule, ExecPrepareBindAndGet) {
    // Two rows go in, hence rowid 2, 1 change by the last insert and 2 in total. The reset is
    // needed before new values can be bound, since SQLite refuses to bind to a statement that has
    // been stepped. Parameters and the tables of values count from 1, but get_value, get_name and
    // get_type count columns from 0: get_value(1) is the name "two". The blob "\0\1" has length 2,
    // so its zero byte was not taken as an end.
    EXPECT_EQ(Run(R"lua(
        local db = assert(sqlite3.open(DBPATH))
        assert(db:exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, v REAL, b BLOB)") == sqlite3.OK)
        local st = db:prepare("INSERT INTO t (name, v, b) VALUES (?, ?, ?)")
        assert(st:bind_parameter_count() == 3)
        assert(st:bind_values("one", 1.5, nil) == sqlite3.OK)
        assert(st:step() == sqlite3.DONE)
        assert(st:reset() == sqlite3.OK)
        assert(st:bind(1, "two") == sqlite3.OK and st:bind(2, 2) == sqlite3.OK)
        assert(st:bind_blob(3, "\0\1") == sqlite3.OK)
        assert(st:step() == sqlite3.DONE)
        assert(st:finalize() == sqlite3.OK and not st:isopen())
        local rowid, changes, total = db:last_insert_rowid(), db:changes(), db:total_changes()
        local q = db:prepare("SELECT id, name, v, length(b) AS n FROM t WHERE name = :name")
        assert(q:bind_names({name = "two"}) == sqlite3.OK)
        assert(q:bind_parameter_name(1) == ":name")
        assert(q:step() == sqlite3.ROW)
        local values, named = q:get_values(), q:get_named_values()
        local out = { q:columns(), q:get_value(1), q:get_name(2), q:get_type(1),
                      table.concat(q:get_names(), ","), values[3], named.n, select("#", q:get_uvalues()) }
        q:finalize()
        assert(db:close() == sqlite3.OK and not db:isopen())
        return rowid, changes, total, unpack(out)
    )lua"),
              "2|1|2|4|two|v|TEXT|id,name,v,n|2|2|4");
}

TEST_F(SqliteModule, RowIterators) {
    // The same two rows are read as arrays, as tables keyed by column name and as separate values.
    // NULL becomes nil, hence tostring. With urows the first column must not be NULL, because a
    // Lua for loop ends when its first variable is nil.
    EXPECT_EQ(Run(R"lua(
        local db = sqlite3.open_memory()
        db:exec("CREATE TABLE t (a, b); INSERT INTO t VALUES (1, 'x'); INSERT INTO t VALUES (2, NULL)")
        local out = {}
        for row in db:rows("SELECT a, b FROM t ORDER BY a") do out[#out + 1] = row[1] .. tostring(row[2]) end
        for row in db:nrows("SELECT a, b FROM t ORDER BY a") do out[#out + 1] = row.a .. tostring(row.b) end
        for a, b in db:urows("SELECT a, b FROM t ORDER BY a") do out[#out + 1] = a .. tostring(b) end
        local st = db:prepare("SELECT a FROM t ORDER BY a")
        for a in st:urows() do out[#out + 1] = tostring(a) end
        st:finalize()
        db:close()
        return table.concat(out, " ")
    )lua"),
              "1x 2nil 1x 2nil 1x 2nil 1 2");
}

TEST_F(SqliteModule, ExecCallbackCanAbortAndErrorsPassThrough) {
    // The callback gets the user value, the column count, the values as text and the names: "u21k"
    // is u, 2 columns, value 1 and name k. Returning 1 on the second row stops the query, so the
    // third is not seen and exec gives ABORT. A Lua error in the callback reaches pcall with its
    // message unchanged.
    EXPECT_EQ(Run(R"lua(
        local db = sqlite3.open_memory()
        db:exec("CREATE TABLE t (a); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); INSERT INTO t VALUES (3)")
        local seen = {}
        local code = db:exec("SELECT a, 'k' AS k FROM t ORDER BY a", function(udata, n, values, names)
          seen[#seen + 1] = udata .. n .. values[1] .. names[2]
          if values[1] == "2" then return 1 end
          return 0
        end, "u")
        local ok, message = pcall(db.exec, db, "SELECT a FROM t", function() error("inside", 0) end)
        db:close()
        return code == sqlite3.ABORT, table.concat(seen, ","), ok, message
    )lua"),
              "true|u21k,u22k|false|inside");
}

TEST_F(SqliteModule, ErrorsAndClosedObjects) {
    // A failed prepare returns nil and a code, while rows raises an error. errcode and errmsg are
    // read at once, as the next call on the database would replace them. The final close gives 0,
    // which also shows that the failed rows call left no statement open.
    EXPECT_EQ(Run(R"lua(
        local db = sqlite3.open_memory()
        local st, code = db:prepare("SELEKT 1")
        local errcode, errmsg = db:errcode(), db:errmsg()
        local ok, message = pcall(function() for r in db:rows("SELECT * FROM missing") do end end)
        local busy = db:prepare("SELECT 1")
        local closeWhileBusy = db:close()
        busy:finalize()
        local closed = db:close()
        local useClosed = pcall(db.exec, db, "SELECT 1")
        return st, code, errcode, errmsg:find("syntax") ~= nil, ok, message:find("no such table") ~= nil,
               closeWhileBusy == sqlite3.BUSY, closed, useClosed
    )lua"),
              "nil|1|1|true|false|true|true|0|false");
    const std::string opened = Run("return sqlite3.open('/nonexistent-folder/x.db')");
    // Only the start is compared, nil and the code 14, since a message text follows it.
    EXPECT_EQ(opened.substr(0, 6), "nil|14") << opened;
}

TEST_F(SqliteModule, UnboundTypesAreRefused) {
    const std::string result = Run(R"lua(
        local db = sqlite3.open_memory()
        local st = db:prepare("SELECT ?")
        return pcall(st.bind, st, 1, {})
    )lua");
    // Binding a table raises an error; its wording is left open here, unlike the count mismatch
    // below.
    EXPECT_EQ(result.substr(0, 6), "false|") << result;
    EXPECT_EQ(Run("local db = sqlite3.open_memory() local st = db:prepare('SELECT ?, ?')"
                  " return pcall(st.bind_values, st, 1)"),
              "false|incorrect number of parameters to bind (1 given, 2 to bind)");
}

// The metatables are made by the first object of their kind: whichever
// function makes it, every object of the kind gets the same whole one.
struct TFirstObjects {
    const char* OpenFirst;
    const char* OpenSecond;
    const char* StatementFirst;
};

class SqliteFirstObjects : public SqliteModule, public ::testing::WithParamInterface<TFirstObjects> {};

TEST_P(SqliteFirstObjects, GiveTheWholeMetatable) {
    const TFirstObjects& c = GetParam();
    // StatementFirst makes the first statement of the state, so it decides which function builds
    // the statement metatable; the later prepare must find that same one. The counts 18 and 27
    // cover every entry, so adding or removing a method changes them. mt.__index == mt is what
    // lets method calls find their functions in the metatable.
    EXPECT_EQ(Run(std::string(R"lua(
        local function count(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end
        local db = )lua") + c.OpenFirst + "\n local other = " + c.OpenSecond + "\n local rows = 0\n" +
                  c.StatementFirst + R"lua(
        local st = other:prepare("SELECT 2")
        local mt = getmetatable(st)
        return rows, getmetatable(db) == getmetatable(other), count(getmetatable(db)), mt.__index == mt,
          count(mt), mt == getmetatable(db:prepare("SELECT 3")), st:step() == sqlite3.ROW and st:get_value(0)
    )lua"),
              "1|true|18|true|27|true|2");
}

// The cases pair both ways of opening with the four ways of making a first statement. It has to be
// a new Lua state each time, which SetUp provides, or the metatables would already exist.
INSTANTIATE_TEST_SUITE_P(
    SqliteModule, SqliteFirstObjects,
    ::testing::Values(
        TFirstObjects{"sqlite3.open(DBPATH)", "sqlite3.open_memory()",
                      "for _ in db:rows('SELECT 1') do rows = rows + 1 end"},
        TFirstObjects{"sqlite3.open_memory()", "sqlite3.open(DBPATH)",
                      "for _ in db:nrows('SELECT 1') do rows = rows + 1 end"},
        TFirstObjects{"sqlite3.open_memory()", "sqlite3.open_memory()",
                      "for _ in db:urows('SELECT 1') do rows = rows + 1 end"},
        TFirstObjects{"sqlite3.open(DBPATH)", "sqlite3.open(DBPATH)",
                      "rows = db:prepare('SELECT 1'):step() == sqlite3.ROW and 1"}));

TEST_F(SqliteModule, GarbageCollectionInAnyOrder) {
    // Nothing is closed or finalized, so the collector may meet a database before its statement.
    // Every second statement has been stepped and is left in the middle of its row. The collection
    // runs twice because Lua calls the finalizer of a userdata in one cycle and frees its memory
    // in a later one.
    EXPECT_EQ(Run(R"lua(
        for i = 1, 50 do
          local db = sqlite3.open(DBPATH)
          local st = db:prepare("SELECT 1")
          if i % 2 == 0 then st:step() end
        end
        collectgarbage() collectgarbage()
        return "ok"
    )lua"),
              "ok");
}

}  // namespace
