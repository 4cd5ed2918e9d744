#pragma once
// The library's own log file, held open while its path stays the same. A
// file that reaches the cap is renamed to "<name>.1" (replacing the one
// before) and a new one begun, so clients that connect at will can never
// fill the disk: the two files together stay below twice the cap.
// Not locked: the owner serialises the calls.
#include <cstdint>
#include <cstdio>
#include <string>

namespace opcua {

class LibraryLog {
public:
    static constexpr int64_t kCapBytes = 1024 * 1024;
    // A longer line (a client's value in it) is cut there, marked "...".
    static constexpr size_t kLineBytes = 4096;

    LibraryLog() = default;
    ~LibraryLog() { Close(); }
    LibraryLog(const LibraryLog&) = delete;
    LibraryLog& operator=(const LibraryLog&) = delete;

    // A new path closes the file held; the next line opens it.
    void SetPath(const std::string& path);
    // Appends the line and a line end; nothing without a path or when the
    // file cannot be opened.
    void Write(const std::string& text);

private:
    bool Open();
    void Close();
    void Rotate();

    std::string path_;
    std::FILE* file_ = nullptr;
    int64_t size_ = 0;
};

}  // namespace opcua
