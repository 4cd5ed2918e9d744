#pragma once
// TAboutForm, the tool's About window: borderless, the picture that drags
// the window and closes it on a double click, the version line, the
// program's icon and the two clickable labels. Made at start and kept
// hidden; no command of the main window shows it.
#include <QDialog>

#include "model/ProgramServices.h"

class QLabel;

namespace qrv::drivercraft {

class TAboutForm : public QDialog {
    Q_OBJECT

public:
    // `version`: the build's version; empty leaves "ver " alone.
    TAboutForm(const ProgramServices& services, const std::string& version, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Image2;
    QLabel* Label4;
    QLabel* NLabel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramServices services_;
};

}  // namespace qrv::drivercraft
