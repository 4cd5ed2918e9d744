/*
 * Loads a workbook in one go and then answers cell queries from memory. The archive lives only
 * while OpenBytes runs; what stays is the parsed sheet and the shared strings its cells point
 * into. Failures go through Fail, which closes the workbook first, so no half-loaded state
 * remains. The open flag is set as the last step, and the queries depend on it.
 */
#include "spreadsheet/Workbook.h"

#include "spreadsheet/CellText.h"
#include "spreadsheet/SharedStrings.h"
#include "spreadsheet/SheetLocation.h"
#include "spreadsheet/WorkbookArchive.h"
#include "win/Files.h"

namespace spreadsheet {
namespace {

constexpr const char* kWorkbookPart = "xl/workbook.xml";
constexpr const char* kRelationshipsPart = "xl/_rels/workbook.xml.rels";
constexpr const char* kSharedStringsPart = "xl/sharedStrings.xml";

}  // namespace

bool TWorkbook::Fail(TWorkbookFault& fault, TWorkbookFault why) {
    Close();
    fault = std::move(why);
    return false;
}

bool TWorkbook::Open(const std::string& path, TWorkbookFault& fault) {
    Close();
    const auto size = win::FileSize(path);
    if (!size) return Fail(fault, {TWorkbookFaultKind::FileUnreadable, "", ""});
    // The size is asked for first, so a file over the limit is never read into memory.
    if (*size > kMaxWorkbookBytes) return Fail(fault, {TWorkbookFaultKind::FileTooLarge, "", ""});
    auto bytes = win::ReadFile(path);
    if (!bytes) return Fail(fault, {TWorkbookFaultKind::FileUnreadable, "", ""});
    return OpenBytes(std::move(*bytes), fault);
}

bool TWorkbook::OpenBytes(std::string bytes, TWorkbookFault& fault) {
    Close();
    TWorkbookArchive archive;
    if (!archive.Open(std::move(bytes))) return Fail(fault, {TWorkbookFaultKind::NoArchive, "", ""});
    TWorkbookFault why;
    const auto workbook = archive.Part(kWorkbookPart, why);
    // When the workbook part fails, the second is not asked for and the first fault stays in
    // place, so one test covers both.
    const auto relationships = workbook ? archive.Part(kRelationshipsPart, why) : std::nullopt;
    if (!relationships) return Fail(fault, why);
    const auto sheetPart = FirstSheetPart(*workbook, *relationships, why);
    const auto sheet = sheetPart ? archive.Part(*sheetPart, why) : std::nullopt;
    if (!sheet) return Fail(fault, why);
    // The strings are optional, as a workbook may use none: a missing part leaves the table empty,
    // while a damaged or too large one refuses the workbook.
    if (const auto strings = archive.Part(kSharedStringsPart, why)) {
        auto table = ReadSharedStrings(*strings, kSharedStringsPart, why);
        if (!table) return Fail(fault, why);
        sharedStrings_ = std::move(*table);
    } else if (why.kind != TWorkbookFaultKind::PartMissing) {
        return Fail(fault, why);
    }
    if (!sheet_.Parse(*sheet, *sheetPart, why)) return Fail(fault, why);
    open_ = true;
    return true;
}

void TWorkbook::Close() {
    open_ = false;
    sheet_ = TWorksheet();
    sharedStrings_.clear();
}

std::optional<std::string> TWorkbook::CellText(int32_t row, int32_t column) const {
    if (!open_) return std::nullopt;
    const TStoredCell* cell = sheet_.Cell(row, column);
    // A cell that is not held gives an empty text; a held one whose value does not fit its type
    // gives nothing.
    return cell ? StoredCellText(*cell, sharedStrings_) : std::string();
}

}  // namespace spreadsheet
