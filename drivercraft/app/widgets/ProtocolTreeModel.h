#pragma once
// The protocol tree as a Qt item model over the tool's own object tree (no
// copy): one column, the node's NameInTree, its record's image. The tree's
// announcements drive it: before the first change of its shape the model
// starts a reset and answers nothing, so no view reaches a node about to
// go; after the last change the reset ends and Restored() asks the view to
// take the expansion from the tree again. Other commands leave it as it is.
#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <vector>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

class ProtocolTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    ProtocolTreeModel(ProtocolTree& tree, QObject* parent);
    ~ProtocolTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    TreeNode* NodeOf(const QModelIndex& index) const;
    // Invalid for null and while a change is under way.
    QModelIndex IndexOf(const TreeNode* node) const;
    // Disabled nodes are shown grey.
    std::function<bool(const TreeNode*)> IsDisabled;

signals:
    void Restored();

private:
    void TreeChanging();
    void TreeChanged();

    ProtocolTree& tree_;
    std::vector<QIcon> icons_;
    bool resetting_ = false;
};

}  // namespace qrv::drivercraft
