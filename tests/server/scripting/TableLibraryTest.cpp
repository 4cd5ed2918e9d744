/*
 * Checks the round trip of tables through text and the splitting of strings, as a script sees
 * them. TableToString writes Lua source that returns a list of numbered tables, in which {n}
 * stands for the table of that number; StringToTable runs such text and links the references
 * again. Errors are taken through pcall, so they show up as "false|" and the message.
 */
#include <string>

#include "ScriptTestState.h"

namespace {

using TableLibrary = ScriptStateTest;

TEST_F(TableLibrary, TableToStringExactText) {
    EXPECT_EQ(Run("return server.TableToString({1, 2, a = 'x'})"),
              "return {\n-- Table: {1}\n{\n   1,\n   2,\n   [\"a\"]=\"x\",\n},\n}");
}

TEST_F(TableLibrary, NestedTablesAreNumberedAsMet) {
    // The outer table is 1; its list item is met before the named field, so {true} becomes 2 and
    // {5} becomes 3.
    EXPECT_EQ(Run("return server.TableToString({{true}, k = {5}})"),
              "return {\n-- Table: {1}\n{\n   {2},\n   [\"k\"]={3},\n},\n-- Table: {2}\n{\n   true,\n},\n"
              "-- Table: {3}\n{\n   5,\n},\n}");
}

TEST_F(TableLibrary, SharedAndCyclicTablesSurvive) {
    // Identity must survive and not just content: t holds itself, s hangs under two fields, and s
    // is also a key, which is why r[r.a] finds 'key'.
    EXPECT_EQ(Run("local t = {} t.self = t local s = {1} t.a = s t.b = s t[s] = 'key'"
                  " local r = server.StringToTable(server.TableToString(t))"
                  " return r.self == r, r.a == r.b, r.a[1], r[r.a]"),
              "true|true|1|key");
}

TEST_F(TableLibrary, UnsupportedValuesAreLeftOutBooleanKeysStay) {
    // A function and a userdata have no source form, so their fields vanish without an error.
    EXPECT_EQ(Run("return server.TableToString({f = print, [true] = 1, u = io.stdout})"),
              "return {\n-- Table: {1}\n{\n   [true]=1,\n},\n}");
    EXPECT_EQ(Run("return server.StringToTable(server.TableToString({[true] = 'y'}))[true]"), "y");
}

TEST_F(TableLibrary, StringToTableRefusesWhatItCannotRead) {
    EXPECT_EQ(Run("return server.StringToTable('return {')"), "nil");
    // Run as code, this binary chunk would return a well-formed list, so nil shows that
    // precompiled text is refused as such.
    EXPECT_EQ(Run("return server.StringToTable(string.dump(function() return {{}} end))"), "nil");
    // This text compiles but finds no print when it runs. Unlike a syntax error, which gives nil,
    // a failure at run time is raised to the caller.
    const std::string global = Run("return pcall(server.StringToTable, 'return {print(1)}')");
    EXPECT_EQ(global.substr(0, 6), "false|");
    EXPECT_NE(global.find("attempt to call global 'print'"), std::string::npos) << global;
}

TEST_F(TableLibrary, ArgumentErrors) {
    EXPECT_EQ(Run("return pcall(server.TableToString, {}, {})"),
              "false|TableToString : ошибка в количестве параметров");
    EXPECT_EQ(Run("return pcall(server.TableToString, 'x')"),
              "false|TableToString : первый аргумент должен быть table");
    EXPECT_EQ(Run("return pcall(server.StringToTable)"), "false|StringToTable : ошибка в количестве параметров");
    EXPECT_EQ(Run("return pcall(server.StringToTable, {})"),
              "false|StringToTable : первый аргумент должен быть строкой");
}

TEST_F(TableLibrary, ChunkFunctionsAreGlobalsLookedUpPerCall) {
    EXPECT_EQ(Run("server.TableToString({}) return type(tabletoString), type(tablefromString)"),
              "function|function");
    // A script that redefines the global changes what server.TableToString does from the next call
    // on.
    EXPECT_EQ(Run("tabletoString = function() return 'mine' end return server.TableToString({})"), "mine");
    // Level 0 keeps Lua from putting a position before the text, so 'boom' can be compared
    // exactly.
    EXPECT_EQ(Run("tabletoString = function() error('boom', 0) end return pcall(server.TableToString, {})"),
              "false|boom");
}

TEST_F(TableLibrary, StringSplit) {
    struct Case {
        const char* call;
        const char* result;
    };
    // The first figure of a result is the number of parts. An empty part inside is kept (a,b,,c
    // gives 4), one at the end is dropped (a,b, gives 2), and a line break separates just like the
    // given separator.
    const Case cases[] = {
        {"string.split('a,b,,c', ',')", "4|a|b||c"},
        {"string.split('a,b,', ',')", "2|a|b"},
        {"string.split('', ',')", "0"},
        {"string.split('a\\nb;c', ';')", "3|a|b|c"},
        {"('x--y'):split('--')", "2|x|y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(std::string("local t = ") + c.call + " return #t, unpack(t)"), c.result) << c.call;
    EXPECT_EQ(Run("return pcall(string.split, 'a')"), "false|StringSplit : ошибка в количестве параметров");
    EXPECT_EQ(Run("return pcall(string.split, 'a', 1)"), "false|StringSplit : второй аргумент должен быть строкой");
    EXPECT_EQ(Run("return pcall(string.split, {}, ',')"), "false|StringSplit : первый аргумент должен быть строкой");
}

}  // namespace
