#pragma once
// The protocol tree as a Qt item model over the tool's own object tree (no
// copy): one column, the node's NameInTree, its record's image. The model
// is reset after every command that may have changed the tree's shape.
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

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    TreeNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TreeNode* node) const;
    void Reset();
    // Disabled nodes are shown grey.
    std::function<bool(const TreeNode*)> IsDisabled;

private:
    ProtocolTree& tree_;
    std::vector<QIcon> icons_;
};

}  // namespace qrv::drivercraft
