#include "spreadsheet/WorkbookArchive.h"

#include "config/ZipReader.h"
#include "win/TextCase.h"

namespace spreadsheet {
namespace {

bool FindEntry(qrv::config::ZipReader& zip, const std::string& name) {
    for (bool more = zip.GoToFirst(); more; more = zip.GoToNext())
        if (win::TextEqualsNoCase(zip.CurrentName(), name)) return true;
    return false;
}

}  // namespace

TWorkbookArchive::TWorkbookArchive() = default;
TWorkbookArchive::~TWorkbookArchive() = default;

bool TWorkbookArchive::Open(std::string bytes) {
    zip_ = qrv::config::ZipReader::Open(std::move(bytes));
    return zip_ != nullptr;
}

std::optional<std::string> TWorkbookArchive::Part(const std::string& name, std::string& reason, bool* missing) {
    if (missing) *missing = false;
    if (!zip_ || !FindEntry(*zip_, name)) {
        if (missing) *missing = true;
        reason = "the part " + name + " is missing";
        return std::nullopt;
    }
    qrv::config::ZipEntry entry = zip_->ReadCurrent(kMaxPartBytes);
    switch (entry.error) {
        case qrv::config::ZipReadError::None: return std::move(entry.data);
        case qrv::config::ZipReadError::TooLarge: reason = "the part " + name + " is too large"; break;
        case qrv::config::ZipReadError::NoMemory: reason = "no memory for the part " + name; break;
        case qrv::config::ZipReadError::Corrupt: reason = "the part " + name + " is damaged"; break;
    }
    return std::nullopt;
}

}  // namespace spreadsheet
