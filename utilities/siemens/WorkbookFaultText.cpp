#include "WorkbookFaultText.h"

#include "spreadsheet/CellReference.h"
#include "spreadsheet/SharedStrings.h"
#include "spreadsheet/Workbook.h"
#include "spreadsheet/WorkbookArchive.h"
#include "spreadsheet/XmlPart.h"

namespace qrv::siemens {
namespace {

using spreadsheet::TWorkbookFaultKind;

// The text of each kind; %1 is the part, %2 and %3 the detail's words.
const char* TextOf(TWorkbookFaultKind kind) {
    switch (kind) {
        case TWorkbookFaultKind::None: return "";
        case TWorkbookFaultKind::FileUnreadable: return "файл не читается";
        case TWorkbookFaultKind::FileTooLarge: return "файл больше %4 МБ";
        case TWorkbookFaultKind::NoArchive: return "файл не является книгой (архивом xlsx)";
        case TWorkbookFaultKind::PartMissing: return "в книге нет части %1";
        case TWorkbookFaultKind::PartTooLarge: return "часть %1 больше %4 МБ";
        case TWorkbookFaultKind::PartNoMemory: return "не хватает памяти для части %1";
        case TWorkbookFaultKind::PartDamaged: return "часть %1 повреждена";
        case TWorkbookFaultKind::PartNotWellFormed: return "часть %1 не является правильным XML (строка %2)";
        case TWorkbookFaultKind::PartTooDeep: return "в части %1 элементы вложены глубже %4 уровней";
        case TWorkbookFaultKind::PartTooManyElements: return "в части %1 больше %4 элементов";
        case TWorkbookFaultKind::NoSheet: return "в книге нет ни одного листа";
        case TWorkbookFaultKind::NoSheetTarget: return "для первого листа нет части в %1";
        case TWorkbookFaultKind::SheetOutside: return "часть первого листа %2 лежит вне книги";
        case TWorkbookFaultKind::CellNotInRow: return "в части %1 ячейка %2 не лежит в строке %3";
        case TWorkbookFaultKind::RowTooManyCells: return "в части %1 в строке %2 больше %4 ячеек";
        case TWorkbookFaultKind::TooManyCells: return "в части %1 больше %4 ячеек со значениями";
        case TWorkbookFaultKind::TooManyStrings: return "в части %1 больше %4 строк";
        case TWorkbookFaultKind::BadRowNumber: return "в части %1 недопустимый номер строки %2";
    }
    return "";
}

// The limit a kind names.
std::string LimitOf(TWorkbookFaultKind kind) {
    switch (kind) {
        case TWorkbookFaultKind::FileTooLarge: return std::to_string(spreadsheet::kMaxWorkbookBytes >> 20);
        case TWorkbookFaultKind::PartTooLarge: return std::to_string(spreadsheet::kMaxPartBytes >> 20);
        case TWorkbookFaultKind::PartTooDeep: return std::to_string(spreadsheet::kMaxXmlDepth);
        case TWorkbookFaultKind::PartTooManyElements: return std::to_string(spreadsheet::kMaxPartElements);
        case TWorkbookFaultKind::RowTooManyCells: return std::to_string(spreadsheet::kMaxColumns);
        case TWorkbookFaultKind::TooManyCells: return std::to_string(spreadsheet::kMaxCells);
        case TWorkbookFaultKind::TooManyStrings: return std::to_string(spreadsheet::kMaxSharedStrings);
        default: return "";
    }
}

void Put(std::string& text, const std::string& mark, const std::string& value) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
}

}  // namespace

std::string WorkbookFaultText(const spreadsheet::TWorkbookFault& fault,
                              const std::function<std::string(const std::string&)>& translate) {
    std::string text = translate(TextOf(fault.kind));
    const size_t blank = fault.detail.find(' ');
    Put(text, "%1", fault.part);
    Put(text, "%2", fault.detail.substr(0, blank));
    Put(text, "%3", blank == std::string::npos ? "" : fault.detail.substr(blank + 1));
    Put(text, "%4", LimitOf(fault.kind));
    return text;
}

}  // namespace qrv::siemens
