#include "app/QtFileDialogs.h"

#include <QFileDialog>

#include "app/start/DataModules.h"

namespace qrv::app {

std::string TQtFileDialogs::Run(const TFileDialogRequest& request, bool save) {
    // The commands give their filters as "text|mask" pairs; the dialog
    // shows "text (mask)".
    QFileDialog dialog(parent_, QString(), QString::fromStdString(request.Folder),
                       QString::fromStdString(QtFileFilter(request.Filter)));
    dialog.setObjectName(QString::fromStdString(request.Name));
    if (!request.Title.empty()) dialog.setWindowTitle(QString::fromStdString(request.Title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The commands decide about an existing file themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExtension));
    if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(request.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace qrv::app
