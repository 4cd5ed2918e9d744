#include "dialogs/DialogServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "dialogs/html/EditHtmlText.h"

namespace qrv::dialogs {

TDialogServices TDialogServices::WithToolkitPorts() {
    TDialogServices services;
    services.ChooseFile = [](QWidget* parent, bool save, const QString& folder, const QString& filter,
                             const QString& extension) {
        QFileDialog dialog(parent, QString(), folder, filter);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(extension);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                       : QString();
    };
    services.Open = [](const QString& target) {
        const QUrl url = target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target);
        QDesktopServices::openUrl(url);
    };
    services.ShowHtmlText = [](std::vector<std::string>& lines) { EditHtmlText(lines); };
    return services;
}

}  // namespace qrv::dialogs
