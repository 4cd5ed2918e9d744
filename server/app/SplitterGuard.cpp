/*
 * Each splitter move is put to the window's callback: an accepted layout is remembered, a refused
 * one is replaced by the last accepted sizes. Pressing the handle refreshes that memory first.
 */
#include "app/SplitterGuard.h"

#include <QEvent>
#include <QSplitter>

namespace qrv::app {

TSplitterGuard::TSplitterGuard(QSplitter& splitter, TCanResize canResize)
    : QObject(&splitter), splitter_(splitter), canResize_(std::move(canResize)) {
    splitter_.setCollapsible(0, false);
    if (QWidget* pane = splitter_.widget(0)) pane->setMinimumSize(1, 1);
    if (QSplitterHandle* handle = splitter_.handle(1)) handle->installEventFilter(this);
    connect(&splitter_, &QSplitter::splitterMoved, this, [this] { Moved(); });
}

// A drag starts from the sizes the panes have when the handle is pressed.
bool TSplitterGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) accepted_ = splitter_.sizes();
    return QObject::eventFilter(watched, event);
}

void TSplitterGuard::Moved() {
    const QList<int> sizes = splitter_.sizes();
    if (sizes.isEmpty()) return;
    // With nothing remembered yet there is no layout to return to, so even a refused one is kept.
    if (canResize_(sizes.front()) || accepted_.isEmpty())
        accepted_ = sizes;
    else
        splitter_.setSizes(accepted_);
}

}  // namespace qrv::app
