// The tool's start before any window: the switches, the lock, the folders
// and the Lua search patterns.
#include <gtest/gtest.h>

#include <filesystem>

#include <lua.hpp>

#include "DrivercraftTestSupport.h"
#include "app/DrivercraftStart.h"
#include "scripting/ScriptStates.h"
#include "scripting/ToolScriptHost.h"

namespace qrv::drivercraft::testing {
namespace {

TEST(DrivercraftStartTest, SwitchesAreFoundUpperCasedInTheFirstArgument) {
    struct Case {
        std::vector<std::string> Arguments;
        bool Ends;
    };
    // A switch is found anywhere inside the first argument, whatever its case, but its slash is
    // required: "x/UNREGSERVERy" ends the program and "REGSERVER" does not. Later arguments are
    // not looked at, so "/RUN" followed by "/REGSERVER" runs.
    const Case cases[] = {
        {{"/regserver"}, true},      {{"x/UNREGSERVERy"}, true}, {{"/WCopyRegServer"}, true},
        {{"/REGSERVERASSERVICE"}, true}, {{"/RUN"}, false},     {{}, false},
        {{"/RUN", "/REGSERVER"}, false}, {{"REGSERVER"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsEndingSwitch(c.Arguments), c.Ends) << ::testing::PrintToString(c.Arguments);
}

TEST(DrivercraftStartTest, FoldersFollowTheCommonDataFolder) {
    const DrivercraftFolders f = MakeDrivercraftFolders("/srv/data", "/opt/dc");
    EXPECT_EQ(f.ExeDir, "/opt/dc");
    EXPECT_EQ(f.DataDir, "/srv/data/Kavro/Plurex SDK Tandil Server");
    EXPECT_EQ(f.ServerDataDir, f.DataDir);
    EXPECT_EQ(f.ServerBaseDir, f.DataDir + "/SERVERBASE");
    EXPECT_EQ(f.ModulesPrefix, f.DataDir + "/MODULES/");
    // An empty common data folder falls back to /var/lib.
    EXPECT_EQ(MakeDrivercraftFolders("", "/opt/dc").DataDir, "/var/lib/Kavro/Plurex SDK Tandil Server");
}

TEST(DrivercraftStartTest, SwitchMakesNoLockAndASecondCopyEnds) {
    TTempFolder folder;
    const win::Environment environment{{"PROGRAMDATA", folder.Path()}};
    win::TInstanceLock first;
    DrivercraftFolders folders;
    // The switch is checked before the lock is taken, so this outcome leaves no folder on disk and
    // no lock held.
    EXPECT_EQ(PrepareDrivercraftStart({"/regserver"}, environment, "/opt", first, folders),
              StartOutcome::EndedBySwitch);
    EXPECT_FALSE(std::filesystem::exists(folder / "Kavro"));
    EXPECT_FALSE(first.Held());

    ASSERT_EQ(PrepareDrivercraftStart({"/RUN"}, environment, "/opt", first, folders), StartOutcome::Run);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(folders.DataDir, folder.Path() + "/Kavro/Plurex SDK Tandil Server");
    // A normal start makes the parent folder but not the data folder within it. Callers cannot
    // count on DataDir existing.
    EXPECT_TRUE(std::filesystem::exists(folder / "Kavro"));
    EXPECT_FALSE(std::filesystem::exists(folders.DataDir));

    win::TInstanceLock second;
    DrivercraftFolders other;
    // The first lock is still held in this scope, so the second start is turned away without
    // disturbing it. A switch still wins over that, as the next call shows.
    EXPECT_EQ(PrepareDrivercraftStart({}, environment, "/opt", second, other), StartOutcome::AlreadyRunning);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(PrepareDrivercraftStart({"/unregserver"}, environment, "/opt", second, other),
              StartOutcome::EndedBySwitch);
}

TEST(DrivercraftStartTest, LuaHostSeesTheModuleFolders) {
    TTempFolder folder;
    win::TInstanceLock lock;
    DrivercraftFolders folders;
    ASSERT_EQ(PrepareDrivercraftStart({}, {{"PROGRAMDATA", folder.Path()}}, "/opt", lock, folders),
              StartOutcome::Run);
    TToolScriptHost host(folders.DataDir, ProgramServices{});
    lua_State* L = CreateScriptState(host);
    ASSERT_NE(L, nullptr);
    // The chunk returns two values, so the path lies at -2 and the cpath at -1. Both must equal a
    // single pattern, which means Lua's default search places are gone.
    ASSERT_EQ(luaL_dostring(L, "return package.path, package.cpath"), 0);
    // The strings belong to the Lua state, so they are copied and compared before
    // CloseScriptState.
    EXPECT_EQ(std::string(lua_tostring(L, -2)), folders.DataDir + "/MODULES/?.lua");
    EXPECT_EQ(std::string(lua_tostring(L, -1)), folders.DataDir + "/CMODULES/?.so");
    CloseScriptState(L);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
