#pragma once
// The node dialogs of the protocol tree: TDOUBLETEGFRM, the number of copies
// of "Дублирование тега", and the several-nodes dialog over a check tree.
// Each keeps its position for the run.
#include <QDialog>
#include <vector>

#include "model/ProgramServices.h"
#include "tree/NodesOperation.h"

class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrv::drivercraft {

class TDOUBLETEGFRM : public QDialog {
    Q_OBJECT

public:
    explicit TDOUBLETEGFRM(const ProgramServices& services, QWidget* parent = nullptr);

    QSpinBox* cspeCountCopy;
    QPushButton* btYes;
    QPushButton* btNo;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The number of copies chosen; 0 for "Нет" or Escape.
int AskDuplicateCount(const ProgramServices& services, QWidget* parent);

class TfrmAddDelTegsFromWork : public QDialog {
    Q_OBJECT

public:
    TfrmAddDelTegsFromWork(TreeNode* parent, int operation, const ProgramServices& services,
                           QWidget* owner = nullptr);

    QTreeWidget* tvTegs;
    QPushButton* btnYes;
    QPushButton* btnNo;
    // Filled by "Да".
    std::vector<TreeNode*> Result;

private:
    void ItemChanged(QTreeWidgetItem* item);

    NodesOperationChoice choice_;
    std::vector<QTreeWidgetItem*> items_;
    bool filling_ = false;
};

std::vector<TreeNode*> ShowNodesOperationDialog(TreeNode* parent, int operation, const ProgramServices& services,
                                                QWidget* owner);

}  // namespace qrv::drivercraft
