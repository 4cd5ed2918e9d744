#pragma once
// Ttemplateedit, the import-template editor of a dynamic tag: name and
// comment, the utility settings, the rows of every template property in
// the tool's property grid (read back every 100 ms), the use box and
// ОК, Отмена, Применить. Enter anywhere in the window accepts, Escape
// cancels. Its placement is kept for the run.
#include <QDialog>
#include <QTimer>
#include <functional>

#include "propertygrid/PropertyGrid.h"
#include "templates/TemplateEditorLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qrv::drivercraft {

class TVirtualPropertyTree;

struct TemplateEditorPorts {
    ProgramServices Services;
    PropertyGridGlobals* Globals = nullptr;
    // The script editor on a stored value without its header; the new value.
    std::function<std::string(const std::string& stored, const std::vector<std::string>& attributes,
                              const std::string& csvField)>
        EditScript;
};

class Ttemplateedit : public QDialog {
    Q_OBJECT

public:
    Ttemplateedit(const TemplateEditorPorts& ports, const DK::XML_N& attributes, const DK::XML_N& deviceProperties,
                  QWidget* parent = nullptr);
    ~Ttemplateedit() override;

    // Loaded into the editor before it is shown; the built text after ОК or Применить.
    std::string TemplateText;
    TemplateEditorLogic& Logic() { return logic_; }
    TVirtualPropertyTree* Grid() const { return TemplateGrid; }
    void ShowUtilFields(bool shown);

    QLineEdit *tedNameTemplate, *Comment, *edUtil;
    QLabel* lblProp;
    QComboBox* cbProp;
    QCheckBox *chbUseUtil, *chbUseTemplate;
    QWidget* pnlUtil;
    QPushButton *btnOk, *btnNo, *btnYes;
    TVirtualPropertyTree* TemplateGrid;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildText();
    void RefreshRows();
    std::string EditTemplateScript(const std::string& value);

    TemplateEditorPorts ports_;
    PropertyGridGlobals ownGlobals_;
    TemplateEditorLogic logic_;
    bool shown_ = false;
};

// True after ОК: the template text and the use word ("true" or "false") then hold the result.
bool RunCreateTemplateDialog(const TemplateEditorPorts& ports, const std::string& name, std::string& templateText,
                             std::string& useTemplate, const DK::XML_N& attributes,
                             const DK::XML_N& deviceProperties, QWidget* parent);
bool RunEditTemplateDialog(const TemplateEditorPorts& ports, const std::string& name, std::string& templateText,
                           std::string& useTemplate, const DK::XML_N& attributes, const DK::XML_N& deviceProperties,
                           QWidget* parent);

}  // namespace qrv::drivercraft
