#pragma once
// Replaces a file only after its new content is complete: the content goes
// to a unique temporary file in the target's folder, is flushed to disk and
// then renamed over the target. A replacement that is not committed removes
// its temporary file, so a failed write leaves the old file as it was.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace qrv::config {

class FileReplacement {
public:
    // The temporary file is named prefix + six random characters. It gets
    // the mode of the existing target, or `newFileMode` when there is none.
    static std::optional<FileReplacement> Begin(const std::string& target, std::string_view prefix,
                                                mode_t newFileMode);
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&&) = delete;
    ~FileReplacement();

    const std::string& TempPath() const { return tempPath_; }
    // Appends to the temporary file through its own descriptor.
    bool Write(std::string_view data);
    // Flushes, closes and renames; on failure the temporary file is removed.
    bool Commit();

private:
    FileReplacement(std::string target, std::string tempPath, int fd);
    void Discard();

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    bool done_ = false;
};

}  // namespace qrv::config
