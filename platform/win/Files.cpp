#include "win/Files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "win/UniqueFd.h"

namespace win {
namespace fs = std::filesystem;
namespace {

bool Fail(std::error_code* error, int errnum) {
    if (error) *error = std::error_code(errnum, std::generic_category());
    return false;
}

bool Fail(std::error_code* error, const std::error_code& reason) {
    if (error) *error = reason;
    return false;
}

bool Succeed(std::error_code* error) {
    if (error) error->clear();
    return true;
}

ssize_t ReadSome(int fd, char* buffer, size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// 0 or the errno value of the failure.
int WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        data += written;
        size -= size_t(written);
    }
    return 0;
}

// Moves `from` to `to`; without replaceExisting the kernel refuses an
// existing target, so no check-then-rename race exists.
int MoveEntry(const std::string& from, const std::string& to, bool replaceExisting) {
    const unsigned flags = replaceExisting ? 0 : RENAME_NOREPLACE;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

// A new, empty file beside `path`, named after it with a random suffix.
TUniqueFd CreateTempBeside(const std::string& path, mode_t mode, std::string& tempPath) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        uint64_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != sizeof random)
            random = (uint64_t(::getpid()) << 8) + uint64_t(attempt);  // O_EXCL still guards
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random));
        tempPath = path + suffix;
        TUniqueFd fd(::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.Valid() || errno != EEXIST) return fd;
    }
    return TUniqueFd();
}

// Fills a temporary file through `fill` (which returns 0 or an errno value)
// and renames it to `path` once it is on disk.
bool WriteThroughTemp(const std::string& path, mode_t mode, bool replaceExisting,
                      const std::function<int(int)>& fill, std::error_code* error) {
    std::string tempPath;
    TUniqueFd fd = CreateTempBeside(path, mode, tempPath);
    if (!fd.Valid()) return Fail(error, errno);
    int result = fill(fd.Get());
    if (result == 0 && ::fsync(fd.Get()) != 0) result = errno;
    if (result == 0 && ::close(fd.Release()) != 0) result = errno;
    if (result == 0) result = MoveEntry(tempPath, path, replaceExisting);
    if (result == 0) return Succeed(error);
    ::unlink(tempPath.c_str());
    return Fail(error, result);
}

std::optional<struct stat> StatOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

}  // namespace

bool PathExists(const std::string& path) { return StatOf(path).has_value(); }

bool FileExists(const std::string& path) {
    const auto st = StatOf(path);
    return st && !S_ISDIR(st->st_mode);
}

bool FolderExists(const std::string& path) {
    const auto st = StatOf(path);
    return st && S_ISDIR(st->st_mode);
}

bool CreateFolderTree(const std::string& path, std::error_code* error) {
    std::error_code reason;
    fs::create_directories(path, reason);
    if (reason) return Fail(error, reason);
    return FolderExists(path) ? Succeed(error) : Fail(error, ENOTDIR);
}

bool DeleteFile(const std::string& path, std::error_code* error) {
    return ::unlink(path.c_str()) == 0 ? Succeed(error) : Fail(error, errno);
}

bool DeleteFolderTree(const std::string& path, std::error_code* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Succeed(error) : Fail(error, errno);
    if (!S_ISDIR(st.st_mode)) return Fail(error, ENOTDIR);
    std::error_code reason;
    fs::remove_all(path, reason);
    return reason ? Fail(error, reason) : Succeed(error);
}

bool RenameFile(const std::string& from, const std::string& to, bool replaceExisting,
                std::error_code* error) {
    const int result = MoveEntry(from, to, replaceExisting);
    return result == 0 ? Succeed(error) : Fail(error, result);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists,
              std::error_code* error) {
    TUniqueFd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!source.Valid() || ::fstat(source.Get(), &st) != 0) return Fail(error, errno);
    if (S_ISDIR(st.st_mode)) return Fail(error, EISDIR);
    const auto copy = [&source](int target) {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ReadSome(source.Get(), buffer, sizeof buffer);
            if (got < 0) return errno;
            if (got == 0) return 0;
            if (int e = WriteAll(target, buffer, size_t(got))) return e;
        }
    };
    return WriteThroughTemp(to, st.st_mode & 0777, !failIfExists, copy, error);
}

std::optional<uint64_t> FileSize(const std::string& path) {
    const auto st = StatOf(path);
    if (!st || !S_ISREG(st->st_mode)) return std::nullopt;
    return uint64_t(st->st_size);
}

std::optional<std::string> ReadFile(const std::string& path, std::error_code* error) {
    TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        Fail(error, errno);
        return std::nullopt;
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ReadSome(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            Fail(error, errno);
            return std::nullopt;
        }
        if (got == 0) break;
        data.append(buffer, size_t(got));
    }
    Succeed(error);
    return data;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::error_code* error) {
    const auto existing = StatOf(path);
    const auto write = [&existing, data](int fd) {
        // The umask must not narrow the permissions of the file being replaced.
        if (existing && ::fchmod(fd, existing->st_mode & 0777) != 0) return errno;
        return WriteAll(fd, data.data(), data.size());
    };
    return WriteThroughTemp(path, 0666, true, write, error);
}

std::vector<FolderEntry> ListFolder(const std::string& path, std::error_code* error) {
    std::vector<FolderEntry> entries;
    std::error_code reason;
    for (fs::directory_iterator it(path, reason), end; !reason && it != end; it.increment(reason)) {
        std::error_code ignored;
        entries.push_back({it->path().filename().string(), it->is_directory(ignored)});
    }
    if (reason) {
        Fail(error, reason);
        return {};
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    Succeed(error);
    return entries;
}

}  // namespace win
