/*
 * Presents the visible part of a page's item tree to Qt as a two-column model and passes edits
 * back to the page. An index carries a raw pointer to its item, while row numbers are counted
 * afresh among the visible siblings. The model stores no values: the page holds them and reports
 * changes through the listener interface that the constructor registers. Changed values are
 * answered with dataChanged, and a rebuild of the items has to lie between the two reset calls,
 * because indexes made before it may point to items that are gone.
 */
#include "nodeview/widgets/NodeViewModel.h"

#include <QFont>

namespace qrv::drivercraft {
namespace {

// Row numbers count visible children only: with A, a hidden B and C, row 1 is C. index, IndexOf
// and rowCount share this list, and a different count in one of them would pair rows with the
// wrong items.
std::vector<NodeViewItem*> VisibleChildren(const NodeViewItem& item) {
    std::vector<NodeViewItem*> children;
    for (const auto& child : item.Children)
        if (child->Visible) children.push_back(child.get());
    return children;
}

bool IsCheckable(const NodeViewItem& item) {
    return item.Kind == NodeViewItemKind::Check || item.Kind == NodeViewItemKind::SetMember;
}

bool IsEditable(const NodeViewItem& item) {
    switch (item.Kind) {
        case NodeViewItemKind::Text:
        case NodeViewItemKind::UnsignedInt:
        case NodeViewItemKind::Choice:
        case NodeViewItemKind::Double:
        case NodeViewItemKind::ComboData:
        case NodeViewItemKind::Color:
            return true;
        default:
            return false;
    }
}

}  // namespace

TNodeViewModel::TNodeViewModel(NodeViewPage& page, QObject* parent) : QAbstractItemModel(parent), page_(page) {
    page_.SetListener(this);
}

// The page holds a pointer to this model until it is withdrawn here, so the page must outlive the
// model.
TNodeViewModel::~TNodeViewModel() { page_.SetListener(nullptr); }

NodeViewItem* TNodeViewModel::ItemOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<NodeViewItem*>(index.internalPointer()) : nullptr;
}

QModelIndex TNodeViewModel::index(int row, int column, const QModelIndex& parent) const {
    // Children hang under column 0 only; rowCount answers 0 for a parent in column 1, and the two
    // must agree.
    if (row < 0 || column < 0 || column > 1 || (parent.isValid() && parent.column() != 0)) return {};
    const NodeViewItem* owner = parent.isValid() ? ItemOf(parent) : &page_.Root();
    const std::vector<NodeViewItem*> children = VisibleChildren(*owner);
    return size_t(row) < children.size() ? createIndex(row, column, children[size_t(row)]) : QModelIndex();
}

QModelIndex TNodeViewModel::IndexOf(NodeViewItem* item, int column) const {
    // The root has no row of its own and maps to the invalid index, which is how parent() marks
    // top-level items. A hidden item is not found among its siblings and ends up invalid too.
    if (!item || item == &page_.Root() || !item->Parent) return {};
    const std::vector<NodeViewItem*> siblings = VisibleChildren(*item->Parent);
    for (size_t row = 0; row < siblings.size(); ++row)
        if (siblings[row] == item) return createIndex(int(row), column, item);
    return {};
}

QModelIndex TNodeViewModel::parent(const QModelIndex& child) const {
    const NodeViewItem* item = ItemOf(child);
    return item ? IndexOf(item->Parent, 0) : QModelIndex();
}

int TNodeViewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    const NodeViewItem* owner = parent.isValid() ? ItemOf(parent) : &page_.Root();
    return int(VisibleChildren(*owner).size());
}

QVariant TNodeViewModel::data(const QModelIndex& index, int role) const {
    const NodeViewItem* item = ItemOf(index);
    if (!item) return {};
    if (role == Qt::FontRole && item->Kind == NodeViewItemKind::Category) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // For this role the other kinds fall through to an empty QVariant below, so the view draws no
    // check box for them.
    if (role == Qt::CheckStateRole && index.column() == 1 && IsCheckable(*item))
        return item->IsChecked() ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return QString::fromStdString(index.column() == 0 ? item->Caption : item->DisplayValue());
}

bool TNodeViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    NodeViewItem* item = ItemOf(index);
    if (!item || index.column() != 1) return false;
    if (role == Qt::CheckStateRole && IsCheckable(*item)) {
        // Only Checked counts as true; a partially checked state would be written as false.
        page_.SetCheck(*item, value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole) return false;
    switch (item->Kind) {
        case NodeViewItemKind::Text:
            page_.SetText(*item, value.toString().toStdString());
            return true;
        case NodeViewItemKind::UnsignedInt:
            // QVariant gives 0 for a text that does not convert, such as "12a", so bad input has
            // to be stopped in the editor, before it gets here.
            page_.SetUnsigned(*item, value.toUInt());
            return true;
        case NodeViewItemKind::Choice:
            page_.SetChoice(*item, value.toInt());
            return true;
        case NodeViewItemKind::Double:
            page_.SetNumber(*item, value.toDouble());
            return true;
        // ComboData and Color rows can open an editor, yet the model writes nothing for them and
        // returns false.
        default:
            return false;
    }
}

Qt::ItemFlags TNodeViewModel::flags(const QModelIndex& index) const {
    const NodeViewItem* item = ItemOf(index);
    if (!item) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1 && IsEditable(*item)) flags |= Qt::ItemIsEditable;
    if (index.column() == 1 && IsCheckable(*item)) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QModelIndex TNodeViewModel::Find(const QString& caption) const {
    return IndexOf(page_.Find(caption.toStdString()), 0);
}

void TNodeViewModel::ValuesChanged() { EmitChanged({}); }

void TNodeViewModel::EmitChanged(const QModelIndex& parent) {
    const int rows = rowCount(parent);
    // This ends the recursion at leaves and keeps the next line from asking for row -1.
    if (rows == 0) return;
    // One dataChanged can span only rows with the same parent, hence a signal for each level and
    // the descent into each row.
    emit dataChanged(index(0, 0, parent), index(rows - 1, 1, parent));
    for (int row = 0; row < rows; ++row) EmitChanged(index(row, 0, parent));
}

}  // namespace qrv::drivercraft
