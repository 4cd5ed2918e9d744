#include "app/start/DataFolders.h"

#include <filesystem>
#include <system_error>

#include "core/KillDir.h"

namespace qrv::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* MigratedFolders[] = {"SERVERCFG", "SERVERUACFG", "SERVERBASE",
                                           "SERVEREXPORT", "MODULES", "CMODULES",
                                           "WWW", "SERVERPLUGINS", "SERVERDEVELOP"};
// Old logs and temporary script files go without being copied.
constexpr const char* DroppedFolders[] = {"SERVERLOGS", "SCRIPTFILES"};

bool CopySymlink(const fs::path& source, const fs::path& target, bool overwrite) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) {
        if (!overwrite) return true;
        if (!fs::remove(target, error)) return false;
    }
    fs::copy_symlink(source, target, error);
    return !error;
}

bool CopyEntry(const fs::directory_entry& entry, const fs::path& target, bool stopOnFailure, bool overwrite,
               const TFileCopy& copy) {
    std::error_code error;
    const fs::file_status status = entry.symlink_status(error);
    if (fs::is_symlink(status)) return CopySymlink(entry.path(), target, overwrite);
    if (fs::is_directory(status)) return CopyFolder(entry.path(), target, stopOnFailure, overwrite, copy);
    if (!overwrite && fs::exists(fs::symlink_status(target, error))) return true;
    return copy(entry.path(), target);
}

}  // namespace

bool CopyOneFile(const std::string& source, const std::string& target) {
    std::error_code error;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    return !error;
}

bool CopyFolder(const std::string& source, const std::string& target, bool stopOnFailure, bool overwrite,
                const TFileCopy& copy) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(source, error))) return false;
    fs::create_directories(target, error);
    if (!fs::is_directory(target, error)) return false;
    bool allCopied = true;
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        if (CopyEntry(*it, fs::path(target) / it->path().filename(), stopOnFailure, overwrite, copy)) continue;
        if (stopOnFailure) return false;
        allCopied = false;
    }
    return allCopied && !error;
}

void PrepareDataFolders(const std::string& programFolder, const std::string& dataFolder, bool migrate,
                        const TFileCopy& copy) {
    std::error_code ignored;
    fs::create_directories(dataFolder, ignored);
    for (const char* folder : DataFolderTree) fs::create_directory(dataFolder + "/" + folder, ignored);
    if (!migrate) return;
    for (const char* folder : MigratedFolders) {
        const std::string old = programFolder + "/" + folder;
        if (CopyFolder(old, dataFolder + "/" + folder, true, true, copy)) KillDir(old);
    }
    for (const char* folder : DroppedFolders) KillDir(programFolder + "/" + folder);
}

}  // namespace qrv::app
