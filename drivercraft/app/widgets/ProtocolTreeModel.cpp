#include "app/widgets/ProtocolTreeModel.h"

#include <QPainter>
#include <QPixmap>

namespace qrv::drivercraft {
namespace {

// Small coloured marks stand for the element images; the index picks the colour.
QIcon MakeIcon(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((index * 47) % 360, 160, 200));
    painter.setPen(Qt::darkGray);
    painter.drawRoundedRect(2, 2, 12, 12, 3, 3);
    return QIcon(pixmap);
}

}  // namespace

ProtocolTreeModel::ProtocolTreeModel(ProtocolTree& tree, QObject* parent) : QAbstractItemModel(parent), tree_(tree) {
    for (int i = 0; i < 32; ++i) icons_.push_back(MakeIcon(i));
    tree_.Tree.SetChangingListener([this] { TreeChanging(); });
    tree_.Tree.SetChangeListener([this] { TreeChanged(); });
}

ProtocolTreeModel::~ProtocolTreeModel() {
    tree_.Tree.SetChangingListener(nullptr);
    tree_.Tree.SetChangeListener(nullptr);
}

void ProtocolTreeModel::TreeChanging() {
    if (resetting_) return;
    beginResetModel();
    resetting_ = true;
}

void ProtocolTreeModel::TreeChanged() {
    if (!resetting_) beginResetModel();
    resetting_ = false;
    endResetModel();
    emit Restored();
}

TreeNode* ProtocolTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex ProtocolTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (resetting_ || row < 0 || column != 0) return {};
    if (!parent.isValid()) {
        if (size_t(row) >= tree_.Tree.TopLevelCount()) return {};
        return createIndex(row, 0, tree_.Tree.TopLevel(size_t(row)));
    }
    TreeNode* node = NodeOf(parent);
    if (!node || size_t(row) >= node->ChildCount()) return {};
    return createIndex(row, 0, node->Child(size_t(row)));
}

QModelIndex ProtocolTreeModel::parent(const QModelIndex& child) const {
    if (resetting_) return {};
    TreeNode* node = NodeOf(child);
    TreeNode* parent = node ? node->Parent() : nullptr;
    return parent ? createIndex(int(parent->IndexInParent()), 0, parent) : QModelIndex();
}

int ProtocolTreeModel::rowCount(const QModelIndex& parent) const {
    if (resetting_) return 0;
    if (!parent.isValid()) return int(tree_.Tree.TopLevelCount());
    TreeNode* node = NodeOf(parent);
    return node ? int(node->ChildCount()) : 0;
}

QVariant ProtocolTreeModel::data(const QModelIndex& index, int role) const {
    if (resetting_) return {};
    TreeNode* node = NodeOf(index);
    if (!node) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(node->Properties().Value("NameInTree"));
    if (role == Qt::ForegroundRole && IsDisabled && IsDisabled(node)) return QColor(Qt::gray);
    if (role == Qt::DecorationRole) {
        const int image = node->Data().IconIndex;
        return image >= 0 && size_t(image) < icons_.size() ? icons_[size_t(image)] : QVariant();
    }
    return {};
}

Qt::ItemFlags ProtocolTreeModel::flags(const QModelIndex& index) const {
    TreeNode* node = NodeOf(index);
    if (!node) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QModelIndex ProtocolTreeModel::IndexOf(const TreeNode* node) const {
    if (!node || resetting_) return {};
    return createIndex(int(node->IndexInParent()), 0, const_cast<TreeNode*>(node));
}

}  // namespace qrv::drivercraft
