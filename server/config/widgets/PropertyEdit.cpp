#include "config/widgets/PropertyEdit.h"

#include <QKeyEvent>

#include "config/widgets/PropertyGridView.h"

namespace qrv::config {

TVTPropertyEdit::TVTPropertyEdit(TPropertyGridView& grid, QWidget* parent)
    : QLineEdit(parent), grid_(grid) {
    setFrame(false);
    hide();
}

void TVTPropertyEdit::EndEdit() {
    ExecuteKillFocus = false;
    UpdateParent();
    grid_.setFocus();
    ExecuteKillFocus = true;
}

void TVTPropertyEdit::CancelEdit() {
    ExecuteKillFocus = false;
    grid_.setFocus();
    if (const auto shown = grid_.NodeValueText(FNode)) setText(*shown);
    ExecuteKillFocus = true;
}

void TVTPropertyEdit::UpdateParent() {
    if (!FNode.isValid()) return;
    setText(grid_.CommitEditorText(FNode, text()));
}

void TVTPropertyEdit::UpdateSize() { setGeometry(grid_.ValueCell(FNode).adjusted(0, 1, 0, -1)); }

bool TVTPropertyEdit::event(QEvent* event) {
    // Tab would move the focus on before it reached keyPressEvent.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            EndEdit();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TVTPropertyEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EndEdit();
            return;
        case Qt::Key_Escape:
            CancelEdit();
            return;
        case Qt::Key_Up:
            cursorBackward(event->modifiers() & Qt::ShiftModifier);
            return;
        case Qt::Key_Down:
            cursorForward(event->modifiers() & Qt::ShiftModifier);
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

void TVTPropertyEdit::focusOutEvent(QFocusEvent* event) {
    // The focus already moves on: the text is committed where it goes.
    if (ExecuteKillFocus) {
        ExecuteKillFocus = false;
        UpdateParent();
        ExecuteKillFocus = true;
    }
    QLineEdit::focusOutEvent(event);
}

}  // namespace qrv::config
