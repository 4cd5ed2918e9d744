#include "win/Folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "win/Files.h"

namespace {

TEST(Folders, CommonAppDataFolderRules) {
    const struct {
        const char* what;
        win::Environment env;
        uid_t uid;
        std::string expected;
    } cases[] = {
        {"PROGRAMDATA wins for root", {{"PROGRAMDATA", "/srv/data/"}, {"XDG_DATA_HOME", "/x"}}, 0, "/srv/data"},
        {"PROGRAMDATA wins for a user", {{"PROGRAMDATA", "/srv/data"}, {"HOME", "/home/u"}}, 1000, "/srv/data"},
        {"root", {{"HOME", "/root"}, {"XDG_DATA_HOME", "/x"}}, 0, "/var/lib"},
        {"empty PROGRAMDATA counts as unset", {{"PROGRAMDATA", ""}}, 0, "/var/lib"},
        {"user with XDG_DATA_HOME", {{"XDG_DATA_HOME", "/home/u/data/"}, {"HOME", "/home/u"}}, 1000,
         "/home/u/data"},
        {"user without XDG_DATA_HOME", {{"HOME", "/home/u/"}}, 1000, "/home/u/.local/share"},
        {"relative XDG_DATA_HOME is ignored", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}}, 1000,
         "/home/u/.local/share"},
        {"home at the root", {{"HOME", "/"}}, 1000, "/.local/share"},
        {"no home at all", {}, 1000, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(win::ResolveCommonAppDataFolder(c.env, c.uid), c.expected) << c.what;
}

TEST(Folders, CommonAppDataFolderOfThisProcessReadsTheEnvironment) {
    const char* old = getenv("PROGRAMDATA");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("PROGRAMDATA", "/tmp/qrv-programdata", 1);
    EXPECT_EQ(win::CommonAppDataFolder(), "/tmp/qrv-programdata");
    if (saved)
        setenv("PROGRAMDATA", saved->c_str(), 1);
    else
        unsetenv("PROGRAMDATA");
}

TEST(Folders, ProgramFolderHoldsTheRunningProgram) {
    const std::string folder = win::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(win::FileExists(folder + "/platform_win_tests"));
}

}  // namespace
