#pragma once
// TfrmCombo ("Редактирование строки выбора"): the choices of a combo
// property, one a line; the header counts the lines while the form is open.
#include <QDialog>
#include <QTimer>

#include "model/ProgramServices.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qrv::drivercraft {

class TfrmCombo : public QDialog {
    Q_OBJECT

public:
    TfrmCombo(const ProgramServices& services, QWidget* parent = nullptr);

    void SetLines(const std::vector<std::string>& lines);
    // The memo's lines; a final line break ends the last line.
    std::vector<std::string> Lines() const;

    QLabel* Panel4;
    QPlainTextEdit* memoCase;
    QPushButton* btnNo;
    QPushButton* btnYes;

private:
    void Timer1Timer();

    const ProgramServices& services_;
    QTimer Timer1;
};

}  // namespace qrv::drivercraft
