#include "nodeview/widgets/FrmCombo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/SplitText.h"

namespace qrv::drivercraft {

TfrmCombo::TfrmCombo(const ProgramServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    setWindowTitle(QString::fromStdString(services.TranslateText("Редактирование строки выбора")));
    resize(357, 297);
    auto* layout = new QVBoxLayout(this);
    Panel4 = new QLabel(QString::fromStdString(services.TranslateText("Строка выбора")), this);
    memoCase = new QPlainTextEdit(this);
    memoCase->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoCase->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Panel4);
    layout->addWidget(memoCase);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnNo = new QPushButton(QString::fromStdString(services.TranslateText("Отмена")), this);
    btnYes = new QPushButton(QString::fromStdString(services.TranslateText("Готово")), this);
    buttons->addWidget(btnNo);
    buttons->addWidget(btnYes);
    layout->addLayout(buttons);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start(200);
}

void TfrmCombo::SetLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    memoCase->setPlainText(text.join('\n'));
}

std::vector<std::string> TfrmCombo::Lines() const {
    return SplitTextToList(memoCase->toPlainText().toStdString(), "");
}

void TfrmCombo::Timer1Timer() {
    Panel4->setText(QString::fromStdString(services_.TranslateText("Cтрока выбора: всего элементов - ")) +
                    QString::number(Lines().size()));
}

}  // namespace qrv::drivercraft
