/*
 * Answers the view's questions about rows straight from the row source and keeps no copy of it. An
 * index carries only its row, column and internal id, from which parent and field are worked out
 * on demand. Indexes are therefore positions in the present categories, and Reset has to follow a
 * rebuild of them.
 */
#include "config/widgets/PropertyTreeModel.h"

#include <QFont>

namespace qrv::config {

// Category rows have the internal id 0, field rows their category's index
// plus one.

QModelIndex TPropertyTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column > 1) return {};
    if (!parent.isValid())
        return size_t(row) < rows_.Categories().size() ? createIndex(row, column, quintptr(0))
                                                         : QModelIndex();
    // A non-zero id is a field row, and fields have no children.
    if (parent.internalId() != 0) return {};
    const size_t category = size_t(parent.row());
    if (size_t(row) >= rows_.Categories()[category].Fields.size()) return {};
    return createIndex(row, column, quintptr(category + 1));
}

// The field in row 2 of category 1 has id 2, so its parent is row 1. The parent is given in column
// 0, the only column rowCount reports children under.
QModelIndex TPropertyTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int TPropertyTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(rows_.Categories().size());
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return int(rows_.Categories()[size_t(parent.row())].Fields.size());
}

std::optional<size_t> TPropertyTreeModel::FieldIndexOf(const QModelIndex& node) const {
    if (!node.isValid() || node.internalId() == 0) return std::nullopt;
    const size_t category = node.internalId() - 1;
    if (category >= rows_.Categories().size()) return std::nullopt;
    const auto& members = rows_.Categories()[category].Fields;
    if (size_t(node.row()) >= members.size()) return std::nullopt;
    // The category lists positions in the field list: with Fields {4, 7}, row 1 is field 7. An
    // outdated position ends in none rather than in a wrong access.
    const size_t field = members[size_t(node.row())];
    return field < rows_.FieldCount() ? std::optional<size_t>(field) : std::nullopt;
}

// Searches the categories in order; a field listed twice gives its first row, one listed nowhere
// an invalid index.
QModelIndex TPropertyTreeModel::IndexOfField(size_t field) const {
    const auto& categories = rows_.Categories();
    for (size_t c = 0; c < categories.size(); ++c)
        for (size_t r = 0; r < categories[c].Fields.size(); ++r)
            if (categories[c].Fields[r] == field) return createIndex(int(r), 0, quintptr(c + 1));
    return {};
}

QVariant TPropertyTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.internalId() == 0) {
        if (role == Qt::FontRole) {
            // Only the weight is set; the delegate's initStyleOption takes the other font
            // properties from the view.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DisplayRole || index.column() != 0) return {};
        return QString::fromStdString(rows_.Categories()[size_t(index.row())].Name);
    }
    if (role != Qt::DisplayRole) return {};
    const auto field = FieldIndexOf(index);
    if (!field) return {};
    return QString::fromStdString(index.column() == 0 ? rows_.FieldName(*field) : rows_.FieldText(*field));
}

// No editable flag: the grid's own editors stand over the cells, and the view must not open one
// itself.
Qt::ItemFlags TPropertyTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Persistent indexes held elsewhere become invalid here, so their holders have to check them
// afterwards.
void TPropertyTreeModel::Reset() {
    beginResetModel();
    endResetModel();
}

void TPropertyTreeModel::FieldChanged(const QModelIndex& node) {
    if (!node.isValid()) return;
    emit dataChanged(node.siblingAtColumn(0), node.siblingAtColumn(1));
}

}  // namespace qrv::config
