#pragma once
// The template editor Ttemplateedit: a template's rules in the property
// grid, saved as a .uit file and handed back to step 1 of the wizard.
#include <QDialog>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "config/PropertyList.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace qrv::config {
class TVirtualPropertyTree;
}

namespace qrv::import {

class TImportContext;

class Ttemplateedit : public QDialog {
    Q_OBJECT

public:
    Ttemplateedit(TImportContext& context, std::string templateText, std::string templatePath);
    ~Ttemplateedit() override;

    QLineEdit* tedNameTemplate;
    QLineEdit* Comment;
    QWidget* VPPanel;
    QPushButton* btnSaveTemplate;
    QPushButton* btnSaveTemplateAs;
    QPushButton* btnNo;
    QPushButton* btnYes;
    QTimer Timer1;
    config::TVirtualPropertyTree* Grid() const { return grid_; }

    void FormShow();
    void Timer1Timer() { ReadTemplateGrid(); }
    void btnSaveTemplateClick();
    void btnSaveTemplateAsClick();
    void btnYesClick();
    void btnNoClick() { reject(); }
    void FormHelp();
    std::string EditTemplateScript(const std::string& stored);

    // The template text and path (given back on acceptance) and the value list.
    std::string TemplateText;
    std::string TemplatePath;
    config::TPropertyList Values;
    std::vector<std::string> Further;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string BuildTemplateText() const;
    void BuildTemplateGrid();
    void ReadTemplateGrid();
    bool WriteTo(const std::string& path);

    TImportContext& context_;
    config::TVirtualPropertyTree* grid_ = nullptr;
    std::vector<std::pair<std::string, std::string>> layout_;  // line, value as last built
    std::vector<std::string> rowLines_;                        // the line of each row, in order
    std::vector<std::string> rowConstant_;                     // the property of a constant row
    std::string saveFolder_;
    bool firstShow_ = true;
};

// Both true when the operator accepted; the text and path then given back.
bool RunCreateTemplateDialog(TImportContext& context, std::string& templateText, std::string& templatePath);
bool RunEditTemplateDialog(TImportContext& context, std::string& templateText, std::string& templatePath);

}  // namespace qrv::import
