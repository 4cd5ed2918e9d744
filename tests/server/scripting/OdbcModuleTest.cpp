/*
 * Runs the odbc Lua module against a real SQLite database through unixODBC. The suite setup writes
 * the ini files and sets the environment before a test connects, and each test then deletes the
 * database file and gets a fresh Lua state from the base class. The scripts close cursors, then
 * connections, then environments, because an environment with open connections refuses to close.
 * Without the driver file the tests are skipped.
 */
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScriptTestState.h"
#include "support/TempFolder.h"

// unixODBC's libodbcinst, which the driver manager loads and unloads again,
// keeps the ini entries it read (a plain C client shows the same). It is
// kept loaded so the leak sanitizer can name it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libodbcinst.so\n"; }

namespace {

constexpr const char* kSqliteOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// A DSN "qrvtest" on a database in a temporary folder, through ini files of
// that folder only. unixODBC reads the ini files once per process, so the
// folder is made once and kept until the process ends; every test starts
// with an empty database.
class OdbcModule : public ScriptStateTest {
protected:
    static void SetUpTestSuite() {
        folder_ = DsnFolder();
        if (folder_.empty()) return;
        setenv("ODBCSYSINI", folder_.c_str(), 1);
        setenv("ODBCINI", (folder_ + "/odbc.ini").c_str(), 1);
        // RTLD_NODELETE keeps the library mapped even after the driver manager closes its own
        // handle. The result is not checked: where the library is missing, the tests go on without
        // it.
        dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    }
    static void TearDownTestSuite() {
        unsetenv("ODBCSYSINI");
        unsetenv("ODBCINI");
    }
    void SetUp() override {
        // A skip or failed assertion leaves SetUp at once, so the base setup below has not run.
        // The database file is removed before that setup; a file that does not exist is no error.
        if (!std::filesystem::exists(kSqliteOdbcDriver)) GTEST_SKIP() << "no SQLite ODBC driver";
        ASSERT_FALSE(folder_.empty()) << "cannot make a temporary folder";
        std::filesystem::remove(folder_ + "/test.db");
        ScriptStateTest::SetUp();
    }
    void TearDown() override {
        // Runs after a skipped SetUp too, where there is no base setup to undo.
        if (L) ScriptStateTest::TearDown();
    }

    // Gives the path of the folder, with both ini files already written by the constructor of the
    // local type. The static object is made on the first call and destroyed at process exit. If
    // the suite is set up again in the same process, it gets the same path, which the ini entries
    // already read still name.
    static std::string DsnFolder() {
        struct TDsnFolder : TTempFolder {
            TDsnFolder() {
                std::ofstream(*this / "odbcinst.ini") << "[QrvSQLite3]\nDriver=" << kSqliteOdbcDriver << "\n";
                std::ofstream(*this / "odbc.ini") << "[qrvtest]\nDriver=QrvSQLite3\nDatabase=" << Path()
                                                  << "/test.db\n";
            }
        };
        static const TDsnFolder folder;
        return folder.Path();
    }

    static inline std::string folder_;
};

// Rows 1 and 2 are committed and row 3 is rolled back, so two rows are read. The fetch after the
// last row returns nil and closes the cursor, which is why cur_close then gives false. Closing the
// environment early returns false with a message and leaves it usable, so it closes properly once
// the connection is gone.
TEST_F(OdbcModule, RoundTripThroughTheDsn) {
    EXPECT_EQ(Run(R"lua(
        local env = odbc.env_create()
        local conn = assert(odbc.env_connect(env, "qrvtest"))
        assert(odbc.conn_execute(conn, "CREATE TABLE t (id INTEGER, name TEXT)"))
        assert(odbc.conn_setautocommit(conn, false))
        assert(odbc.conn_execute(conn, "INSERT INTO t VALUES (1, 'one')"))
        assert(odbc.conn_execute(conn, "INSERT INTO t VALUES (2, 'two')"))
        assert(odbc.conn_commit(conn))
        assert(odbc.conn_execute(conn, "INSERT INTO t VALUES (3, 'three')"))
        assert(odbc.conn_rollback(conn))
        local cur = assert(odbc.conn_execute(conn, "SELECT id, name FROM t ORDER BY id"))
        local names, types = odbc.cur_colnames(cur), odbc.cur_coltypes(cur)
        local rows = {}
        local row = odbc.cur_fetch(cur, {}, "a")
        while row do
          rows[#rows + 1] = row.id .. "=" .. row.name
          row = odbc.cur_fetch(cur, {}, "a")
        end
        -- the last fetch closed the cursor
        local closedAgain = odbc.cur_close(cur)
        local busyEnv, busyText = odbc.env_close(env)
        assert(odbc.conn_close(conn) and odbc.env_close(env))
        return table.concat(names, ","), table.concat(types, ","), table.concat(rows, ","), closedAgain,
               busyEnv, busyText
    )lua"),
              "id,name|number,string|1=one,2=two|false|false|there are open connections");
}

// Mode "na" stores each column under both its number and its name, so row[1] and row.n are both
// 2.5. Without a table, cur_fetch returns the columns as separate results. The text of 3000
// characters must arrive whole, NULL becomes nil, and a failed statement returns nil and a message
// instead of raising an error.
TEST_F(OdbcModule, ValuesByMode) {
    EXPECT_EQ(Run(R"lua(
        local env = odbc.env_create()
        local conn = odbc.env_connect(env, "qrvtest")
        odbc.conn_execute(conn, "CREATE TABLE v (n REAL, s TEXT, z TEXT)")
        local changed = odbc.conn_execute(conn, "INSERT INTO v VALUES (2.5, '" .. string.rep("x", 3000) .. "', NULL)")
        local cur = odbc.conn_execute(conn, "SELECT n, s, z FROM v")
        local row = odbc.cur_fetch(cur, {}, "na")
        odbc.cur_close(cur)
        cur = odbc.conn_execute(conn, "SELECT n, z FROM v")
        local n, z = odbc.cur_fetch(cur)
        odbc.cur_close(cur)
        local failed, message = odbc.conn_execute(conn, "SELECT * FROM missing")
        odbc.conn_close(conn)
        odbc.env_close(env)
        return changed, row[1], row.n, #row.s, row.z, n, z, failed, message:find("missing") ~= nil
    )lua"),
              "1|2.5|2.5|3000|nil|2.5|nil|nil|true");
}

// The table is created while autocommit is still on, so it outlives the rollback; only row 1 is
// lost. The insert through the second connection shows that no lock was left behind, and the count
// of 1 is that new row: a commit on close would give 2.
TEST_F(OdbcModule, ClosingRollsBackAnOpenTransaction) {
    EXPECT_EQ(Run(R"lua(
        local env = odbc.env_create()
        local conn = odbc.env_connect(env, "qrvtest")
        odbc.conn_execute(conn, "CREATE TABLE w (a INTEGER)")
        odbc.conn_setautocommit(conn, false)
        odbc.conn_execute(conn, "INSERT INTO w VALUES (1)")
        local closed = odbc.conn_close(conn)
        local other = odbc.env_connect(env, "qrvtest")
        local inserted = odbc.conn_execute(other, "INSERT INTO w VALUES (2)")
        local cur = odbc.conn_execute(other, "SELECT COUNT(*) FROM w")
        local count = odbc.cur_fetch(cur)
        odbc.cur_close(cur)
        odbc.conn_close(other)
        odbc.env_close(env)
        return closed, inserted, count
    )lua"),
              "true|1|1");
}

// The metatables of the three kinds are made by their first objects: a kind
// is checked alike before and after, and every object of it shares one.
TEST_F(OdbcModule, KindsAreTheSameBeforeAndAfterTheirFirstObject) {
    // Each call passes a wrong argument, and select(2, ...) drops pcall's false so that only the
    // message remains.
    const std::string checks =
        "return select(2, pcall(odbc.env_close, {})), select(2, pcall(odbc.conn_close, io.stdout)),"
        "select(2, pcall(odbc.cur_fetch, {}))";
    // Must run before the first env_create in this state, or the check without existing metatables
    // would not be tested.
    const std::string before = Run(checks);
    EXPECT_EQ(before,
              "bad argument #1 to '?' (qrv.odbc.environment expected, got table)|"
              "bad argument #1 to '?' (qrv.odbc.connection expected, got userdata)|"
              "bad argument #1 to '?' (qrv.odbc.cursor expected, got table)");
    // Two environments and two cursors are needed to compare metatables within a kind. The __name
    // fields differ from the kind names in the argument errors, so both are checked.
    EXPECT_EQ(Run(R"lua(
        local env, other = odbc.env_create(), odbc.env_create()
        local conn = assert(odbc.env_connect(env, "qrvtest"))
        local cur = assert(odbc.conn_execute(conn, "SELECT 1"))
        local second = assert(odbc.conn_execute(conn, "SELECT 2"))
        local e, c, k = getmetatable(env), getmetatable(conn), getmetatable(cur)
        local shape = e == getmetatable(other) and k == getmetatable(second) and e ~= c and c ~= k
        local value = odbc.cur_fetch(second)
        odbc.cur_close(cur) odbc.cur_close(second) odbc.conn_close(conn) odbc.env_close(env) odbc.env_close(other)
        return shape, e.__name, c.__name, k.__name, type(k.__gc), value
    )lua"),
              "true|ODBC environment|ODBC connection|ODBC cursor|function|2");
    EXPECT_EQ(Run(checks), before);
}

TEST_F(OdbcModule, FailuresAreTheDriversOwn) {
    // The message comes from the driver manager and may vary, so only the leading nil is compared.
    // A wrong argument type raises a Lua error instead, hence the pcall below.
    const std::string result = Run("local env = odbc.env_create() return odbc.env_connect(env, 'nosuchdsn')");
    EXPECT_EQ(result.substr(0, 4), "nil|") << result;
    EXPECT_NE(Run("return pcall(odbc.cur_fetch, 5)").find("bad argument #1"), std::string::npos);
}

}  // namespace
