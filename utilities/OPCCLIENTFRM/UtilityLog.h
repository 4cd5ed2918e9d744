#pragma once
// TLog: the log file of qrvopcservice. One file per run, truncated when
// opened; every line "[dd.MM.yyyy HH:mm:ss.mmm] Inf : " + text + LF in
// UTF-8; with a cap of n KB, a write that takes the file past n × 1024
// bytes keeps only what follows the first line feed at or after n × 512.
// AddMessage shows a line in the form's message list and logs it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace qrv::opcclient {

class TLog {
public:
    TLog() = default;
    ~TLog();
    TLog(const TLog&) = delete;
    TLog& operator=(const TLog&) = delete;

    void SetSizeCap(int32_t kilobytes) { capKb_ = kilobytes; }
    // Opens (and truncates) the file when the path is new.
    void SetFileName(const std::string& path);
    void Information(const std::string& text);
    // A line longer than this (prefix and line feed included) is cut at a
    // character boundary and keeps its line feed.
    static constexpr size_t kMaxLine = 4094;
    // The time prefix of a line; tests set a fixed one.
    std::function<std::string()> Prefix;

private:
    void Open();
    void WriteLine(std::string line);
    void Trim(uint64_t size);

    std::mutex mutex_;
    std::string path_;
    int fd_ = -1;
    int32_t capKb_ = 0;
};

// "[dd.MM.yyyy HH:mm:ss.mmm] Inf : " at this moment (local time).
std::string LogLinePrefix();

// "<data folder>/Kavro/Plurex Tandil Server/SERVERLOGS/qrvopcservice.log".
std::string UtilityLogPath();

// The process's log and the form's message list: the first call makes the
// log (cap 100 KB) on UtilityLogPath(); every call logs the text and hands
// it to the list (when one is set).
class TMessages {
public:
    void AddMessage(const std::string& text);
    std::function<void(const std::string&)> List;
    // Frees the log (the end of a command).
    void Close() { log_.reset(); }
    std::string LogPath;  // empty: UtilityLogPath()

private:
    std::unique_ptr<TLog> log_;
};

}  // namespace qrv::opcclient
