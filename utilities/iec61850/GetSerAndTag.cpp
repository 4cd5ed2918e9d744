/*
 * Fits the shared tag import form to IEC 61850. IecLook supplies its texts and columns, browse_
 * fills the tree it shows, and the ticked tags pass through BuildIec61850ImportRows into the CSV
 * file. Server text and file path are set before exec, which returns when the form closes.
 */
#include "GetSerAndTag.h"

#include <QLineEdit>

#include "IecImages.h"
#include "IecImportRows.h"

namespace qrv::iecimport {
namespace {

util::TTagImportFormLook IecLook() {
    return {"Импорт IEC 61850 тегов",
            {{"Имя", "NameInTree", 200},
             {"Тип данных", "DataType", 100},
             {"Тип данных MMS", "DataTypeMMS", 150},
             {"FC", "FC", 100, false},
             {"DSN", "DSN", 100, false},
             {"DS", "DS", 150, false},
             {"RCB", "RCB", 0, false}},
            [](int32_t image) { return IecImageIcon(image); },
            "yes",
            "no"};
}

}  // namespace

// The base form is built before browse_, so *this can already serve as its view; the TIecBrowse
// constructor only stores that reference.
TGetSerAndTag::TGetSerAndTag(const util::TUtilityContext& context, iec61850::IIedBackend& backend,
                             util::TFormWait wait, QWidget* parent)
    : TTagImportForm(context, std::move(wait), IecLook(), parent), browse_(backend, context, *this) {
    ShowTree(browse_.Tree());
}

void TGetSerAndTag::FirstShow() {
    browse_.ResetSourceTree();
    browse_.InitUndoRing();
}

bool TGetSerAndTag::AnyTagTicked() const { return !CollectCheckedTags(browse_.Tree()).empty(); }

util::TResultWrite TGetSerAndTag::WriteTickedTags() {
    const auto rows = BuildIec61850ImportRows(CollectCheckedTags(browse_.Tree()));
    // The normal cursor comes back before the write, which is handed showMessage and may report
    // through it.
    SetBusyCursor(false);
    return WriteIec61850ImportCsv(csvFile_, rows, context_);
}

void RunIec61850ImportForm(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                           iec61850::IIedBackend& backend, const util::TFormWait& wait) {
    TGetSerAndTag form(context, backend, wait);
    form.edServer->setText(QString::fromStdString(server));
    form.SetCsvFile(csvFile);
    form.exec();
}

}  // namespace qrv::iecimport
