#include "win/InstanceLock.h"

#include <fcntl.h>
#include <limits.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace win {
namespace {

bool KeptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::string TInstanceLock::FileNameFor(std::string_view name) {
    std::string file;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            file += ch;
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        file += escaped;
    }
    return file + ".lock";
}

InstanceLockResult TInstanceLock::Acquire(const std::string& folder, std::string_view name) {
    Release();
    error_ = 0;
    const std::string file = FileNameFor(name);
    if (folder.empty() || name.empty()) error_ = EINVAL;
    if (file.size() > NAME_MAX) error_ = ENAMETOOLONG;
    if (error_ != 0) return InstanceLockResult::Inaccessible;

    const std::string path = folder + "/" + file;
    TUniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd.Valid()) {
        error_ = errno;
        return InstanceLockResult::Inaccessible;
    }
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd.Get(), F_OFD_SETLK, &whole) != 0) {
        error_ = errno;
        const bool held = error_ == EAGAIN || error_ == EACCES;
        return held ? InstanceLockResult::AlreadyHeld : InstanceLockResult::Inaccessible;
    }
    fd_ = std::move(fd);
    return InstanceLockResult::Acquired;
}

}  // namespace win
