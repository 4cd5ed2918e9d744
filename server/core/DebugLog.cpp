/*
 * Keeps one trace file and appends prefixed lines to it. Construction leads through SetLogName and
 * SetFileName to Open; Printf formats and cuts a text and hands it to AppendLine, which writes it
 * under the cap. These methods call one another while holding lock_, so the lock must be
 * re-entrant.
 */
#include "core/DebugLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/LogFileWrite.h"
#include "core/LogLine.h"

namespace qrv {

namespace {

// The formatted text is bounded as by a 255-byte buffer with its zero.
constexpr size_t kMaxLineBytes = 254;

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string CutAtUtf8Boundary(std::string text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Example: with maxBytes 254 and a two-byte character at bytes 253 and 254, text[254] is a
    // continuation byte, so the cut moves back to 253.
    size_t cut = maxBytes;
    // The first byte left out must begin a character.
    while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
    text.resize(cut);
    return text;
}

TDebugLog::TDebugLog(const std::string& dataFolder, const std::string& nodeName)
    : dataFolder_(dataFolder) {
    SetLogName(nodeName);
}

TDebugLog::~TDebugLog() { Close(); }

void TDebugLog::SetLogName(const std::string& name) {
    SetFileName(LogFilePath(dataFolder_, "dl_" + name));
}

void TDebugLog::SetFileName(const std::string& path) {
    win::CriticalSectionLock lock(lock_);
    // The same path must not reopen the file, since Open deletes what is there.
    if (path == path_) return;
    Close();
    path_ = path;
    Open();
}

bool TDebugLog::Open() {
    win::CriticalSectionLock lock(lock_);
    if (file_.Valid()) return true;
    if (path_.empty()) return false;
    ::unlink(path_.c_str());
    file_.Reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    return true;
}

bool TDebugLog::Close() {
    win::CriticalSectionLock lock(lock_);
    file_.Reset();
    return true;
}

bool TDebugLog::IsOpen() const {
    win::CriticalSectionLock lock(lock_);
    return file_.Valid();
}

void TDebugLog::Printf(int level, const char* format, ...) {
    win::CriticalSectionLock lock(lock_);
    // Room for 255 bytes and the zero: the one byte past the limit shows the cut whether a
    // character crosses it.
    char buffer[kMaxLineBytes + 2];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    // vsnprintf returns the untruncated length, hence the minimum with what the buffer holds.
    std::string text = CutAtUtf8Boundary(std::string(buffer, std::min(size_t(length), sizeof buffer - 1)),
                                         kMaxLineBytes);
    AppendLine(LogLinePrefix(win::GetLocalTime(), level) + text);
}

void TDebugLog::AppendLine(const std::string& text) {
    win::CriticalSectionLock lock(lock_);
    // With the log closed the line is dropped.
    if (!file_.Valid()) return;
    AppendLogLine(file_.Get(), text + '\n', CapKB);
}

}  // namespace qrv
