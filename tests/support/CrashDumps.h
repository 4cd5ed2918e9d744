#pragma once
// What the crash handler leaves in a data folder: the dump files of
// SERVERLOGS/ErrorDumps and their names. For death tests, a data folder that
// a parent and its re-executed child ("threadsafe" style) share through the
// environment: the child makes none of its own, since it dies without
// cleaning up.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/TempFolder.h"

inline std::string CrashDumpFolder(const std::string& dataFolder) {
    return dataFolder + "/SERVERLOGS/ErrorDumps";
}

// The names of the "*.dmp" files, sorted; none when the folder is missing.
inline std::vector<std::string> CrashDumpNames(const std::string& dataFolder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CrashDumpFolder(dataFolder), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.ends_with(".dmp")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "YYYY_MM_DD HH_MM_SS_mmm.dmp".
inline bool IsCrashDumpName(const std::string& name) {
    static const std::regex shape(R"(\d{4}_\d{2}_\d{2} \d{2}_\d{2}_\d{2}_\d{3}\.dmp)");
    return std::regex_match(name, shape);
}

// The text of the one dump of the folder; a failure when there is not
// exactly one or its name has another form.
inline std::string OnlyCrashDump(const std::string& dataFolder) {
    const std::vector<std::string> names = CrashDumpNames(dataFolder);
    EXPECT_EQ(names.size(), 1u);
    if (names.size() != 1) return {};
    EXPECT_TRUE(IsCrashDumpName(names[0])) << names[0];
    return ReadWholeFile(CrashDumpFolder(dataFolder) + "/" + names[0]);
}

// The data folder of the process's death tests: a `Folder` (a temporary
// folder type with Path()) made and prepared in the parent, found through
// the environment in its children.
template <class Folder = TTempFolder>
const std::string& SharedCrashDataFolder(std::function<void(Folder&)> prepare = {}) {
    static const char* const variable = "QRV_CRASH_TEST_DATA";
    static std::unique_ptr<Folder> folder;
    static const std::string path = [&prepare] {
        if (const char* given = getenv(variable)) return std::string(given);
        folder = std::make_unique<Folder>();
        if (prepare) prepare(*folder);
        setenv(variable, folder->Path().c_str(), 1);
        return folder->Path();
    }();
    return path;
}
