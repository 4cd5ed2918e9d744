#pragma once
// Writes ZIP archives through minizip, to a file or to memory.
#include <memory>
#include <string>
#include <string_view>

namespace qrv::config {

class ZipWriter {
public:
    // An archive created at the path (an existing file is truncated).
    static std::unique_ptr<ZipWriter> CreateFile(const std::string& path);
    // An archive built in memory; TakeBytes gives it after Close.
    static std::unique_ptr<ZipWriter> CreateInMemory();
    ~ZipWriter();

    // One deflated entry.
    bool AddEntry(const std::string& name, std::string_view data);
    // Writes the central directory; false when anything failed to write.
    bool Close();
    std::string TakeBytes();

private:
    struct Impl;
    explicit ZipWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qrv::config
