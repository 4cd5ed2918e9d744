/*
 * Two listeners turn the tree's announcements into one model reset. While resetting_ is up, the
 * methods answer empty without touching a node. Otherwise an index is a row within the parent plus
 * the node's pointer, and parent() finds its way back through IndexOf().
 */
#include "app/ObjectTreeModel.h"

#include "config/TreeAccess.h"

namespace qrv::app {

TObjectTreeModel::TObjectTreeModel(config::ObjectTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {
    tree_.SetChangingListener([this] { TreeChanging(); });
    tree_.SetChangeListener([this] { TreeChanged(); });
}

TObjectTreeModel::~TObjectTreeModel() {
    // The listeners hold this object's address, so they are taken off before it goes; the tree
    // must outlive the model.
    tree_.SetChangingListener(nullptr);
    tree_.SetChangeListener(nullptr);
}

void TObjectTreeModel::TreeChanging() {
    // Resets do not nest, so further announcements within one change are ignored.
    if (resetting_) return;
    beginResetModel();
    resetting_ = true;
}

void TObjectTreeModel::TreeChanged() {
    if (!resetting_) beginResetModel();
    // The flag falls before endResetModel(), because views read the model again during that call.
    resetting_ = false;
    endResetModel();
    emit Restored();
}

QModelIndex TObjectTreeModel::IndexOf(config::TreeNode* node) const {
    if (!node || resetting_) return {};
    return createIndex(int(node->IndexInParent()), 0, node);
}

void TObjectTreeModel::NodeChanged(config::TreeNode* node) {
    const QModelIndex index = IndexOf(node);
    if (index.isValid()) emit dataChanged(index, index);
}

QModelIndex TObjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (resetting_ || column != 0 || row < 0) return {};
    config::TreeNode* owner = parent.isValid() ? Node(parent) : nullptr;
    const size_t count = owner ? owner->ChildCount() : tree_.TopLevelCount();
    if (size_t(row) >= count) return {};
    return createIndex(row, 0, owner ? owner->Child(size_t(row)) : tree_.TopLevel(size_t(row)));
}

QModelIndex TObjectTreeModel::parent(const QModelIndex& child) const {
    if (resetting_ || !child.isValid()) return {};
    return IndexOf(Node(child)->Parent());
}

int TObjectTreeModel::rowCount(const QModelIndex& parent) const {
    // Just column 0 has children, as Qt's models do by convention.
    if (resetting_ || parent.column() > 0) return 0;
    return int(parent.isValid() ? Node(parent)->ChildCount() : tree_.TopLevelCount());
}

int TObjectTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TObjectTreeModel::data(const QModelIndex& index, int role) const {
    if (resetting_ || !index.isValid() || role != Qt::DisplayRole) return {};
    return QString::fromStdString(config::GetNodeName(Node(index)));
}

}  // namespace qrv::app
