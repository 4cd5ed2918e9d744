/*
 * Passes the form's showing and closing on to its panels and ties tree views to import trees. View
 * signals write expansion and focus into the tree, model signals bring tree changes back to the
 * view, and presses reach their handler through an event filter on the viewport. The list of shown
 * trees holds one entry per view, which the filter searches at each press.
 */
#include "UtilityForm.h"

#include <QMouseEvent>
#include <QTreeView>
#include <algorithm>

namespace qrv::util {

TUtilityForm::TUtilityForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), panels_(*this) {}

void TUtilityForm::done(int result) {
    panels_.EndWaits();
    QDialog::done(result);
}

void TUtilityForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    panels_.Reopen();
}

void TUtilityForm::ShowImportTree(QTreeView& view, TImportTree& tree, TImportTreeItemModel& model, TTreePress press) {
    std::erase_if(shownTrees_, [&view](const TShownTree& shown) { return shown.view == &view; });
    shownTrees_.push_back({&view, &model, std::move(press)});
    view.setModel(&model);
    view.viewport()->installEventFilter(this);
    // The model is the connections' context: they end with it.
    connect(&view, &QTreeView::expanded, &model, [&tree, &model](const QModelIndex& i) {
        tree.SetExpanded(model.NodeOf(i), true);
    });
    connect(&view, &QTreeView::collapsed, &model, [&tree, &model](const QModelIndex& i) {
        tree.SetExpanded(model.NodeOf(i), false);
    });
    connect(&model, &TImportTreeItemModel::expansionChanged, &view,
            [&view](const QModelIndex& i, bool expanded) { view.setExpanded(i, expanded); });
    connect(&model, &TImportTreeItemModel::focusChanged, &view, [&view](const QModelIndex& i) {
        if (view.currentIndex() != i) view.setCurrentIndex(i);
    });
    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, &model,
            [&tree, &model](const QModelIndex& i) { tree.SetFocused(i.isValid() ? model.NodeOf(i) : nullptr); });
}

bool TUtilityForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (const TShownTree& shown : shownTrees_) {
            // The guarded pointer is null once the model is destroyed; presses on such a view are
            // passed over.
            if (watched != shown.view->viewport() || !shown.model) continue;
            const auto& press = static_cast<const QMouseEvent&>(*event);
            const QModelIndex index = shown.view->indexAt(press.position().toPoint());
            // This runs before the view handles the press, so its current index can still be the
            // previous one.
            shown.press(index.isValid() ? shown.model->NodeOf(index) : nullptr, press);
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qrv::util
