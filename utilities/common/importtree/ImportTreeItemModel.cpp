/*
 * Answers Qt's model calls directly from the import tree and passes the tree's changes on to the
 * views. An index carries its node as internal pointer, and the tree's top node stands for the
 * invalid index; NodeOf and IndexOf translate between the two. Control runs both ways: setData
 * asks the tree to tick and emits nothing itself, while the observer callbacks emit what Qt
 * expects. The Before and After callbacks must come in pairs around the change they announce.
 */
#include "ImportTreeItemModel.h"

#include <QMimeData>
#include <unistd.h>

namespace qrv::util {
namespace {

constexpr const char* kNodeMime = "application/x-qrv-import-node";

struct DraggedNode {
    const TImportTree* tree = nullptr;
    int position = -1;
};

// "process tree position"; another process's drag is nothing.
QByteArray EncodeDragged(const TImportTree* tree, int position) {
    return QByteArray::number(qint64(getpid())) + ' ' + QByteArray::number(quintptr(tree)) + ' ' +
           QByteArray::number(position);
}

// Gives a null tree for anything malformed or foreign, which canDropMimeData takes as a refusal.
// In process 4711 the bytes "4711 94000 12" decode to the tree at 94000 and position 12; in
// process 4712 the same bytes are refused.
DraggedNode DecodeDragged(const QMimeData* data) {
    if (!data || !data->hasFormat(kNodeMime)) return {};
    const QList<QByteArray> parts = data->data(kNodeMime).split(' ');
    bool ok[3] = {};
    // The count is tested first, because parts[0] must exist before it is read.
    if (parts.size() != 3 || parts[0].toLongLong(&ok[0]) != qint64(getpid())) return {};
    const quintptr tree = parts[1].toULongLong(&ok[1]);
    const int position = parts[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || position < 0) return {};
    return {reinterpret_cast<const TImportTree*>(tree), position};
}

}  // namespace

TImportTreeItemModel::TImportTreeItemModel(TImportTree& tree, QStringList captions, TextOf text, IconOf icon,
                                           QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), captions_(std::move(captions)), text_(std::move(text)),
      icon_(std::move(icon)) {
    tree_.SetObserver(this);
}

// The tree must outlive the model, since the observer is taken off it here.
TImportTreeItemModel::~TImportTreeItemModel() { tree_.SetObserver(nullptr); }

TImportNode* TImportTreeItemModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TImportNode*>(index.internalPointer()) : tree_.Top();
}

QModelIndex TImportTreeItemModel::IndexOf(const TImportNode* node, int column) const {
    if (!node || node == tree_.Top()) return {};
    return createIndex(node->Index(), column, const_cast<TImportNode*>(node));
}

QModelIndex TImportTreeItemModel::index(int row, int column, const QModelIndex& parent) const {
    const TImportNode* p = NodeOf(parent);
    if (row < 0 || row >= p->ChildCount() || column < 0 || column >= captions_.size()) return {};
    return createIndex(row, column, p->Child(row));
}

QModelIndex TImportTreeItemModel::parent(const QModelIndex& child) const {
    // The parent's index is in column 0, as rowCount gives children to the first column only. A
    // top-level node's parent is the top and so yields the invalid index.
    return child.isValid() ? IndexOf(NodeOf(child)->Parent()) : QModelIndex();
}

int TImportTreeItemModel::rowCount(const QModelIndex& parent) const {
    return parent.column() > 0 ? 0 : NodeOf(parent)->ChildCount();
}

int TImportTreeItemModel::columnCount(const QModelIndex&) const { return int(captions_.size()); }

bool TImportTreeItemModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    const TImportNode* node = NodeOf(parent);
    // Below the top the node's expand button decides, not the row count; the top is judged by its
    // children alone.
    return node == tree_.Top() ? node->ChildCount() > 0 : node->ShowsExpandButton();
}

QVariant TImportTreeItemModel::data(const QModelIndex& index, int role) const {
    const TImportNode* node = NodeOf(index);
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return text_(node, index.column());
        case Qt::DecorationRole:
            if (index.column() == 0 && node->Record() && icon_) return icon_(node->Record()->imageIndex);
            return {};
        case Qt::CheckStateRole:
            if (index.column() != 0 || !node->HasCheckBox()) return {};
            switch (node->CheckState()) {
                case TCheckState::Checked: return Qt::Checked;
                case TCheckState::Mixed: return Qt::PartiallyChecked;
                case TCheckState::Unchecked: return Qt::Unchecked;
            }
            return {};
        default:
            return {};
    }
}

bool TImportTreeItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0) return false;
    TImportNode* node = NodeOf(index);
    const auto wanted = value.value<Qt::CheckState>();
    // A view asking for the partial state gets Checked, so Mixed is never requested from here. The
    // result is the tree's own answer.
    return tree_.Check(node, wanted == Qt::Unchecked ? TCheckState::Unchecked : TCheckState::Checked);
}

Qt::ItemFlags TImportTreeItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && NodeOf(index)->HasCheckBox()) f |= Qt::ItemIsUserCheckable;
    if (index.column() == 0 && drag_.canDrag && drag_.canDrag(NodeOf(index))) f |= Qt::ItemIsDragEnabled;
    // Once a drop rule is set, every valid cell accepts drops in principle; whether this node
    // takes this drag is settled in canDropMimeData.
    if (drag_.drop) f |= Qt::ItemIsDropEnabled;
    return f;
}

QVariant TImportTreeItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= captions_.size())
        return {};
    return captions_[section];
}

QStringList TImportTreeItemModel::mimeTypes() const { return {kNodeMime}; }

// Only the first index is carried, however many are selected. Null means there is nothing to drag;
// otherwise the caller owns the data.
QMimeData* TImportTreeItemModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty() || !drag_.canDrag) return nullptr;
    const TImportNode* node = NodeOf(indexes.front());
    if (!indexes.front().isValid() || !drag_.canDrag(node)) return nullptr;
    auto* data = new QMimeData;
    data->setData(kNodeMime, EncodeDragged(&tree_, tree_.AbsoluteIndex(node)));
    return data;
}

// With three children under a valid parent, row 1 gives the second child, while row 3 and Qt's -1
// for a drop on the item itself give the parent. At the top level those last two give null, and
// the drop is refused.
TImportNode* TImportTreeItemModel::DropTarget(int row, const QModelIndex& parent) const {
    TImportNode* p = NodeOf(parent);
    if (row >= 0 && row < p->ChildCount()) return p->Child(row);
    return parent.isValid() ? p : nullptr;
}

bool TImportTreeItemModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                           const QModelIndex& parent) const {
    const DraggedNode dragged = DecodeDragged(data);
    TImportNode* target = DropTarget(row, parent);
    return dragged.tree && target && drag_.canDrop && drag_.canDrop(dragged.tree, dragged.position, target);
}

bool TImportTreeItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                        const QModelIndex& parent) {
    // The check is repeated here, so a form that sets drop without canDrop receives no drop.
    if (!canDropMimeData(data, action, row, column, parent) || !drag_.drop) return false;
    const DraggedNode dragged = DecodeDragged(data);
    return drag_.drop(dragged.tree, dragged.position, DropTarget(row, parent));
}

void TImportTreeItemModel::BeforeInsert(TImportNode* parent, int row) { beginInsertRows(IndexOf(parent), row, row); }

void TImportTreeItemModel::AfterInsert() { endInsertRows(); }

void TImportTreeItemModel::BeforeRemove(TImportNode* parent, int first, int last) {
    beginRemoveRows(IndexOf(parent), first, last);
}

void TImportTreeItemModel::AfterRemove() { endRemoveRows(); }

// Qt's persistent indexes hold a row, which the reorder is about to change. Their nodes are noted
// while the rows still fit, and must stay alive until AfterReorder.
void TImportTreeItemModel::BeforeReorder() {
    emit layoutAboutToBeChanged();
    reordered_ = persistentIndexList();
    reorderedNodes_.clear();
    for (const auto& i : reordered_) reorderedNodes_.push_back(NodeOf(i));
}

void TImportTreeItemModel::AfterReorder() {
    QModelIndexList moved;
    // IndexOf reads each node's new row: an index on a node that moved from row 2 to row 0 is
    // mapped to row 0 in the same column.
    for (int i = 0; i < reordered_.size(); ++i) moved.push_back(IndexOf(reorderedNodes_[size_t(i)], reordered_[i].column()));
    changePersistentIndexList(reordered_, moved);
    reordered_.clear();
    reorderedNodes_.clear();
    emit layoutChanged();
}

void TImportTreeItemModel::Changed(TImportNode* node) {
    emit dataChanged(IndexOf(node, 0), IndexOf(node, int(captions_.size()) - 1));
}

void TImportTreeItemModel::ExpansionChanged(TImportNode* node) { emit expansionChanged(IndexOf(node), node->Expanded()); }

void TImportTreeItemModel::FocusChanged(TImportNode* node) { emit focusChanged(IndexOf(node)); }

}  // namespace qrv::util
