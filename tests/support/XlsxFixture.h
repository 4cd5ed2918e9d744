#pragma once
// Workbooks for tests: made by libxlsxwriter (shared strings, as the
// spreadsheet writes them) or zipped by hand from given parts, and read
// back by xlsx2csv for a second opinion on the cell texts.
#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ImportCsvSplit.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

// A cell value: a string, a number or a boolean.
using TXlsxValue = std::variant<std::string, double, bool>;
using TXlsxRow = std::vector<TXlsxValue>;

// Writes the rows from A1 on into the first sheet; false when it fails.
inline bool WriteXlsxWorkbook(const std::string& path, const std::vector<TXlsxRow>& rows,
                              const std::string& tmpFolder) {
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpFolder.c_str());
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            if (const auto* s = std::get_if<std::string>(&rows[r][c]))
                worksheet_write_string(sheet, row, col, s->c_str(), nullptr);
            else if (const auto* d = std::get_if<double>(&rows[r][c]))
                worksheet_write_number(sheet, row, col, *d, nullptr);
            else
                worksheet_write_boolean(sheet, row, col, std::get<bool>(rows[r][c]), nullptr);
        }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

using TZipParts = std::vector<std::pair<std::string, std::string>>;

// An archive of the parts, deflated, in the given order.
inline bool WriteZipParts(const std::string& path, const TZipParts& parts) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& [name, content] : parts) {
        ok = ok && zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, content.data(), unsigned(content.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

using TPieceWriter = std::function<void(const std::string&)>;

// The same, a part at a time; where a part holds the mark '@', `fill`
// writes that part's content in its place piece by piece, so that a large
// part is never held whole.
inline bool WriteZipPartsFilled(const std::string& path, const TZipParts& parts,
                                const std::function<void(const std::string& part, const TPieceWriter&)>& fill) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    const TPieceWriter write = [&](const std::string& text) {
        ok = ok && zipWriteInFileInZip(zip, text.data(), unsigned(text.size())) == ZIP_OK;
    };
    for (const auto& [name, content] : parts) {
        ok = ok && zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 1) == ZIP_OK;
        const size_t mark = content.find('@');
        if (mark == std::string::npos) {
            write(content);
        } else {
            write(content.substr(0, mark));
            fill(name, write);
            write(content.substr(mark + 1));
        }
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The parts of a minimal workbook around a sheet's <sheetData> content,
// with the <si> items of a shared string table when given.
inline TZipParts MinimalWorkbookParts(const std::string& sheetData, const std::string& dimension = "",
                                      const std::string& sharedItems = "") {
    const std::string dim = dimension.empty() ? "" : "<dimension ref=\"" + dimension + "\"/>";
    const std::string sharedRelationship =
        sharedItems.empty() ? ""
                            : "<Relationship Id=\"rId2\" "
                              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                              "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    const std::string sharedType =
        sharedItems.empty() ? ""
                            : "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                              "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    TZipParts parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
         "PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>" +
             sharedType + "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
         "name=\"Tags\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"/xl/worksheets/sheet1.xml\"/>" +
             sharedRelationship + "</Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
             dim + "<sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
    if (!sharedItems.empty())
        parts.emplace_back("xl/sharedStrings.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                               sharedItems + "</sst>");
    return parts;
}

// The <sheetData> content of a tag table: the header, then `rows` tags
// T1, T2, ... in the path P, each row ending in `emptyCells` cells without
// a value (as cells only formatted are stored).
inline std::string SparseTagTableRows(int rows, int emptyCells) {
    const auto cell = [](const std::string& text) { return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>"; };
    std::string empty;
    for (int i = 0; i < emptyCells; ++i) empty += "<c/>";
    std::string data = "<row>";
    for (const char* caption :
         {"Name", "Path", "Data Type", "Logical Address", "Comment", "Hmi Visible", "Hmi Accessible"})
        data += cell(caption);
    data += "</row>";
    for (int r = 1; r <= rows; ++r)
        data += "<row>" + cell("T" + std::to_string(r)) + cell("P") + cell("Int") + cell("%MW" + std::to_string(2 * r)) +
                cell("") + cell("True") + cell("True") + empty + "</row>";
    return data;
}

// The rows xlsx2csv reads from the first sheet (its CSV split back).
inline std::vector<std::vector<std::string>> Xlsx2CsvRows(const TTempFolder& folder, const std::string& xlsx) {
    const std::string csv = folder / "xlsx2csv.csv";
    EXPECT_EQ(RunProgramIn(folder.Path(), "/usr/bin/xlsx2csv", {"-l", "\n", xlsx, csv}), 0);
    return qrv::importcsv::SplitImportCsvText(ReadWholeFile(csv), ",");
}
