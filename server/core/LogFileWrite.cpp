#include "core/LogFileWrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qrv {

namespace {

constexpr size_t kBlock = 4096;

ssize_t ReadAt(int fd, char* buffer, size_t size, off_t offset) {
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, size, offset);
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool WriteAt(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t put = ::pwrite(fd, data, size, offset);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= size_t(put);
        offset += put;
    }
    return true;
}

}  // namespace

bool AppendLogLine(int fd, const std::string& line, int capKB) {
    const off_t oldSize = ::lseek(fd, 0, SEEK_END);
    if (oldSize < 0 || !WriteAt(fd, line.data(), line.size(), oldSize)) return false;
    if (IsPastLogCap(oldSize, int64_t(line.size()), capKB)) TrimLogFileToNewerHalf(fd, capKB);
    return true;
}

bool IsPastLogCap(int64_t oldSize, int64_t added, int capKB) {
    return capKB > 0 && oldSize + added > int64_t(capKB) * 1024;
}

void TrimLogFileToNewerHalf(int fd, int capKB) {
    off_t keep = off_t(capKB) * 512;
    off_t written = 0;
    bool lineStartFound = false;
    char block[kBlock];
    for (;;) {
        const ssize_t got = ReadAt(fd, block, kBlock, keep + written);
        if (got < 0) break;
        const char* from = block;
        size_t count = size_t(got);
        if (!lineStartFound) {
            const void* lineFeed = std::memchr(block, '\n', count);
            if (lineFeed) {
                const size_t skipped = size_t(static_cast<const char*>(lineFeed) - block) + 1;
                lineStartFound = true;
                keep += off_t(skipped);
                from += skipped;
                count -= skipped;
            } else {
                keep += off_t(count);
                count = 0;
            }
        }
        if (count > 0 && !WriteAt(fd, from, count, written)) break;
        written += off_t(count);
        if (size_t(got) < kBlock) break;
    }
    // A failed cut leaves the moved lines and the old tail; nothing to add.
    if (::ftruncate(fd, written) != 0) return;
}

}  // namespace qrv
