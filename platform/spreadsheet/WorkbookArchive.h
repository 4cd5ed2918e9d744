#pragma once
// The package of a workbook: its parts by name, each unpacked within a
// size limit. Part names are matched without regard to letter case, as
// the package format names them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "spreadsheet/WorkbookFault.h"

namespace qrv::config {
class ZipReader;
}

namespace spreadsheet {

// No part of a tag table comes near it; a larger one is refused before
// anything is unpacked.
constexpr uint64_t kMaxPartBytes = 64ull << 20;

class TWorkbookArchive {
public:
    TWorkbookArchive();
    ~TWorkbookArchive();
    // False when the bytes are no readable archive.
    bool Open(std::string bytes);
    // The part's bytes; nothing when it is missing, too large or damaged,
    // with the fault.
    std::optional<std::string> Part(const std::string& name, TWorkbookFault& fault);

private:
    std::unique_ptr<qrv::config::ZipReader> zip_;
};

}  // namespace spreadsheet
