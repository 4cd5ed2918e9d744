/*
 * Writes time-stamped lines to a size-capped log file and passes the same texts to an optional
 * list callback. TMessages makes its TLog at the first message; TLog appends under a mutex and
 * calls Trim when a write takes the file past the cap. File errors are silent: the line is lost
 * from the log, but the text still reaches the list.
 */
#include "UtilityLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "win/Folders.h"

namespace qrv::opcclient {

TLog::~TLog() {
    if (fd_ >= 0) ::close(fd_);
}

void TLog::SetFileName(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (path == path_) return;
    path_ = path;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    Open();
}

// Runs with the mutex held by SetFileName. If opening fails, fd_ stays -1 and WriteLine drops its
// lines; setting the same path again does not retry, since SetFileName returns early for an equal
// path.
void TLog::Open() {
    if (fd_ >= 0 || path_.empty()) return;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

void TLog::Information(const std::string& text) { WriteLine((Prefix ? Prefix() : LogLinePrefix()) + text); }

void TLog::WriteLine(std::string line) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return;
    if (line.size() > kMaxLine - 2) {
        // line[cut] is the first byte to be dropped. While it is a continuation byte (10xxxxxx),
        // its character began earlier, so cut moves back to the lead byte and the whole character
        // goes.
        size_t cut = kMaxLine - 2;
        // Not inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
    }
    line += '\n';
    const off_t old = ::lseek(fd_, 0, SEEK_END);
    if (old < 0) return;
    if (::write(fd_, line.data(), line.size()) != ssize_t(line.size())) return;
    const uint64_t size = uint64_t(old) + line.size();
    if (capKb_ > 0 && uint64_t(capKb_) * 1024 < size) Trim(size);
}

// Runs with the mutex held by WriteLine. With a cap of 100, a file of 102500 bytes is read from
// offset 51200, the 51300 bytes there lose everything up to their first line feed, and the
// remainder moves to offset 0. Without a line feed nothing is kept and the file becomes empty.
void TLog::Trim(uint64_t size) {
    const uint64_t from = uint64_t(capKb_) * 512;
    std::vector<char> rest(size_t(size - std::min(size, from)));
    if (::pread(fd_, rest.data(), rest.size(), off_t(from)) != ssize_t(rest.size())) return;
    size_t keep = 0;
    for (; keep < rest.size() && rest[keep] != '\n'; ++keep) {
    }
    keep = keep < rest.size() ? keep + 1 : rest.size();
    const size_t n = rest.size() - keep;
    if (n && ::pwrite(fd_, rest.data() + keep, n, 0) != ssize_t(n)) return;
    (void)!::ftruncate(fd_, off_t(n));
}

std::string LogLinePrefix() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof text, "[%02d.%02d.%04d %02d:%02d:%02d.%03d] Inf : ", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, ms);
    return text;
}

std::string UtilityLogPath() {
    return win::CommonAppDataFolder() + "/Kavro/Plurex Tandil Server/SERVERLOGS/qrvopcservice.log";
}

void TMessages::AddMessage(const std::string& text) {
    // Close resets log_, so a message after it makes a new log and truncates the file again.
    if (!log_) {
        log_ = std::make_unique<TLog>();
        log_->SetSizeCap(100);
        log_->SetFileName(LogPath.empty() ? UtilityLogPath() : LogPath);
    }
    log_->Information(text);
    if (List) List(text);
}

}  // namespace qrv::opcclient
