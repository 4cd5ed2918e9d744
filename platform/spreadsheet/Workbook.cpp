#include "spreadsheet/Workbook.h"

#include "spreadsheet/CellText.h"
#include "spreadsheet/SheetLocation.h"
#include "spreadsheet/WorkbookArchive.h"
#include "spreadsheet/XmlPart.h"
#include "win/Files.h"

namespace spreadsheet {
namespace {

constexpr const char* kWorkbookPart = "xl/workbook.xml";
constexpr const char* kRelationshipsPart = "xl/_rels/workbook.xml.rels";
constexpr const char* kSharedStringsPart = "xl/sharedStrings.xml";

std::optional<std::vector<std::string>> ParseSharedStrings(const std::string& xml, std::string& fault) {
    const auto document = ParseXmlPart(xml, fault);
    if (!document) return std::nullopt;
    std::vector<std::string> strings;
    for (const TiXmlElement* si = FirstChild(*document->RootElement(), "si"); si; si = NextSibling(*si, "si"))
        strings.push_back(StringItemText(*si));
    return strings;
}

}  // namespace

bool TWorkbook::Fail(std::string& reason, std::string why) {
    Close();
    reason = std::move(why);
    return false;
}

bool TWorkbook::Open(const std::string& path, std::string& reason) {
    Close();
    const auto size = win::FileSize(path);
    if (!size) return Fail(reason, "the file cannot be read");
    if (*size > kMaxWorkbookBytes) return Fail(reason, "the file is too large");
    auto bytes = win::ReadFile(path);
    if (!bytes) return Fail(reason, "the file cannot be read");
    return OpenBytes(std::move(*bytes), reason);
}

bool TWorkbook::OpenBytes(std::string bytes, std::string& reason) {
    Close();
    TWorkbookArchive archive;
    if (!archive.Open(std::move(bytes))) return Fail(reason, "the file is no workbook archive");
    std::string why;
    const auto workbook = archive.Part(kWorkbookPart, why);
    const auto relationships = workbook ? archive.Part(kRelationshipsPart, why) : std::nullopt;
    if (!relationships) return Fail(reason, why);
    const auto sheetPart = FirstSheetPart(*workbook, *relationships, why);
    const auto sheet = sheetPart ? archive.Part(*sheetPart, why) : std::nullopt;
    if (!sheet) return Fail(reason, why);
    bool missing = false;
    if (const auto strings = archive.Part(kSharedStringsPart, why, &missing)) {
        auto table = ParseSharedStrings(*strings, why);
        if (!table) return Fail(reason, std::string(kSharedStringsPart) + " " + why);
        sharedStrings_ = std::move(*table);
    } else if (!missing) {
        return Fail(reason, why);
    }
    if (!sheet_.Parse(*sheet, why)) return Fail(reason, *sheetPart + ": " + why);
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
    return cell ? StoredCellText(*cell, sharedStrings_) : std::string();
}

}  // namespace spreadsheet
