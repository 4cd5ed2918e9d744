/*
 * Appends lines to a file opened on first use, and tracks its length in size_ to decide when to
 * rotate.
 */
#include "library/LibraryLog.h"

#include <cstdio>

namespace opcua {

void LibraryLog::SetPath(const std::string& path) {
    if (path == path_) return;
    Close();
    path_ = path;
}

bool LibraryLog::Open() {
    if (file_) return true;
    if (path_.empty()) return false;
    file_ = std::fopen(path_.c_str(), "ae");
    if (!file_) return false;
    // Moves to the end so that ftell gives the length already there; lines from an earlier run
    // count towards the cap.
    std::fseek(file_, 0, SEEK_END);
    size_ = std::ftell(file_);
    if (size_ < 0) size_ = 0;
    return true;
}

void LibraryLog::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

void LibraryLog::Rotate() {
    Close();
    std::rename(path_.c_str(), (path_ + ".1").c_str());
}

void LibraryLog::Write(const std::string& text) {
    const std::string line = text.size() > kLineBytes ? text.substr(0, kLineBytes) + "..." : text;
    if (!Open()) return;
    // The 1 is the line end. Rotation comes before writing, so a line is never split between
    // files.
    if (size_ + int64_t(line.size()) + 1 > kCapBytes) {
        Rotate();
        if (!Open()) return;
    }
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
    size_ += int64_t(line.size()) + 1;
}

}  // namespace opcua
