#include "inspector/widgets/InspectorModel.h"

#include <QFont>

namespace qrv::drivercraft {
namespace {

std::vector<InspectorItem*> VisibleChildren(const InspectorItem& item) {
    std::vector<InspectorItem*> children;
    for (const auto& child : item.Children)
        if (child->Visible) children.push_back(child.get());
    return children;
}

bool IsCheckable(const InspectorItem& item) {
    return item.Kind == InspectorItemKind::Check || item.Kind == InspectorItemKind::SetMember;
}

bool IsEditable(const InspectorItem& item) {
    switch (item.Kind) {
        case InspectorItemKind::Text:
        case InspectorItemKind::UnsignedInt:
        case InspectorItemKind::Choice:
        case InspectorItemKind::Double:
        case InspectorItemKind::ComboData:
            return true;
        default:
            return false;
    }
}

}  // namespace

TInspectorModel::TInspectorModel(InspectorPage& page, QObject* parent) : QAbstractItemModel(parent), page_(page) {
    page_.SetListener(this);
}

TInspectorModel::~TInspectorModel() { page_.SetListener(nullptr); }

InspectorItem* TInspectorModel::ItemOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<InspectorItem*>(index.internalPointer()) : nullptr;
}

QModelIndex TInspectorModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column > 1 || (parent.isValid() && parent.column() != 0)) return {};
    const InspectorItem* owner = parent.isValid() ? ItemOf(parent) : &page_.Root();
    const std::vector<InspectorItem*> children = VisibleChildren(*owner);
    return size_t(row) < children.size() ? createIndex(row, column, children[size_t(row)]) : QModelIndex();
}

QModelIndex TInspectorModel::IndexOf(InspectorItem* item, int column) const {
    if (!item || item == &page_.Root() || !item->Parent) return {};
    const std::vector<InspectorItem*> siblings = VisibleChildren(*item->Parent);
    for (size_t row = 0; row < siblings.size(); ++row)
        if (siblings[row] == item) return createIndex(int(row), column, item);
    return {};
}

QModelIndex TInspectorModel::parent(const QModelIndex& child) const {
    const InspectorItem* item = ItemOf(child);
    return item ? IndexOf(item->Parent, 0) : QModelIndex();
}

int TInspectorModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    const InspectorItem* owner = parent.isValid() ? ItemOf(parent) : &page_.Root();
    return int(VisibleChildren(*owner).size());
}

QVariant TInspectorModel::data(const QModelIndex& index, int role) const {
    const InspectorItem* item = ItemOf(index);
    if (!item) return {};
    if (role == Qt::FontRole && item->Kind == InspectorItemKind::Category) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::CheckStateRole && index.column() == 1 && IsCheckable(*item))
        return item->IsChecked() ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return QString::fromStdString(index.column() == 0 ? item->Caption : item->DisplayValue());
}

bool TInspectorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    InspectorItem* item = ItemOf(index);
    if (!item || index.column() != 1) return false;
    if (role == Qt::CheckStateRole && IsCheckable(*item)) {
        page_.SetCheck(*item, value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole) return false;
    switch (item->Kind) {
        case InspectorItemKind::Text:
            page_.SetText(*item, value.toString().toStdString());
            return true;
        case InspectorItemKind::UnsignedInt:
            page_.SetUnsigned(*item, value.toUInt());
            return true;
        case InspectorItemKind::Choice:
            page_.SetChoice(*item, value.toInt());
            return true;
        case InspectorItemKind::Double:
            page_.SetNumber(*item, value.toDouble());
            return true;
        default:
            return false;
    }
}

Qt::ItemFlags TInspectorModel::flags(const QModelIndex& index) const {
    const InspectorItem* item = ItemOf(index);
    if (!item) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1 && IsEditable(*item)) flags |= Qt::ItemIsEditable;
    if (index.column() == 1 && IsCheckable(*item)) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QModelIndex TInspectorModel::Find(const QString& caption) const {
    return IndexOf(page_.Find(caption.toStdString()), 0);
}

void TInspectorModel::ValuesChanged() { EmitChanged({}); }

void TInspectorModel::EmitChanged(const QModelIndex& parent) {
    const int rows = rowCount(parent);
    if (rows == 0) return;
    emit dataChanged(index(0, 0, parent), index(rows - 1, 1, parent));
    for (int row = 0; row < rows; ++row) EmitChanged(index(row, 0, parent));
}

}  // namespace qrv::drivercraft
