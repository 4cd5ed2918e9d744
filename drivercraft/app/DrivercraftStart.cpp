#include "app/DrivercraftStart.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "win/Folders.h"

namespace qrv::drivercraft {
namespace {

constexpr const char* FallbackAppDataFolder = "/var/lib";
constexpr const char* EndingSwitches[] = {"/UNREGSERVER", "/WCOPYREGSERVER", "/REGSERVERASSERVICE", "/REGSERVER"};

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

}  // namespace

DrivercraftFolders MakeDrivercraftFolders(const std::string& commonAppData, const std::string& exeDir) {
    DrivercraftFolders folders;
    folders.ExeDir = exeDir;
    folders.MakerDir = (commonAppData.empty() ? std::string(FallbackAppDataFolder) : commonAppData) + "/Kavro";
    folders.DataDir = folders.MakerDir + "/Plurex SDK Tandil Server";
    folders.ModulesDir = folders.DataDir + "/MODULES";
    folders.CModulesDir = folders.DataDir + "/CMODULES";
    folders.ServerBaseDir = folders.DataDir + "/SERVERBASE";
    folders.ServerDataDir = folders.DataDir;
    folders.ModulesPrefix = folders.DataDir + "/MODULES/";
    folders.LuaPath = folders.DataDir + "/MODULES/?.lua";
    folders.LuaCPath = folders.DataDir + "/CMODULES/?.so";
    return folders;
}

bool IsEndingSwitch(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    const std::string first = UpperAscii(arguments.front());
    for (const char* word : EndingSwitches)
        if (first.find(word) != std::string::npos) return true;
    return false;
}

StartOutcome PrepareDrivercraftStart(const std::vector<std::string>& arguments, const win::Environment& environment,
                                     const std::string& exeDir, win::TInstanceLock& lock,
                                     DrivercraftFolders& folders) {
    if (IsEndingSwitch(arguments)) return StartOutcome::EndedBySwitch;
    DrivercraftFolders made = MakeDrivercraftFolders(win::CommonAppDataFolder(environment), exeDir);
    std::error_code ignored;
    std::filesystem::create_directories(made.MakerDir, ignored);
    if (lock.Acquire(made.MakerDir, DrivercraftMutexName) != win::InstanceLockResult::Acquired)
        return StartOutcome::AlreadyRunning;
    folders = made;
    ::setenv("LUA_PATH", folders.LuaPath.c_str(), 1);
    ::setenv("LUA_CPATH", folders.LuaCPath.c_str(), 1);
    std::setlocale(LC_ALL, "C");
    return StartOutcome::Run;
}

}  // namespace qrv::drivercraft
