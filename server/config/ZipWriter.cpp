/*
 * Builds a ZIP archive in a file or in a memory buffer, with the same minizip calls for both once
 * the handle is open. Entries are added one by one, then Close writes the directory and reports
 * whether everything succeeded, and only then are the bytes of a memory archive complete.
 */
#include "config/ZipWriter.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <ctime>

#include "config/ZipMemoryFile.h"

namespace qrv::config {
namespace {

zip_fileinfo EntryInfoNow() {
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // On failure the date fields stay zero and the entry is still written.
    if (localtime_r(&now, &local)) {
        info.tmz_date.tm_sec = uInt(local.tm_sec);
        info.tmz_date.tm_min = uInt(local.tm_min);
        info.tmz_date.tm_hour = uInt(local.tm_hour);
        info.tmz_date.tm_mday = uInt(local.tm_mday);
        info.tmz_date.tm_mon = uInt(local.tm_mon);
        info.tmz_date.tm_year = uInt(local.tm_year + 1900);
    }
    return info;
}

}  // namespace

struct ZipWriter::Impl {
    std::unique_ptr<MemoryFile> memory;
    zipFile zip = nullptr;
    // Covers all entries so far: a later success does not clear an earlier failure.
    bool ok = true;
};

ZipWriter::ZipWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ZipWriter::~ZipWriter() {
    // Runs before the members are destroyed, so the buffer still exists while minizip writes the
    // directory into it.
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
    zlib_filefunc64_def functions = MemoryFileFunctions(impl->memory.get());
    impl->zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!impl->zip) return nullptr;
    return std::unique_ptr<ZipWriter>(new ZipWriter(std::move(impl)));
}

bool ZipWriter::AddEntry(const std::string& name, std::string_view data) {
    if (!impl_->zip) return false;
    const zip_fileinfo info = EntryInfoNow();
    // 4294967294 bytes still make a plain entry; one byte more turns Zip64 on.
    const int large = data.size() >= 0xFFFFFFFFu ? 1 : 0;
    if (zipOpenNewFileInZip64(impl_->zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, large) != ZIP_OK) {
        impl_->ok = false;
        return false;
    }
    bool ok = true;
    std::string_view rest = data;
    while (ok && !rest.empty()) {
        // Keeps the length within the unsigned int that minizip takes.
        const size_t chunk = rest.size() < (1u << 30) ? rest.size() : (1u << 30);
        ok = zipWriteInFileInZip(impl_->zip, rest.data(), unsigned(chunk)) == ZIP_OK;
        rest.remove_prefix(chunk);
    }
    // The entry is closed first and the earlier result added after, so a failed write leaves no
    // entry open.
    ok = zipCloseFileInZip(impl_->zip) == ZIP_OK && ok;
    if (!ok) impl_->ok = false;
    return ok;
}

bool ZipWriter::Close() {
    if (!impl_->zip) return false;
    const bool closed = zipClose(impl_->zip, nullptr) == ZIP_OK;
    impl_->zip = nullptr;
    // A writer to a file has no buffer, so there is no memory failure to count.
    const bool memoryOk = !impl_->memory || !impl_->memory->failed;
    return closed && impl_->ok && memoryOk;
}

std::string ZipWriter::TakeBytes() {
    return impl_->memory ? std::move(impl_->memory->bytes) : std::string();
}

}  // namespace qrv::config
