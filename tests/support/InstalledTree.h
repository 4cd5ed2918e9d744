#pragma once
// The programs as `cmake --install` lays them out, for the tests that run
// a program from its installed folder. The program folder's install
// script (which writes nothing into the build) fills one tree per user
// and build below the temporary folder; each test gets a folder of its
// own whose files are hard links into that tree (copies only across file
// systems), so it can add its own locale files beside the programs without
// another test seeing them, and without a copy of the programs. A lock
// lets parallel tests install, link and remove the tree one at a time; a
// test run makes the tree once at its start and removes it at its end
// (tests/support/CMakeLists.txt), and a test program started alone makes
// it when it is missing.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/OwnTempFolder.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace qrvtest {

// The shared tree's folder: a name of this user and build, so two work
// trees or two users never share one.
inline std::string InstalledTreeFolder() { return OwnTempFolder("qrv-installed", QRV_BUILD_DIR); }

// The tree's folder held exclusively while the object lives; not held when
// the folder is not this user's own (another user may have made one of
// that name in a shared temporary folder: our programs never go there).
class TInstalledTreeLock {
public:
    TInstalledTreeLock() : folder_(InstalledTreeFolder()) {
        if (!MakeOwnFolder(folder_)) return;
        lock_.Reset(::open((folder_ + "/lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (lock_.Get() >= 0 && ::flock(lock_.Get(), LOCK_EX) != 0) lock_.Reset(-1);
    }

    bool Held() const { return lock_.Get() >= 0; }
    // The prefix the install script fills.
    std::string Prefix() const { return folder_ + "/prefix"; }

private:
    std::string folder_;
    win::TUniqueFd lock_;
};

// Brings the shared tree up to date with the build; files already current
// are left as they are. The script's output goes to `logFd`.
inline bool UpdateInstalledTree(const TInstalledTreeLock& lock, int logFd) {
    if (!lock.Held()) {
        const std::string why = "the folder " + InstalledTreeFolder() + " is not this user's own\n";
        [[maybe_unused]] const ssize_t written = ::write(logFd, why.data(), why.size());
        return false;
    }
    win::ProcessStart start{QRV_CMAKE,
                            {QRV_CMAKE, "-DCMAKE_INSTALL_PREFIX=" + lock.Prefix(), "-P", QRV_PROGRAM_FOLDER_INSTALL_SCRIPT},
                            "", std::nullopt, logFd, logFd};
    win::TProcess install;
    if (install.Start(start) != 0) return false;
    const auto exit = install.Wait(300000);
    if (!exit) install.Terminate();
    return exit && exit->code == 0;
}

// `to` as a copy of the tree at `from`, its files hard links.
inline bool LinkTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(to, error);
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        // Lexically: a library's version link names itself, not its target.
        const fs::path target = to / it->path().lexically_relative(from);
        if (it->is_symlink()) {
            fs::copy_symlink(it->path(), target, error);
        } else if (it->is_directory()) {
            fs::create_directories(target, error);
        } else {
            fs::create_hard_link(it->path(), target, error);
            if (error == std::errc::cross_device_link) fs::copy_file(it->path(), target, error);
        }
        if (error) return false;
    }
    return !error;
}

// The program folder in `prefix` as `cmake --install <build> --prefix
// <prefix>` would place it; empty when it cannot be made (why is then in
// `prefix`.log).
inline std::string InstalledProgramFolder(const std::string& prefix) {
    const std::string log = prefix + ".log";
    win::TUniqueFd out(::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const TInstalledTreeLock lock;
    if (!UpdateInstalledTree(lock, out.Get()) || !LinkTree(lock.Prefix(), prefix)) return "";
    return prefix + "/" + QRV_PROGRAM_FOLDER_DESTINATION;
}

// Removes the shared tree; its folder and lock stay for whoever waits.
inline bool RemoveInstalledTree() {
    const TInstalledTreeLock lock;
    std::error_code error;
    if (lock.Held()) std::filesystem::remove_all(lock.Prefix(), error);
    return lock.Held() && !error;
}

}  // namespace qrvtest
