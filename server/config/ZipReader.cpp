/*
 * Unpacks an archive held in memory one entry at a time, with minizip reading through the
 * memory-file callbacks. The walk's position is kept in the minizip handle, so ReadCurrent and
 * CurrentName refer to the entry last reached. ReadCurrent leaves no entry open, whatever its
 * result, so the walk can go on after an error.
 */
#include "config/ZipReader.h"

#include <minizip/unzip.h>

#include <new>

#include "config/ZipMemoryFile.h"

namespace qrv::config {

struct ZipReader::Impl {
    // The handle reads through a pointer to this object; the destructor closes the handle before
    // the members are freed.
    std::unique_ptr<MemoryFile> memory;
    unzFile unz = nullptr;
};

ZipReader::ZipReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ZipReader::~ZipReader() {
    if (impl_->unz) unzClose(impl_->unz);
}

std::unique_ptr<ZipReader> ZipReader::Open(std::string bytes) {
    auto impl = std::make_unique<Impl>();
    impl->memory = std::make_unique<MemoryFile>();
    impl->memory->bytes = std::move(bytes);
    zlib_filefunc64_def functions = MemoryFileFunctions(impl->memory.get());
    impl->unz = unzOpen2_64("memory", &functions);
    if (!impl->unz) return nullptr;
    return std::unique_ptr<ZipReader>(new ZipReader(std::move(impl)));
}

uint64_t ZipReader::Count() const {
    unz_global_info64 info{};
    return unzGetGlobalInfo64(impl_->unz, &info) == UNZ_OK ? info.number_entry : 0;
}

bool ZipReader::GoToFirst() { return unzGoToFirstFile(impl_->unz) == UNZ_OK; }

bool ZipReader::GoToNext() { return unzGoToNextFile(impl_->unz) == UNZ_OK; }

std::string ZipReader::CurrentName() {
    char name[1024] = {};
    // minizip adds no terminator to a name that fills the space offered, so the last zero of the
    // array is held back. Longer names are cut to 1023 bytes.
    if (unzGetCurrentFileInfo64(impl_->unz, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return std::string();
    return name;
}

ZipEntry ZipReader::ReadCurrent(uint64_t maxBytes) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(impl_->unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return {ZipReadError::Corrupt, {}};
    const uint64_t size = info.uncompressed_size;
    // The declared size goes along with the error, so the caller can tell how large the refused
    // entry is.
    if (size > maxBytes) return {ZipReadError::TooLarge, {}, size};
    if (unzOpenCurrentFile(impl_->unz) != UNZ_OK) return {ZipReadError::Corrupt, {}, size};
    ZipEntry entry;
    entry.size = size;
    try {
        entry.data.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        unzCloseCurrentFile(impl_->unz);
        return {ZipReadError::NoMemory, {}, size};
    }
    size_t filled = 0;
    while (filled < entry.data.size()) {
        const size_t chunk = entry.data.size() - filled < (1u << 20) ? entry.data.size() - filled
                                                                     : (1u << 20);
        const int n = unzReadCurrentFile(impl_->unz, entry.data.data() + filled, unsigned(chunk));
        // 0 is an early end and a negative value an error; both leave `filled` short, which the
        // check below turns into Corrupt.
        if (n <= 0) break;
        filled += size_t(n);
    }
    // Anything beyond the declared size, or less of it, is a damaged entry.
    char probe = 0;
    const bool exact = filled == entry.data.size() && unzReadCurrentFile(impl_->unz, &probe, 1) == 0;
    const int closed = unzCloseCurrentFile(impl_->unz);
    if (!exact || closed != UNZ_OK) return {ZipReadError::Corrupt, {}, size};
    return entry;
}

}  // namespace qrv::config
