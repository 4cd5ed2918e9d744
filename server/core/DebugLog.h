#pragma once
// TDebugLog: the trace file of one node thread, "dl_" + node name + ".log"
// in SERVERLOGS. A fresh file at every open, lines of at most 254 bytes
// after their prefix, and a cap of CapKB kilobytes past which the older
// half of the file is dropped. Each line is one step under the log's lock.
#include <string>

#include "win/Sync.h"
#include "win/UniqueFd.h"

namespace qrv {

class TDebugLog {
public:
    // Opens <data folder>/SERVERLOGS/dl_<node name>.log.
    TDebugLog(const std::string& dataFolder, const std::string& nodeName);
    ~TDebugLog();
    TDebugLog(const TDebugLog&) = delete;
    TDebugLog& operator=(const TDebugLog&) = delete;

    void SetLogName(const std::string& name);
    // Another path closes the file and opens the new one.
    void SetFileName(const std::string& path);
    // Deletes a file of that name and creates it empty. True also when
    // creating failed (the log then stays closed); false without a path.
    bool Open();
    bool Close();

    // One line at the level, the arguments formatted into at most 254 bytes
    // (cut at a character boundary).
    void Printf(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Appends the text and a line feed, then applies the cap.
    void AppendLine(const std::string& text);

    const std::string& Path() const { return path_; }
    bool IsOpen() const;

    int CapKB = 10000;

private:
    const std::string dataFolder_;
    std::string path_;
    mutable win::TCriticalSection lock_;  // guards file_; one line at a time
    win::TUniqueFd file_;
};

// Cuts a formatted text to at most maxBytes bytes without splitting a UTF-8
// character.
std::string CutAtUtf8Boundary(std::string text, size_t maxBytes);

}  // namespace qrv
