/*
 * Shows a property page as a tree inside a given panel and keeps its folding and caption width in
 * step with the model. The constructor wires everything: model and delegate work on the same page,
 * and the model's and the tree's signals lead back to the two helpers below. Folding by the user
 * is not written to the items, so a model reset returns to the state the page marks.
 */
#include "nodeview/widgets/NodeViewView.h"

#include <QHeaderView>
#include <algorithm>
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
    // Uniform heights would give each row the height of the first, but rows with wrapped text need
    // more.
    setUniformRowHeights(false);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    header()->hide();
    header()->resizeSection(0, kCaptionWidth);
    header()->setStretchLastSection(true);
    // Connected after setModel, so the view's own reset handling, which forgets the expanded rows,
    // runs first and the expansion set here survives.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        ApplyExpansion({});
        FitCaptions();
    });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { FitCaptions(); });
    connect(this, &QTreeView::expanded, this, [this] { FitCaptions(); });
    connect(this, &QTreeView::collapsed, this, [this] { FitCaptions(); });
    ApplyExpansion({});
    FitCaptions();
}

// Every caption shown whole, however deep its row: the column of captions
// is as wide as the widest one shown needs.
void TNodeViewView::FitCaptions() {
    // The constant is a minimum: a hint of 180 leaves 250, one of 310 gives 310.
    header()->resizeSection(0, std::max(kCaptionWidth, sizeHintForColumn(0)));
}

// Descends into collapsed rows as well, so inner rows already have their marked state when the
// user opens the outer one.
void TNodeViewView::ApplyExpansion(const QModelIndex& parent) {
    for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        const NodeViewItem* item = TNodeViewModel::ItemOf(index);
        setExpanded(index, item && item->Expanded);
        ApplyExpansion(index);
    }
}

}  // namespace qrv::drivercraft
