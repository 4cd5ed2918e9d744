#include "inspector/widgets/InspectorView.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "inspector/widgets/InspectorDelegate.h"
#include "inspector/widgets/InspectorModel.h"

namespace qrv::drivercraft {

TInspectorView::TInspectorView(TDMProp& inspector, const ToolFonts& fonts, QWidget* panel)
    : QTreeView(panel), model_(new TInspectorModel(inspector.Page(), this)) {
    auto* layout = panel->layout() ? panel->layout() : new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    setFont(QFont(QString::fromStdString(fonts.DialogFontName), fonts.DialogFontSize));
    setModel(model_);
    setItemDelegate(new TInspectorDelegate(inspector.Page(), this));
    setUniformRowHeights(false);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    header()->hide();
    header()->resizeSection(0, 250);
    header()->setStretchLastSection(true);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ApplyExpansion({}); });
    ApplyExpansion({});
}

void TInspectorView::ApplyExpansion(const QModelIndex& parent) {
    for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        const InspectorItem* item = TInspectorModel::ItemOf(index);
        setExpanded(index, item && item->Expanded);
        ApplyExpansion(index);
    }
}

}  // namespace qrv::drivercraft
