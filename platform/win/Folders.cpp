#include "win/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace win {
namespace {

std::string Lookup(const Environment& env, const std::string& name) {
    const auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFromUserDatabase(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

}  // namespace

std::string ResolveCommonAppDataFolder(const Environment& env, uid_t effectiveUid) {
    if (auto programData = Lookup(env, "PROGRAMDATA"); !programData.empty())
        return WithoutTrailingSeparators(programData);
    if (effectiveUid == 0) return "/var/lib";
    if (auto xdg = Lookup(env, "XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return WithoutTrailingSeparators(xdg);
    const auto home = WithoutTrailingSeparators(Lookup(env, "HOME"));
    if (home.empty()) return {};
    return (home == "/" ? "" : home) + "/.local/share";
}

std::string CommonAppDataFolder() { return CommonAppDataFolder(CurrentEnvironment()); }

std::string CommonAppDataFolder(Environment env) {
    const uid_t euid = geteuid();
    if (Lookup(env, "HOME").empty()) env["HOME"] = HomeFromUserDatabase(euid);
    return ResolveCommonAppDataFolder(env, euid);
}

std::string ProgramFilePath() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}

std::string ProgramFolder() {
    const std::string exe = ProgramFilePath();
    if (exe.empty()) return {};
    return WithoutTrailingSeparators(std::filesystem::path(exe).parent_path().string());
}

}  // namespace win
