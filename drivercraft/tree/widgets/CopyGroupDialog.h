#pragma once
// TfrmCopyGroup, "Групповые операции": the tags below a node with check
// boxes, the operation choice, its parameters with "Применить", and
// "Готово" writing the applied operations back. The parameters live for
// the run, as does the placement.
#include <QDialog>
#include <memory>
#include <vector>

#include "model/ProgramServices.h"
#include "tree/GroupOperations.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrv::drivercraft {

class TfrmCopyGroup : public QDialog {
    Q_OBJECT

public:
    TfrmCopyGroup(ProtocolTree& tree, TreeNode* node, const ProgramServices& services, QWidget* owner = nullptr);

    QTreeWidget* tvTags;
    QButtonGroup* rgrProp;
    QStackedWidget* pcProperty;
    QPushButton* btnApply;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QLineEdit *edRenameSearch, *edRenameReplace, *edCommentSearch, *edCommentReplace;
    QComboBox *cbCommentMode, *cbDataType, *cbAccess;
    QComboBox* cbEdit[4];

    void ChooseOperation(int operation);
    void ApplyOperation();

private:
    void ReadSettings();
    void FillTexts();
    void ItemChanged(QTreeWidgetItem* item);

    ProtocolTree& tree_;
    const ProgramServices& services_;
    GroupOperationsWork work_;
    std::vector<QTreeWidgetItem*> items_;
    bool filling_ = false;
};

// True after "Готово" (the tree then holds the results).
bool ShowCopyGroupDialog(ProtocolTree& tree, TreeNode* node, const ProgramServices& services, QWidget* owner);

}  // namespace qrv::drivercraft
