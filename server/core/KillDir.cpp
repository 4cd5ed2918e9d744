#include "core/KillDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace qrv {

namespace {

// Deletes everything inside the open folder; the descriptor is consumed.
void DeleteContents(int folderFd) {
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(folderFd, name, 0);
            continue;
        }
        const int child = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) DeleteContents(child);
        ::unlinkat(folderFd, name, AT_REMOVEDIR);
    }
    ::closedir(dir);
}

}  // namespace

bool KillDir(const std::string& folder) {
    std::string path = folder;
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode)) {
        ::unlink(path.c_str());
    } else if (S_ISDIR(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) DeleteContents(fd);
        ::rmdir(path.c_str());
    }
    return ::lstat(path.c_str(), &st) != 0;
}

}  // namespace qrv
