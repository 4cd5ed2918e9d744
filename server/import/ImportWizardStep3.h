#pragma once
// Step 3 of the tag import wizard, TfrmImportFromCSVST3: the rows still to
// place beside a working copy of the device subtree (ImportTree), edited
// with undo and committed in place of the device.
#include <QAbstractItemModel>
#include <QDialog>
#include <QTimer>
#include <QTreeView>
#include <set>

#include "import/ImportWizard.h"

class QAction;
class QToolButton;

namespace qrv::import {

// ImportTree's model: the object tree's nodes, NameInTree shown, check
// boxes on, the frame nodes disabled.
class TImportTreeModel : public QAbstractItemModel {
public:
    TImportTreeModel(config::ObjectTree& tree, QObject* parent);
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    QModelIndex IndexOf(config::TreeNode* node) const;
    static config::TreeNode* NodeOf(const QModelIndex& index);
    void Reset() { checked_.clear(); beginResetModel(); endResetModel(); }
    std::set<const config::TreeNode*> Disabled;

private:
    config::ObjectTree& tree_;
    std::set<const config::TreeNode*> checked_;
};

class TImportTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit TImportTreeView(QWidget* parent) : QTreeView(parent) {}
    QWidget* AcceptsFrom = nullptr;
    std::function<void(config::TreeNode* node)> OnDrop;
    std::function<void(config::TreeNode* node, bool right, const QPoint& global)> OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    config::TreeNode* AcceptingNode(const QPoint& position) const;
};

class TfrmImportFromCSVST3 : public QDialog {
    Q_OBJECT

public:
    TfrmImportFromCSVST3(TImportContext& context, const TImportRows& rowSource,
                         const std::vector<std::string>& rowCaptions);
    ~TfrmImportFromCSVST3() override;

    TImportRowsView* lvTags;
    TImportTreeView* ImportTree;
    QToolButton* tbSelectAll;
    QToolButton* tbMove;
    QToolButton* tbAddSubDevice;
    QToolButton* tbAddGroup;
    QToolButton* tbRename;
    QToolButton* tbDelete;
    QToolButton* tbUndo;
    QToolButton* tbRedo;
    QPushButton* btnNo;
    QPushButton* btnBack;
    QPushButton* btnOk;
    QMenu* pupmAddSubAndGroup;
    QAction* pupmiAddSubdevice;
    QAction* pupmiAddGroup;
    QAction* pupmiRename;
    QAction* pupmiDelete;
    QMenu* popupmlvTag;
    QTimer Timer1;

    config::ObjectTree Tree;
    config::TreeNode* ImportDeviceNode = nullptr;
    config::TreeNode* CurrentImportNode = nullptr;
    std::string CurrentImportCategory;
    std::string ImportDeviceType;
    std::vector<config::TTreeNodeData*> ImportRecords;

    void FormShow();
    void Timer1Timer();
    void tbSelectAllClick() { lvTags->selectAll(); }
    void tbMoveClick();
    // Makes the node current (any button); the right button opens the popup.
    void ImportTreeMouseDown(config::TreeNode* node, bool right, const QPoint& global = {});
    void ImportTreeDragDrop(config::TreeNode* node);
    void tbAddSubDeviceClick();
    void tbAddGroupClick();
    void tbRenameClick();
    void tbDeleteClick();
    void tbUndoClick();
    void tbRedoClick();
    void btnBackClick();
    void btnNoClick();
    void btnOkClick();
    // The popup's items as they were last made visible.
    TStep3PopupItems PopupItems() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildImportTree();
    void AfterTreeChange();
    void SelectCurrent(config::TreeNode* node);
    void PlaceRows(config::TreeNode* target);
    void PushSnapshot();
    void Restore(const SAVE_STATE_ST3* snapshot);
    TPlacementContext Placement();

    TImportContext& context_;
    TImportRows rowSource_;
    std::vector<std::string> rowCaptions_;
    TImportTreeModel* model_;
    TWizardUndoRing<SAVE_STATE_ST3> ring_{256};
    bool firstShow_ = true;
};

// Shows step 3 over the rows (the main window gives none) for the main
// window's current device; the outcome is in WizardFinished and
// WizardCancelled. Nothing opens unless the current element is a device.
void ShowImportStep3(TImportContext& context, const TImportRows& rowSource = {});

}  // namespace qrv::import
