#include "core/Log.h"

#include <fcntl.h>

#include <cstdio>

#include "core/LogFileWrite.h"
#include "core/LogLine.h"
#include "win/Files.h"

namespace qrv {

namespace {

// Folder with its trailing "/" and the file name without extension.
void SplitLogPath(const std::string& path, std::string& folder, std::string& stem) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    stem = dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string LogMarkerName(const std::string& logPath) {
    std::string folder, stem;
    SplitLogPath(logPath, folder, stem);
    return folder + "###" + stem + "###";
}

std::string LogCrashCopyName(const std::string& logPath, const win::SYSTEMTIME& t) {
    std::string folder, stem;
    SplitLogPath(logPath, folder, stem);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d-%03d", int(t.wYear),
                  int(t.wMonth), int(t.wDay), int(t.wHour), int(t.wMinute), int(t.wSecond),
                  int(t.wMilliseconds));
    return folder + stem + stamp + ".log";
}

TLog::TLog(bool copyAfterFall) : copyAfterFall_(copyAfterFall) {}

TLog::~TLog() { Close(); }

void TLog::SetFileName(const std::string& path) {
    if (path == fileName_) return;
    fileName_ = path;
    markerName_ = LogMarkerName(path);
    if (!Enabled) return;
    Close();
    Open();
}

bool TLog::IsOpen() const {
    win::CriticalSectionLock lock(lock_);
    return file_.Valid();
}

void TLog::Close() {
    win::CriticalSectionLock lock(lock_);
    file_.Reset();
    // Only the marker this log made goes: one left by a crashed run must
    // stay until the next open has saved that run's file.
    if (!createdMarker_.empty()) win::DeleteFile(createdMarker_);
    createdMarker_.clear();
}

void TLog::SaveCrashedLog() {
    if (!win::FileExists(fileName_) || !win::FileExists(markerName_)) return;
    win::RenameFile(fileName_, LogCrashCopyName(fileName_, win::GetLocalTime()), false);
}

void TLog::Open() {
    win::CriticalSectionLock lock(lock_);
    if (file_.Valid() || fileName_.empty()) return;
    openName_.clear();
    if (copyAfterFall_) {
        SaveCrashedLog();
        win::TUniqueFd marker(::open(markerName_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        if (marker.Valid()) createdMarker_ = markerName_;
    }
    file_.Reset(::open(fileName_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file_.Valid()) openName_ = fileName_;
}

void TLog::WriteLine(int level, const std::string& text) {
    if (!Writing) return;
    std::string line = TimePrefix == 1 ? LogLinePrefix(win::GetLocalTime(), level) : std::string();
    line += text;
    line += '\n';
    if (!Enabled) return;
    win::CriticalSectionLock lock(lock_);
    if (!file_.Valid()) return;
    AppendLogLine(file_.Get(), line, CapKB);
}

void TLog::Information(const std::string& text) { WriteLine(LogLevel::Information, text); }
void TLog::Warning(const std::string& text) { WriteLine(LogLevel::Warning, text); }
void TLog::Error(const std::string& text) { WriteLine(LogLevel::Error, text); }
void TLog::Trace(const std::string& text) { WriteLine(LogLevel::Trace, text); }
void TLog::Write(const std::string& text) { WriteLine(LogLevel::Write, text); }
void TLog::Script(const std::string& text) { WriteLine(LogLevel::Script, text); }
void TLog::Debug(const std::string& text) { WriteLine(LogLevel::Debug, text); }

}  // namespace qrv
