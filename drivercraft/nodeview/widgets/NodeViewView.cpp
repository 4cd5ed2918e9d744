#include "nodeview/widgets/NodeViewView.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "nodeview/widgets/NodeViewDelegate.h"
#include "nodeview/widgets/NodeViewModel.h"

namespace qrv::drivercraft {

TNodeViewView::TNodeViewView(TDMProp& nodeview, const ToolFonts& fonts, QWidget* panel)
    : QTreeView(panel), model_(new TNodeViewModel(nodeview.Page(), this)) {
    auto* layout = panel->layout() ? panel->layout() : new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    setFont(QFont(QString::fromStdString(fonts.DialogFontName), fonts.DialogFontSize));
    setModel(model_);
    setItemDelegate(new TNodeViewDelegate(nodeview.Page(), this));
    setUniformRowHeights(false);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    header()->hide();
    header()->resizeSection(0, 250);
    header()->setStretchLastSection(true);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ApplyExpansion({}); });
    ApplyExpansion({});
}

void TNodeViewView::ApplyExpansion(const QModelIndex& parent) {
    for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        const NodeViewItem* item = TNodeViewModel::ItemOf(index);
        setExpanded(index, item && item->Expanded);
        ApplyExpansion(index);
    }
}

}  // namespace qrv::drivercraft
