#include "win/ProcessList.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "win/Files.h"

namespace win {
namespace fs = std::filesystem;
namespace {

bool IsPid(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

std::string ExecutableName(const fs::path& procDir) {
    std::error_code error;
    std::string target = fs::read_symlink(procDir / "exe", error).string();
    if (error) return {};
    const std::string deleted = " (deleted)";
    if (target.size() > deleted.size() && target.ends_with(deleted)) target.resize(target.size() - deleted.size());
    return fs::path(target).filename().string();
}

// "pid (comm) state ppid ...": comm may hold blanks and parentheses, so it
// ends at the last ")".
std::optional<ProcessEntry> ReadEntry(const fs::path& procDir, pid_t pid) {
    const auto stat = ReadFile((procDir / "stat").string());
    if (!stat) return std::nullopt;
    const auto open = stat->find('(');
    const auto close = stat->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    ProcessEntry entry;
    entry.pid = pid;
    char state = 0;
    int parent = 0;
    if (std::sscanf(stat->c_str() + close + 1, " %c %d", &state, &parent) != 2) return std::nullopt;
    entry.parentPid = parent;
    entry.exeName = ExecutableName(procDir);
    if (entry.exeName.empty()) entry.exeName = stat->substr(open + 1, close - open - 1);
    return entry;
}

}  // namespace

std::vector<ProcessEntry> ListProcesses() {
    std::vector<ProcessEntry> list;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsPid(name)) continue;
        const auto pid = pid_t(std::strtol(name.c_str(), nullptr, 10));
        if (auto entry = ReadEntry(it->path(), pid)) list.push_back(std::move(*entry));
    }
    return list;
}

}  // namespace win
