#pragma once
// TpcfChooseTypeProperty ("Выбор типа свойства"): one extra property set up
// in an nodeview's property settings page. TPropertyTypeChooser runs it for
// the add and edit loops; TChoiceForms runs the two string editors its
// choice items open.
#include <QDialog>

#include "FormBounds.h"
#include "nodeview/ChoiceEditors.h"
#include "nodeview/PropertyPageState.h"
#include "model/ProgramServices.h"
#include "model/ToolFonts.h"
#include "properties/PropertyDialogs.h"

class QGroupBox;
class QPushButton;

namespace qrv::drivercraft {

class TpcfChooseTypeProperty : public QDialog {
    Q_OBJECT

public:
    TpcfChooseTypeProperty(const ProgramServices& services, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QWidget* MyPropPanel;
    QWidget* pnlBottom;
    QPushButton* btnYes;
    QPushButton* btnNo;
};

class TPropertyTypeChooser : public PropertyTypeChooser {
public:
    TPropertyTypeChooser(PropertyPageState& state, const ProgramServices& services, const ToolFonts& fonts,
                         QWidget* parent = nullptr)
        : state_(state), services_(services), fonts_(fonts), parent_(parent) {}

    void SetPropertyDialogMode(uint8_t mode) override { mode_ = mode; }
    bool ChoosePropertyType(PropertySettings& settings) override;
    std::string GetComboItemText() const override { return state_.GetComboItemText(); }
    std::string GetComboDataItemText() const override { return state_.GetComboDataItemText(); }

    util::TFormBounds Bounds;

private:
    PropertyPageState& state_;
    const ProgramServices& services_;
    const ToolFonts& fonts_;
    QWidget* parent_;
    uint8_t mode_ = 0;
};

class TChoiceForms : public ChoiceDialogs {
public:
    TChoiceForms(const ProgramServices& services, QWidget* parent = nullptr) : services_(services), parent_(parent) {}
    bool RunChoiceDialog(std::vector<std::string>& lines) override;
    bool RunSyncDialog(SyncStringEditor& editor) override;

private:
    const ProgramServices& services_;
    QWidget* parent_;
};

}  // namespace qrv::drivercraft
