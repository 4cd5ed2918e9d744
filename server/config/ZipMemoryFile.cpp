/*
 * Implements minizip's file callbacks over a MemoryFile, so that archive code can work on memory
 * as on a seekable file. The open callback returns the buffer it was given as opaque; the others
 * receive it as their stream and share its position. The buffer is neither created nor freed here.
 */
#include "config/ZipMemoryFile.h"

#include <cstring>
#include <exception>

namespace qrv::config {
namespace {

voidpf MemOpen(voidpf opaque, const void*, int) { return opaque; }

uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    if (file->position >= file->bytes.size()) return 0;
    const uint64_t left = file->bytes.size() - file->position;
    const uLong n = uLong(left < size ? left : size);
    std::memcpy(buf, file->bytes.data() + file->position, n);
    file->position += n;
    return n;
}

uLong MemWrite(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    try {
        // After a seek past the end the gap is filled with zeros: position 20 in a 15-byte buffer
        // adds 5.
        if (file->position > file->bytes.size()) file->bytes.resize(file->position);
        const size_t end = size_t(file->position) + size;
        if (end > file->bytes.size()) file->bytes.resize(end);
        std::memcpy(file->bytes.data() + file->position, buf, size);
    } catch (const std::exception&) {  // no memory, or a seek past any sane size
        // A length above max_size makes resize throw length_error, not bad_alloc; neither may
        // cross minizip's C code, so both end as a failed write.
        file->failed = true;
        return 0;
    }
    file->position += size;
    return size;
}

ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->position; }

long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<MemoryFile*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = file->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // Refuses a target that would wrap round 64 bits; one merely past the end is allowed.
    if (offset > UINT64_MAX - base) return -1;
    file->position = base + offset;
    return 0;
}

int MemClose(voidpf, voidpf) { return 0; }

int MemError(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->failed ? 1 : 0; }

}  // namespace

zlib_filefunc64_def MemoryFileFunctions(MemoryFile* file) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = MemOpen;
    functions.zread_file = MemRead;
    functions.zwrite_file = MemWrite;
    functions.ztell64_file = MemTell;
    functions.zseek64_file = MemSeek;
    functions.zclose_file = MemClose;
    functions.zerror_file = MemError;
    functions.opaque = file;
    return functions;
}

}  // namespace qrv::config
