/*
 * Unpacks the parts of a zip package one at a time by name and turns the reader's errors into
 * workbook faults. Looking up a part moves the reader's current entry, so each search starts again
 * from the first.
 */
#include "spreadsheet/WorkbookArchive.h"

#include "config/ZipReader.h"
#include "win/TextCase.h"

namespace spreadsheet {
namespace {

// Leaves the reader on the entry found, which is the one ReadCurrent then unpacks. Of several
// entries with the same name the first wins.
bool FindEntry(qrv::config::ZipReader& zip, const std::string& name) {
    for (bool more = zip.GoToFirst(); more; more = zip.GoToNext())
        if (win::TextEqualsNoCase(zip.CurrentName(), name)) return true;
    return false;
}

}  // namespace

TWorkbookArchive::TWorkbookArchive() = default;
// Defined here because the header only declares ZipReader, and destroying the pointer needs the
// full type.
TWorkbookArchive::~TWorkbookArchive() = default;

bool TWorkbookArchive::Open(std::string bytes) {
    zip_ = qrv::config::ZipReader::Open(std::move(bytes));
    return zip_ != nullptr;
}

std::optional<std::string> TWorkbookArchive::Part(const std::string& name, TWorkbookFault& fault) {
    if (!zip_ || !FindEntry(*zip_, name)) {
        fault = {TWorkbookFaultKind::PartMissing, name, ""};
        return std::nullopt;
    }
    qrv::config::ZipEntry entry = zip_->ReadCurrent(kMaxPartBytes);
    switch (entry.error) {
        case qrv::config::ZipReadError::None: return std::move(entry.data);
        case qrv::config::ZipReadError::TooLarge: fault = {TWorkbookFaultKind::PartTooLarge, name, ""}; break;
        case qrv::config::ZipReadError::NoMemory: fault = {TWorkbookFaultKind::PartNoMemory, name, ""}; break;
        case qrv::config::ZipReadError::Corrupt: fault = {TWorkbookFaultKind::PartDamaged, name, ""}; break;
    }
    return std::nullopt;
}

}  // namespace spreadsheet
