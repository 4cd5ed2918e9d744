/*
 * Checks what a freshly made Lua state offers a script and what it leaves untouched in the
 * process. The tests run chunks through Run of the fixture, which gives the returned values as one
 * text joined by '|', or look at the state L directly. Where a test needs another data folder, it
 * changes core_.Shell.DataFolder and makes a second state from the same context, because the
 * search paths of L are already set by then. Such a state is closed by the test that made it.
 */
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScriptTestState.h"
#include "scripting/ScriptBinding.h"
#include "win/Sync.h"

namespace {

using StateFactory = ScriptStateTest;

TEST_F(StateFactory, LibraryTablesAndFunctionsExist) {
    for (const char* name : {"server", "time", "others", "lfs", "sqlite3", "bit", "odbc", "json"})
        EXPECT_EQ(Run(std::string("return type(") + name + ")"), "table") << name;
    // The dotted names are looked up by a chunk, so a missing library table would raise an error
    // here instead of giving "nil".
    for (const char* name : {"time.TimeNow", "string.split", "bit.BitAnd", "json.Encode", "odbc.env_create",
                             "server.TableToString", "server.BitToData", "lfs.attributes", "sqlite3.open",
                             "bit.tobit"})
        EXPECT_EQ(Run(std::string("return type(") + name + ")"), "function") << name;
}

TEST_F(StateFactory, ConstantsAndFolderGlobals) {
    // The expected text follows the order of the return list: 0 belongs to OPC_QUALITY_BAD, 192 to
    // OPC_QUALITY_GOOD, and the last figure, 32, to bit.bits.
    EXPECT_EQ(Run("return OPC_QUALITY_BAD, OPC_QUALITY_UNCERTAIN, OPC_QUALITY_GOOD, OPC_QUALITY_COMM_FAILURE,"
                  "OPC_QUALITY_OUT_OF_SERVICE, OPC_QUALITY_DEVICE_FAILURE, OPC_QUALITY_SENSOR_FAILURE,"
                  "OPC_QUALITY_LAST_KNOWN, bit.bits"),
              "0|64|192|24|28|12|16|20|32");
    const std::string data = core_.Shell.DataFolder;
    // DOLUAFILESPATH ends with a slash, so a script can append a file name at once; LUA_MODULES
    // names the same folder without one.
    EXPECT_EQ(Run("return DOLUAFILESPATH"), data + "/MODULES/");
    EXPECT_EQ(Run("return GLOBALPROGRAMDATAFOLDER"), data);
    EXPECT_EQ(Run("return APPLICATIONDIR"), "/opt/qrv/");
    EXPECT_EQ(Run("return LUA_MODULES, C_MODULES"), data + "/MODULES|" + data + "/CMODULES");
}

TEST_F(StateFactory, SearchPathsEndWithTheDataFolderPatterns) {
    const std::string data = core_.Shell.DataFolder;
    const std::string path = Run("return package.path");
    const std::string cpath = Run("return package.cpath");
    const std::string pathEnd = ";" + data + "/MODULES/?.lua";
    const std::string cpathEnd = ";" + data + "/CMODULES/?.so";
    // The lengths are asserted first because the subtraction below is unsigned: with a shorter
    // path it would wrap to a huge position and substr would throw.
    ASSERT_GE(path.size(), pathEnd.size());
    ASSERT_GE(cpath.size(), cpathEnd.size());
    EXPECT_EQ(path.substr(path.size() - pathEnd.size()), pathEnd);
    EXPECT_EQ(cpath.substr(cpath.size() - cpathEnd.size()), cpathEnd);
}

TEST_F(StateFactory, AFolderNameIsNeverReadAsScriptText) {
    // The quote would end a Lua string literal if the folder were pasted into a chunk, and
    // os.exit(3) would then end the whole test process. The name has to arrive in package.path
    // unchanged.
    core_.Shell.DataFolder = "/tmp/a';os.exit(3)--";
    lua_State* other = qrv::CreateLuaState(*context_);
    ASSERT_NE(other, nullptr);
    lua_getglobal(other, "package");
    lua_getfield(other, -1, "path");
    // The text belongs to the Lua state, so it is copied into a std::string before the state is
    // closed.
    const std::string path = lua_tostring(other, -1);
    EXPECT_TRUE(path.ends_with(";/tmp/a';os.exit(3)--/MODULES/?.lua")) << path;
    qrv::CloseLuaState(other);
}

TEST_F(StateFactory, ModulesOfTheDataFolderAreFound) {
    // mkdtemp writes the real folder name over the six X characters, so it needs a writable
    // buffer, and from then on pattern is the folder itself.
    std::string pattern = (std::filesystem::temp_directory_path() / "qrvmodules.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::create_directory(pattern + "/MODULES");
    std::ofstream(pattern + "/MODULES/qrvtestmodule.lua") << "return { answer = 42 }";
    core_.Shell.DataFolder = pattern;
    // This must come after the folder is set and before the state is made, since Lua reads
    // LUA_PATH and LUA_CPATH when its package library is opened.
    context_->SetModuleSearchEnvironment();
    EXPECT_EQ(std::string(std::getenv("LUA_PATH")), pattern + "/MODULES/?.lua");
    EXPECT_EQ(std::string(std::getenv("LUA_CPATH")), pattern + "/CMODULES/?.so");
    lua_State* other = qrv::CreateLuaState(*context_);
    ASSERT_NE(other, nullptr);
    // The stack of the new state is empty, so the two results lie at indexes 1 and 2; a return of
    // 0 means the chunk compiled and ran.
    EXPECT_EQ(luaL_dostring(other, "return require('qrvtestmodule').answer, package.path"), 0);
    EXPECT_EQ(lua_tonumber(other, 1), 42);
    // The same pattern appears twice: once from LUA_PATH, which replaces the default path of Lua,
    // and once from the state factory, which appends the data folder itself.
    EXPECT_EQ(std::string(lua_tostring(other, 2)), pattern + "/MODULES/?.lua;" + pattern + "/MODULES/?.lua");
    qrv::CloseLuaState(other);
    // The environment belongs to the process, so states made by later tests would otherwise search
    // a folder that is removed here.
    unsetenv("LUA_PATH");
    unsetenv("LUA_CPATH");
    std::filesystem::remove_all(pattern);
}

TEST_F(StateFactory, SharedFunctionsAreTheSameValue) {
    // Lua compares functions by identity, so this asks for one shared value in both tables, not
    // for two functions that behave alike.
    EXPECT_EQ(Run("return server.TimeToTimeStamp == time.TimeToTimeStamp,"
                  "server.StringToTimeStamp == time.StringToTimeStamp,"
                  "server.TimeStampToString == time.TimeStampToString,"
                  "server.TimeStampToTime == time.TimeStampToTime"),
              "true|true|true|true");
}

TEST_F(StateFactory, FunctionsOfOthersAreThoseOfServer) {
    EXPECT_EQ(Run("return others.CreateProcess == server.CreateProcess,"
                  "others.TerminateProcess == server.TerminateProcess,"
                  "others.SendSMS == server.SendSMS, others.Sleep == server.Sleep,"
                  "type(others.Ping), server.Ping"),
              "true|true|true|true|function|nil");
}

TEST_F(StateFactory, LaterStatesTakeTheSmallBlocksOfTheFirstAtOnce) {
    // The figure is kept in the context, which both states share. L was made first, so what its
    // allocator cut for a fresh state is what the second one starts from.
    const size_t learned = context_->FreshStateBytes.load();
    EXPECT_EQ(learned, qrv::StateData(L).Allocator.CutBytes());
    lua_State* other = qrv::CreateLuaState(*context_);
    ASSERT_NE(other, nullptr);
    const qrv::TStateAllocator& allocator = qrv::StateData(other).Allocator;
    EXPECT_EQ(allocator.CutBytes(), learned);
    // The first state took a chunk of 64 KB for want of a figure, the
    // second one just what it needs; the rest of both is the same.
    EXPECT_EQ(qrv::StateData(L).Allocator.ReservedBytes() - allocator.ReservedBytes(), 64 * 1024 - learned);
    qrv::CloseLuaState(other);
}

TEST_F(StateFactory, MemoryAScriptFreesIsUsedAgain) {
    // The index runs over 1 to 500, so 20000 rounds overwrite each slot 40 times and leave 19500
    // strings to free, of up to 299 letters plus the digits of i.
    const std::string churn =
        "local t = {} for i = 1, 20000 do t[i % 500 + 1] = ('x'):rep(i % 300) .. i end "
        "collectgarbage() return #t";
    EXPECT_EQ(Run(churn), "500");
    const size_t reserved = qrv::StateData(L).Allocator.ReservedBytes();
    for (int round = 0; round < 3; ++round) EXPECT_EQ(Run(churn), "500");
    // The mark is taken after the first run, when the memory is already in place. Three more runs
    // may add less than a quarter; without reuse they would need roughly three times the strings'
    // memory again.
    EXPECT_LT(qrv::StateData(L).Allocator.ReservedBytes(), reserved + reserved / 4);
}

TEST_F(StateFactory, AFreshStateIsBoundToNothing) {
    EXPECT_EQ(qrv::GetScriptNode(L), nullptr);
    EXPECT_EQ(qrv::GetScriptDevice(L), nullptr);
    EXPECT_EQ(qrv::GetScriptSubDevice(L), nullptr);
    EXPECT_EQ(qrv::GetScriptTag(L), nullptr);
    EXPECT_EQ(qrv::GetScriptCritSection(L), nullptr);
    // An empty stack lets callers read the results of their first chunk from index 1.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(StateFactory, BindingsLiveOutsideTheScript) {
    win::TCriticalSection section;
    qrv::SetScriptCritSection(L, &section);
    // The last argument makes find take '{:::}' as plain text and not as a pattern. The search
    // runs while a section is bound, so a binding kept in a global of such a name would show up.
    EXPECT_EQ(Run("for k in pairs(_G) do if k:find('{:::}', 1, true) then return k end end return 'none'"),
              "none");
    // A script may write a global of this name, but the binding read back next must still be the
    // section and not the number 12345.
    EXPECT_EQ(Run("_G['{:::}CRITSECTION{:::}'] = 12345"), "");
    EXPECT_EQ(qrv::GetScriptCritSection(L), &section);
    // The section is a local of this test and dies before the fixture does, so the state must not
    // keep pointing at it.
    qrv::SetScriptCritSection(L, nullptr);
    EXPECT_EQ(qrv::GetScriptCritSection(L), nullptr);
}

TEST_F(StateFactory, ErrorTextThroughPcall) {
    // The text is compared whole, so the message must carry the function name in front and no
    // chunk name or line number.
    EXPECT_EQ(Run("return pcall(time.TimeToString, 'x')"),
              "false|TimeToString : первый аргумент должен быть числом os.time()");
}

TEST_F(StateFactory, MakingAStateLeavesTheLocaleAlone) {
    // With nullptr setlocale only asks. The answer is copied because a later call may overwrite
    // the buffer it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // One category is moved off its start value, so a state factory that resets the locale would
    // be noticed.
    if (!std::setlocale(LC_NUMERIC, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    const std::string changed = std::setlocale(LC_ALL, nullptr);
    qrv::CloseLuaState(qrv::CreateLuaState(*context_));
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), changed);
    // The locale holds for the whole process and is put back for the tests that follow.
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(StateFactory, SetScriptLocaleSetsC) {
    qrv::SetScriptLocale();
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST_F(StateFactory, TranslatedCatalogueEntriesReachTheMessages) {
    // Without a catalogue every entry stays its source text.
    EXPECT_EQ(context_->Messages.Text(qrv::TScriptMessage::StringLength8), "длина строки должна быть 8 символов");
    // The message is put together from the argument's position and the expected type: 2 gives
    // "второй аргумент", String the rest.
    EXPECT_EQ(context_->Messages.ArgumentMust(2, qrv::TScriptMessage::String), "второй аргумент должен быть строкой");
}

}  // namespace
