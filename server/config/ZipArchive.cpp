/*
 * Packs and unpacks ZIP archives through minizip, on disk or in a byte buffer that callbacks
 * present to minizip as a seekable file. The writer adds entries one after another and remembers a
 * failure until Close reports it. The reader's current entry lives inside the minizip handle:
 * GoToFirst and GoToNext move it, CurrentName and ReadCurrent look at it. Both keep buffer and
 * handle in Impl and close the handle before the buffer is freed.
 */
#include "config/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>
#include <ctime>
#include <new>

namespace qrv::config {
namespace {

// A growable byte buffer that minizip reads and writes like a file.
struct MemoryFile {
    std::string bytes;
    // May lie past the end after a seek: a read there gives 0 bytes, a write first fills the gap
    // with zeros.
    uint64_t position = 0;
    // Stays set once a write has failed, so the whole archive counts as bad.
    bool failed = false;
};

// The opaque pointer is the MemoryFile itself and serves as the stream; name and mode play no
// part.
voidpf MemOpen(voidpf opaque, const void*, int) { return opaque; }

uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    if (file->position >= file->bytes.size()) return 0;
    const uint64_t left = file->bytes.size() - file->position;
    // With 10 bytes held, position 8 and size 4, this copies 2 bytes, and the next read gives 0.
    const uLong n = uLong(left < size ? left : size);
    std::memcpy(buf, file->bytes.data() + file->position, n);
    file->position += n;
    return n;
}

// Overwrites in place and never shortens the buffer, because minizip seeks back to fill in an
// entry's CRC and sizes: 12 bytes written at position 14 of 100 leave the length at 100.
uLong MemWrite(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    try {
        if (file->position > file->bytes.size()) file->bytes.resize(file->position);
        const size_t end = size_t(file->position) + size;
        if (end > file->bytes.size()) file->bytes.resize(end);
        std::memcpy(file->bytes.data() + file->position, buf, size);
    } catch (const std::bad_alloc&) {
        // The exception must not pass through minizip's C code; the count of 0 tells it that the
        // write failed.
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
    // Compared by subtraction because base + offset could wrap round. A refused seek leaves the
    // position unchanged.
    if (offset > UINT64_MAX - base) return -1;
    file->position = base + offset;
    return 0;
}

// Frees nothing: Impl owns the buffer, and TakeBytes still needs it after the archive is closed.
int MemClose(voidpf, voidpf) { return 0; }

int MemError(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->failed ? 1 : 0; }

// minizip copies this table, so the caller may keep it in a local, but the MemoryFile must stay at
// its address until the handle is closed.
zlib_filefunc64_def MemoryFunctions(MemoryFile* file) {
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

zip_fileinfo EntryInfoNow() {
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        info.tmz_date.tm_sec = uInt(local.tm_sec);
        info.tmz_date.tm_min = uInt(local.tm_min);
        info.tmz_date.tm_hour = uInt(local.tm_hour);
        info.tmz_date.tm_mday = uInt(local.tm_mday);
        info.tmz_date.tm_mon = uInt(local.tm_mon);
        // tm_year counts from 1900, so 124 becomes 2024; the month is 0 to 11 in both structures.
        // Without a local time the fields stay zero.
        info.tmz_date.tm_year = uInt(local.tm_year + 1900);
    }
    return info;
}

}  // namespace

struct ZipWriter::Impl {
    std::unique_ptr<MemoryFile> memory;
    zipFile zip = nullptr;
    // Turns false at the first failed entry and stays so, for Close to report.
    bool ok = true;
};

ZipWriter::ZipWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ZipWriter::~ZipWriter() {
    // Reached with a handle when Close was not called; the result is lost here, so a caller who
    // needs it must call Close.
    if (impl_->zip) zipClose(impl_->zip, nullptr);
}

std::unique_ptr<ZipWriter> ZipWriter::CreateFile(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!impl->zip) return nullptr;
    return std::unique_ptr<ZipWriter>(new ZipWriter(std::move(impl)));
}

std::unique_ptr<ZipWriter> ZipWriter::CreateInMemory() {
    auto impl = std::make_unique<Impl>();
    impl->memory = std::make_unique<MemoryFile>();
    zlib_filefunc64_def functions = MemoryFunctions(impl->memory.get());
    impl->zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!impl->zip) return nullptr;
    return std::unique_ptr<ZipWriter>(new ZipWriter(std::move(impl)));
}

bool ZipWriter::AddEntry(const std::string& name, std::string_view data) {
    if (!impl_->zip) return false;
    const zip_fileinfo info = EntryInfoNow();
    // The 32-bit size fields of a plain entry cannot hold such a size, and Zip64 must be chosen
    // before the data is written.
    const int large = data.size() >= 0xFFFFFFFFu ? 1 : 0;
    if (zipOpenNewFileInZip64(impl_->zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, large) != ZIP_OK) {
        impl_->ok = false;
        return false;
    }
    bool ok = true;
    std::string_view rest = data;
    while (ok && !rest.empty()) {
        // minizip takes the length as unsigned int, so 2.5 GiB goes out as 1, 1 and 0.5 GiB. Empty
        // data skips the loop and gives an empty entry.
        const size_t chunk = rest.size() < (1u << 30) ? rest.size() : (1u << 30);
        ok = zipWriteInFileInZip(impl_->zip, rest.data(), unsigned(chunk)) == ZIP_OK;
        rest.remove_prefix(chunk);
    }
    // The close stands left of && so that it runs even after a failed write.
    ok = zipCloseFileInZip(impl_->zip) == ZIP_OK && ok;
    if (!ok) impl_->ok = false;
    return ok;
}

bool ZipWriter::Close() {
    if (!impl_->zip) return false;
    const bool closed = zipClose(impl_->zip, nullptr) == ZIP_OK;
    // The handle is gone after zipClose; null keeps the destructor from closing it twice and makes
    // later AddEntry and Close calls return false.
    impl_->zip = nullptr;
    const bool memoryOk = !impl_->memory || !impl_->memory->failed;
    return closed && impl_->ok && memoryOk;
}

std::string ZipWriter::TakeBytes() {
    // Moves the buffer out, so take it once; a writer to a file gives an empty string.
    return impl_->memory ? std::move(impl_->memory->bytes) : std::string();
}

struct ZipReader::Impl {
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
    // The handle reads from this buffer on demand, so the bytes stay here for the reader's whole
    // life.
    impl->memory->bytes = std::move(bytes);
    zlib_filefunc64_def functions = MemoryFunctions(impl->memory.get());
    impl->unz = unzOpen2_64("memory", &functions);
    if (!impl->unz) return nullptr;
    return std::unique_ptr<ZipReader>(new ZipReader(std::move(impl)));
}

uint64_t ZipReader::Count() const {
    unz_global_info64 info{};
    // A failed query gives 0, the same as an empty archive.
    return unzGetGlobalInfo64(impl_->unz, &info) == UNZ_OK ? info.number_entry : 0;
}

bool ZipReader::GoToFirst() { return unzGoToFirstFile(impl_->unz) == UNZ_OK; }

bool ZipReader::GoToNext() { return unzGoToNextFile(impl_->unz) == UNZ_OK; }

std::string ZipReader::CurrentName() {
    char name[1024] = {};
    if (unzGetCurrentFileInfo64(impl_->unz, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return std::string();
    return name;
}

ZipEntry ZipReader::ReadCurrent(uint64_t maxBytes) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(impl_->unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return {ZipReadError::Corrupt, {}};
    // The declared size is tested before the resize below; a size equal to maxBytes is accepted.
    if (info.uncompressed_size > maxBytes) return {ZipReadError::TooLarge, {}};
    if (unzOpenCurrentFile(impl_->unz) != UNZ_OK) return {ZipReadError::Corrupt, {}};
    ZipEntry entry;
    try {
        entry.data.resize(size_t(info.uncompressed_size));
    } catch (const std::bad_alloc&) {
        unzCloseCurrentFile(impl_->unz);
        return {ZipReadError::NoMemory, {}};
    }
    size_t filled = 0;
    // Requests are at most 1 MiB: an entry of 2.5 MiB is asked for as 1, 1 and 0.5 MiB.
    while (filled < entry.data.size()) {
        const size_t chunk = entry.data.size() - filled < (1u << 20) ? entry.data.size() - filled
                                                                     : (1u << 20);
        const int n = unzReadCurrentFile(impl_->unz, entry.data.data() + filled, unsigned(chunk));
        if (n <= 0) break;
        filled += size_t(n);
    }
    // Anything beyond the declared size, or less of it, is a damaged entry.
    char probe = 0;
    const bool exact = filled == entry.data.size() && unzReadCurrentFile(impl_->unz, &probe, 1) == 0;
    // Closing also compares the CRC once all data was read, so its result is part of the verdict.
    const int closed = unzCloseCurrentFile(impl_->unz);
    if (!exact || closed != UNZ_OK) return {ZipReadError::Corrupt, {}};
    return entry;
}

}  // namespace qrv::config
