#pragma once
// Reads a ZIP archive held in memory through minizip, entry by entry.
#include <cstdint>
#include <memory>
#include <string>

namespace qrv::config {

enum class ZipReadError { None, TooLarge, Corrupt, NoMemory };

struct ZipEntry {
    ZipReadError error = ZipReadError::None;
    std::string data;
    // The unpacked size the archive declares, also for an entry refused
    // as too large.
    uint64_t size = 0;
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
