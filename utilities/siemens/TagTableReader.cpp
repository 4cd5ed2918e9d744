#include "TagTableReader.h"

#include <array>
#include <optional>

#include "LowerCase.h"
#include "WorkbookFaultText.h"
#include "spreadsheet/Workbook.h"

namespace qrv::siemens {
namespace {

constexpr int kColumns = 7;
constexpr std::array<const char*, kColumns> kCaptions = {"Name",    "Path",        "Data Type",     "Logical Address",
                                                         "Comment", "Hmi Visible", "Hmi Accessible"};

struct TypeMapping {
    const char* keyword;
    const char* serverType;
    const char* s7Type;
};

constexpr TypeMapping kTypes[] = {
    {"bool", "bool", "BOOL"},          {"byte", "byte", "BYTE"},       {"sint", "int16", "SINT"},
    {"usint", "uint16", "USINT"},      {"word", "uint16", "WORD"},     {"int", "int32", "INT"},
    {"uint", "uint32", "UINT"},        {"dword", "uint32", "DWORD"},   {"dint", "int32", "DINT"},
    {"udint", "uint32", "UDINT"},      {"real", "float", "REAL"},      {"lreal", "double", "LREAL"},
    {"string", "string", "STRING"},    {"wstring", "string", "WSTRING"}, {"dt", "string", "DT"},
    {"date_and_time", "string", "DT"}, {"time", "string", "TIME"},     {"date", "string", "DATE"},
    {"tod", "string", "TOD"},          {"time_of_day", "string", "TOD"},
};

using TRowCells = std::array<std::string, kColumns>;

std::optional<TRowCells> ReadRow(const spreadsheet::TWorkbook& book, int32_t row) {
    TRowCells cells;
    for (int c = 0; c < kColumns; ++c) {
        auto text = book.CellText(row, c + 1);
        if (!text) return std::nullopt;
        cells[size_t(c)] = std::move(*text);
    }
    return cells;
}

void AddElement(TElementLists& lists, const std::vector<std::string>& pieces, int32_t level, const std::string& comment,
                const std::pair<std::string, std::string>& types) {
    lists.elements.Add(ElementRecord(pieces).c_str(), level);
    lists.comments.Add(comment.c_str(), 0);
    lists.serverTypes.Add(types.first.c_str(), 0);
    lists.s7Types.Add(types.second.c_str(), 0);
}

}  // namespace

std::pair<std::string, std::string> MapTagTableType(const std::string& dataType) {
    const std::string lower = LowerAscii(dataType);
    for (const auto& t : kTypes)
        if (lower == t.keyword) return {t.serverType, t.s7Type};
    return {dataType, dataType};
}

bool ReadTagTable(const std::string& path, TElementLists& lists, const TTagTableMessages& messages) {
    spreadsheet::TWorkbook book;
    spreadsheet::TWorkbookFault fault;
    if (!book.Open(path, fault)) {
        messages.show(messages.translate("Не удалось открыть книгу") + " " + path + ": " +
                      WorkbookFaultText(fault, messages.translate));
        return false;
    }
    const auto header = ReadRow(book, 1);
    if (!header) {
        messages.show(messages.translate("Не удалось прочитать заголовки столбцов книги") + " " + path);
        return false;
    }
    for (int c = 0; c < kColumns; ++c)
        if ((*header)[size_t(c)] != kCaptions[size_t(c)]) {
            messages.show(messages.translate("Неправильные Имена столбцов в таблице"));
            return false;
        }
    lists.elements.Clear();
    lists.comments.Clear();
    lists.serverTypes.Clear();
    lists.s7Types.Clear();
    std::string previousPath;
    // A row without a value is no tag: what the table costs follows the
    // cells that hold values, not the reach of its used range.
    for (auto r = book.NextRowWithValue(1); r; r = book.NextRowWithValue(*r)) {
        const auto cells = ReadRow(book, *r);
        if (!cells) {
            messages.show(messages.translate("Ошибка при обработке таблицы"));
            return false;
        }
        const auto& [name, tagPath, dataType, address, comment, visible, accessible] = *cells;
        const auto types = MapTagTableType(dataType);
        if (tagPath != previousPath) {
            AddElement(lists, {"Object", " ", tagPath, tagPath, visible, accessible}, 1, comment, types);
            previousPath = tagPath;
        }
        AddElement(lists, {"Variable", address, name, name, visible, accessible}, 2, comment, types);
    }
    return true;
}

}  // namespace qrv::siemens
