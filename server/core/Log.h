#pragma once
// TLog: one text log file. Lines carry the local time and a level word; an
// optional cap in kilobytes drops the older half of the file; with
// LogCopyAfterFall a marker file exists while the log is open, so that a
// log left open by a crash is kept under a dated name at the next open.
// Any thread may write; each line is one step under the log's lock.
#include <atomic>
#include <string>

#include "win/Sync.h"
#include "win/Time.h"
#include "win/UniqueFd.h"

namespace qrv {

class TLog {
public:
    // copyAfterFall is the Main setting LogCopyAfterFall of the run.
    explicit TLog(bool copyAfterFall = false);
    ~TLog();
    TLog(const TLog&) = delete;
    TLog& operator=(const TLog&) = delete;

    // Takes the path and opens it (see the class comment); the same path
    // again does nothing.
    void SetFileName(const std::string& path);

    void Information(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
    void Trace(const std::string& text);
    void Write(const std::string& text);
    void Script(const std::string& text);
    void Debug(const std::string& text);

    const std::string& FileName() const { return fileName_; }
    const std::string& MarkerName() const { return markerName_; }
    // The path as opened; empty when opening made no file.
    const std::string& OpenName() const { return openName_; }
    bool IsOpen() const;

    // Set by the creator before SetFileName.
    int CapKB = 0;            // 0 or less: no cap
    bool Enabled = true;      // the file may be opened and written
    int TimePrefix = 1;       // 1: time and level word before each line
    std::atomic<bool> Writing{true};

private:
    void Open();
    void Close();
    void SaveCrashedLog();
    void WriteLine(int level, const std::string& text);

    const bool copyAfterFall_;
    std::string fileName_;
    std::string markerName_;
    std::string openName_;
    std::string createdMarker_;
    mutable win::TCriticalSection lock_;  // guards file_ and the cap
    win::TUniqueFd file_;
};

// The marker of a log: its folder, "###", its file name without extension,
// "###".
std::string LogMarkerName(const std::string& logPath);
// The crash copy of a log: its folder and file name without extension,
// followed by the local time "%04d-%02d-%02d %02d-%02d-%02d-%03d" and ".log".
std::string LogCrashCopyName(const std::string& logPath, const win::SYSTEMTIME& localTime);

}  // namespace qrv
