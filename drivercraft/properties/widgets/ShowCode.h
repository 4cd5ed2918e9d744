#pragma once
// TShowCode ("Код"): the generated source texts on three pages, one per
// file, to copy from; what is typed there goes with the window.
#include <QDialog>

#include "FormBounds.h"
#include "model/ProgramServices.h"
#include "properties/PluginCodeGenerator.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qrv::drivercraft {

class TShowCode : public QDialog {
    Q_OBJECT

public:
    TShowCode(const ProgramServices& services, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QPlainTextEdit* tmCommonH;
    QPlainTextEdit* tmInitCPP;
    QPlainTextEdit* tmCloseCPP;
    QPushButton* btnExit;

protected:
    // F1: there is no help viewer for this window's topic.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* AddPage(const char* title);

    const ProgramServices& services_;
};

// Shows the texts modally, where the viewer stood when last closed in this run.
class TCodeViewer : public CodeViewer {
public:
    TCodeViewer(const ProgramServices& services, QWidget* parent) : services_(services), parent_(parent) {}
    void ShowGeneratedCode(const std::string& common, const std::string& init, const std::string& close) override;

    util::TFormBounds Bounds;

private:
    const ProgramServices& services_;
    QWidget* parent_;
};

}  // namespace qrv::drivercraft
