/*
 * Places the HDA browsing on the shared tag import form. The form owns a THdaBrowse and is at the
 * same time the view it reports to: clicks go down to browse_, and progress and button states come
 * back. RunHdaTagImport fills in the server and the file before the modal loop starts, and
 * WriteTickedTags turns the ticks into the file.
 */
#include "HdaImportForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>

#include "win/Time.h"

namespace qrv::hdaimport {
namespace {

// 0 the root, 2 and 3 groups, 4 a number, 5 a boolean, 6 a text.
QIcon ImageIcon(int32_t image) {
    switch (image) {
        case 0: return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        case 2:
        case 3: return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        case 5: return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        case 6: return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        default: return QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
}

util::TTagImportFormLook HdaLook() {
    return {"Импорт OPC HDA тегов",
            {{"Имя", "NameInTree", 200}, {"Тип данных", "DataType", 100}, {"Комментарий", "Description", 0}},
            ImageIcon,
            "да",
            "нет"};
}

uint64_t NowFileTime() { return win::FileTimeToUInt64(win::GetSystemTimeAsFileTime()); }

}  // namespace

TGetSerAndTag::TGetSerAndTag(const util::TUtilityContext& context, IHdaLibrary& library, util::TFormWait wait,
                             QWidget* parent)
    : TTagImportForm(context, std::move(wait), HdaLook(), parent), browse_(library, context, *this, NowFileTime) {
    // The tree belongs to browse_, which does not exist yet while the base constructor runs, so it
    // is attached here.
    ShowTree(browse_.Tree());
}

void TGetSerAndTag::FirstShow() {
    browse_.ResetSourceTree();
    browse_.InitUndoRing();
}

// Uses the same collection as the export, so a ticked group without a ticked tag does not count.
bool TGetSerAndTag::AnyTagTicked() const { return !CollectCheckedHdaTags(browse_.Tree()).empty(); }

util::TResultWrite TGetSerAndTag::WriteTickedTags() {
    const auto rows = BuildHdaImportRows(CollectCheckedHdaTags(browse_.Tree()));
    // The cursor is restored first because the message below waits for the operator.
    SetBusyCursor(false);
    // Tags left out are only reported; the remaining rows are still written.
    if (!rows.leftOut.empty()) {
        std::string names;
        for (const auto& n : rows.leftOut) names += "\n" + n;
        context_.showMessage(
            context_.Translate("Теги не экспортированы: их идентификатор нельзя записать в кодировке Windows-1251") +
            ":" + names);
    }
    return WriteHdaImportCsv(csvFile_, rows.rows, context_);
}

int RunHdaTagImport(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                    IHdaLibrary& library, const util::TFormWait& wait) {
    TGetSerAndTag form(context, library, wait);
    form.edServer->setText(QString::fromStdString(server));
    form.SetCsvFile(csvFile);
    // The dialog result is dropped, since the function returns 1 in either case.
    form.exec();
    return 1;
}

}  // namespace qrv::hdaimport
