#pragma once
// ZIP containers through minizip: a writer to a file or to memory, and a
// reader of an archive held in memory that walks its entries in order.
#include <cstdint>
#include <memory>
#include <optional>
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

enum class ZipReadError { None, TooLarge, Corrupt, NoMemory };

struct ZipEntry {
    ZipReadError error = ZipReadError::None;
    std::string data;
};

class ZipReader {
public:
    // Null when the bytes are no readable archive.
    static std::unique_ptr<ZipReader> Open(std::string bytes);
    ~ZipReader();

    uint64_t Count() const;
    // Entries in archive order: GoToFirst, then GoToNext; false past the end.
    bool GoToFirst();
    bool GoToNext();
    // Name of the current entry as stored.
    std::string CurrentName();
    // Unpacks the current entry. An entry larger than `maxBytes` is refused
    // before anything is allocated or read; a bad CRC or a damaged stream
    // gives Corrupt.
    ZipEntry ReadCurrent(uint64_t maxBytes);

private:
    struct Impl;
    explicit ZipReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qrv::config
