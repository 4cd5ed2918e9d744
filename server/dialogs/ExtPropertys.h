#pragma once
// TfrmExtPropertys, the extended properties editor of a device or
// subdevice, and TfrmChooseTypeProperty, the question of name,
// description and type that its Add and Edit ask. The decisions are
// TExtPropertyEditor's; the element is written only by "Сохранить и выйти".
#include <QDialog>
#include <QTimer>

#include "config/widgets/VirtualPropertyTree.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/DialogServices.h"
#include "dialogs/core/ExtPropertyEditor.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrv::dialogs {

class TfrmChooseTypeProperty : public TDialogFrame {
    Q_OBJECT

public:
    TfrmChooseTypeProperty(IDialogHost& host, TDialogPlacement& placement);

    QLineEdit* teNameProperty = nullptr;
    QLineEdit* teDescriptionProperty = nullptr;
    QGroupBox* rgrTypePropertys = nullptr;
    QButtonGroup* Types = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;

    int ItemIndex() const;
    void SetItemIndex(int index);
};

// "Да": the chosen type code and the texts as typed; "Нет" or the close
// box: -1 with the texts as they came.
int ChooseExtPropertyType(IDialogHost& host, std::string& name, std::string& description,
                          const std::string& typeText);

class TfrmExtPropertys : public TDialogFrame {
    Q_OBJECT

public:
    TfrmExtPropertys(const TDialogServices& services, TDialogPlacement& placement, config::TPropertyList& element);
    ~TfrmExtPropertys() override;

    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDouble = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QLabel* pnlPropertys = nullptr;
    QTreeWidget* tvPropertys = nullptr;
    QLabel* pnlAttributes = nullptr;
    QWidget* pnlVPT = nullptr;
    config::TVirtualPropertyTree* Grid = nullptr;
    QTimer Timer1;
    std::unique_ptr<TExtPropertyEditor> Editor;
    // The type question; tests replace it.
    TChooseExtPropertyType Choose;

    void btnYesClick();
    void btnNoClick();
    void btnAddClick();
    void btnEditClick();
    void btnDoubleClick();
    void btnDeleteClick();
    void tvPropertysChange(QTreeWidgetItem* current);
    void Timer1Timer();

protected:
    void YesHandler() override;
    bool PreviewKey(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowTree();
    TExtPropertyMessage Message();

    TDialogServices services_;
    THostTranslator translator_;
    config::TPropertyList& element_;
    bool updating_ = false;
};

// Opens the editor modally on the element's list.
void EditExtPropertys(const TDialogServices& services, config::TPropertyList& element);

}  // namespace qrv::dialogs
