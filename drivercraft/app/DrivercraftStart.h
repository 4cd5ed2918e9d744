#pragma once
// The start of the tool before any window: the switches that end it at
// once, the single-instance lock, the folder settings every command reads
// and the search patterns of the Lua host.
#include <string>
#include <vector>

#include "win/Environment.h"
#include "win/InstanceLock.h"

namespace qrv::drivercraft {

inline constexpr const char* ProgramTitle = "Drivercraft";
inline constexpr const char* DrivercraftMutexName = "Global\\DrivercraftMutex";

struct DrivercraftFolders {
    std::string ExeDir;
    // The maker folder below the common application-data folder; the lock lives here.
    std::string MakerDir;
    std::string DataDir;
    // The server of this project reads the same folder as the tool.
    std::string ServerDataDir;
    std::string ServerBaseDir;
    std::string ModulesDir;
    std::string CModulesDir;
    // DataDir + "/MODULES/".
    std::string ModulesPrefix;
    std::string LuaPath;
    std::string LuaCPath;
};

// The common application-data folder (empty: /var/lib, as the server's
// start does) and the program folder give every setting.
DrivercraftFolders MakeDrivercraftFolders(const std::string& commonAppData, const std::string& exeDir);

// The first argument, upper-cased, holds one of the switches that end the
// program at once.
bool IsEndingSwitch(const std::vector<std::string>& arguments);

enum class StartOutcome { Run, EndedBySwitch, AlreadyRunning };

// The start sequence up to the windows: the switches before anything else,
// then the maker folder (the only folder made) and the lock, then the
// folder settings, LUA_PATH and LUA_CPATH in this process's environment and
// the C locale. The lock stays held in `lock` while the caller runs.
StartOutcome PrepareDrivercraftStart(const std::vector<std::string>& arguments, const win::Environment& environment,
                                     const std::string& exeDir, win::TInstanceLock& lock,
                                     DrivercraftFolders& folders);

}  // namespace qrv::drivercraft
