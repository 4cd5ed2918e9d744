#pragma once
// A growable byte buffer that minizip reads and writes like a file, so
// archives can be built and read in memory.
#include <cstdint>
#include <string>

#include <minizip/ioapi.h>

namespace qrv::config {

struct MemoryFile {
    std::string bytes;
    uint64_t position = 0;
    bool failed = false;  // a write could not get memory
};

// minizip's file functions over the buffer; the buffer must outlive them.
zlib_filefunc64_def MemoryFileFunctions(MemoryFile* file);

}  // namespace qrv::config
