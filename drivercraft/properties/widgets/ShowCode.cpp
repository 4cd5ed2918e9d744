/*
 * Builds a modal window with three text pages and a button, and fills it with generated code on
 * request. TCodeViewer creates a fresh TShowCode for each call, puts the texts in, restores the
 * remembered bounds, runs the dialog and stores the bounds again. Only those bounds outlive a
 * call.
 */
#include "properties/widgets/ShowCode.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qrv::drivercraft {
namespace {

QString Text(const ProgramServices& services, const char* literal) {
    return QString::fromStdString(services.TranslateText(literal));
}

}  // namespace

TShowCode::TShowCode(const ProgramServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), services_(services) {
    setWindowTitle(Text(services, "Код"));
    setFont(QFont("Verdana"));
    resize(741, 516);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);
    // PageControl1 must exist by now, as AddPage uses it as parent and adds the tab to it.
    tmCommonH = AddPage("plugin-common.h");
    tmInitCPP = AddPage("plugin-init.cpp");
    tmCloseCPP = AddPage("plugin-close.cpp");
    PageControl1->setCurrentIndex(0);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    btnExit = new QPushButton(Text(services, "Выход"), this);
    bottom->addWidget(btnExit);
    layout->addLayout(bottom);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
}

QPlainTextEdit* TShowCode::AddPage(const char* title) {
    auto* text = new QPlainTextEdit(PageControl1);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // C lines up only in a font of one width.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PageControl1->addTab(text, title);
    return text;
}

void TShowCode::keyPressEvent(QKeyEvent* event) {
    // Other keys go on to QDialog, which is what keeps Escape closing the window.
    if (event->key() != Qt::Key_F1) return QDialog::keyPressEvent(event);
    services_.ShowProgramMessage(services_.TranslateText("Невозможно отобразить файл помощи (HHCTRL.OCX)"));
}

void TCodeViewer::ShowGeneratedCode(const std::string& common, const std::string& init, const std::string& close) {
    // The dialog lives on the stack and exec blocks until it closes, so the bounds can still be
    // read from it afterwards.
    TShowCode viewer(services_, parent_);
    viewer.tmCommonH->setPlainText(QString::fromStdString(common));
    viewer.tmInitCPP->setPlainText(QString::fromStdString(init));
    viewer.tmCloseCPP->setPlainText(QString::fromStdString(close));
    util::RestoreFormBounds(viewer, Bounds);
    viewer.exec();
    util::RememberFormBounds(viewer, Bounds);
}

}  // namespace qrv::drivercraft
