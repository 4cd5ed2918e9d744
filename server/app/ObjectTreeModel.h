#pragma once
// TObjectTreeModel: the configuration tree as the toolkit's item model,
// over the object tree itself (no copy): an index carries its node. The
// tree's announcements drive the model: before its first change the model
// starts a reset and answers nothing, so no view reaches a node that is
// about to go; after the last change the reset ends and Restored() asks the
// view to take the expansion and the focus from the tree again.
#include <QAbstractItemModel>

#include "config/ObjectTree.h"

namespace qrv::app {

class TObjectTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    TObjectTreeModel(config::ObjectTree& tree, QObject* parent);
    ~TObjectTreeModel() override;

    static config::TreeNode* Node(const QModelIndex& index) {
        return static_cast<config::TreeNode*>(index.internalPointer());
    }
    // Invalid for null and while a change is under way.
    QModelIndex IndexOf(config::TreeNode* node) const;
    bool Resetting() const { return resetting_; }
    // The node's text changed.
    void NodeChanged(config::TreeNode* node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void Restored();

private:
    void TreeChanging();
    void TreeChanged();

    config::ObjectTree& tree_;
    bool resetting_ = false;
};

}  // namespace qrv::app
