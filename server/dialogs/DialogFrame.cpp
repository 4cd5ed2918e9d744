/*
 * Gives dialogs their shared frame: captions translated on opening, a remembered position and
 * size, and common handling of Enter, Escape and F1. Run ties these together around the modal
 * loop. While the dialog is shown it filters the events of the whole application, so that these
 * keys reach the frame before the focused control can use them.
 */
#include "dialogs/DialogFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace qrv::dialogs {

TDialogFrame::TDialogFrame(IDialogHost& host, TDialogPlacement& placement, std::string helpTopic,
                           QWidget* parent)
    : QDialog(parent), host_(host), placement_(placement), helpTopic_(std::move(helpTopic)) {}

// Covers a dialog destroyed while still shown, when hideEvent has not taken the filter off.
TDialogFrame::~TDialogFrame() {
    if (filtering_) qApp->removeEventFilter(this);
}

// Only records the pair; the widget must still exist when Run starts. If a widget is recorded
// twice, the later text wins.
void TDialogFrame::SetCaption(QWidget* widget, std::string literal) {
    captions_.push_back({widget, std::move(literal)});
}

// Captions go first because the size hint depends on their texts. The placement is remembered
// whether the dialog was accepted or rejected.
int TDialogFrame::Run() {
    ApplyCaptions();
    ApplyPlacement();
    const int result = exec();
    RememberPlacement();
    return result;
}

void TDialogFrame::ApplyCaptions() {
    for (const Caption& caption : captions_) {
        const QString text = QString::fromStdString(T(caption.literal));
        if (caption.widget == this)
            setWindowTitle(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(caption.widget))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(caption.widget))
            group->setTitle(text);
        else if (auto* label = qobject_cast<QLabel*>(caption.widget))
            label->setText(text);
    }
}

void TDialogFrame::ApplyPlacement() {
    // A form that sets no size of its own opens at what its content needs.
    QSize size = testAttribute(Qt::WA_Resized) ? this->size() : sizeHint();
    // -1 stands for not remembered, and each dimension is tested separately.
    if (placement_.Width != -1) size.setWidth(placement_.Width);
    if (placement_.Height != -1) size.setHeight(placement_.Height);
    resize(size);
    QPoint origin;
    if (placement_.Left == -1) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Needs the final size, hence after the resize. With 1920 by 1040 available from 0,0 the
        // centre is 959,519, and a dialog of 876 by 470 lands at 521,284.
        origin = screen.center() - QPoint(width() / 2, height() / 2);
    } else {
        origin.setX(placement_.Left);
        origin.setY(placement_.Top != -1 ? placement_.Top : pos().y());
    }
    move(origin);
}

// x and y include the window frame as move expects, while width and height leave it out as resize
// does, so reopening does not drift.
void TDialogFrame::RememberPlacement() {
    placement_.Left = x();
    placement_.Top = y();
    placement_.Width = width();
    placement_.Height = height();
}

void TDialogFrame::FormHelp() {
    // A dialog without a topic has no help.
    if (helpTopic_.empty()) return;
    if (!host_.HelpAvailable()) {
        host_.ShowMessageBox(T(kNoHelpMessage));
        return;
    }
    host_.ShowHelpTopic(helpTopic_);
}

// An override returns true to keep the key from the control.
bool TDialogFrame::PreviewKey(QKeyEvent*) { return false; }

void TDialogFrame::showEvent(QShowEvent* event) {
    // The flag keeps installing and removing paired when show events repeat, as on restoring a
    // minimized window.
    if (!filtering_) qApp->installEventFilter(this);
    filtering_ = true;
    QDialog::showEvent(event);
}

void TDialogFrame::hideEvent(QHideEvent* event) {
    if (filtering_) qApp->removeEventFilter(this);
    filtering_ = false;
    QDialog::hideEvent(event);
}

bool TDialogFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees other windows too; their keys are left alone.
    if (!widget || widget->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key the frame takes is claimed at its shortcut stage, so no
    // shortcut of a control sees it, and acted on as it is pressed.
    const bool own = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                     key->key() == Qt::Key_Escape || key->key() == Qt::Key_F1;
    if (event->type() == QEvent::ShortcutOverride) {
        if (own) event->accept();
        return false;
    }
    // Each key event travels from the focused widget up to the window; act
    // on it once.
    if (QApplication::focusWidget() && widget != QApplication::focusWidget() && widget != this) return false;
    switch (key->key()) {
    case Qt::Key_Return:
    // Returning true stops the event, so neither the focused button nor QDialog acts on the same
    // key.
    case Qt::Key_Enter: YesHandler(); return true;
    case Qt::Key_Escape: NoHandler(); return true;
    case Qt::Key_F1: FormHelp(); return true;
    default: return PreviewKey(key);
    }
}

}  // namespace qrv::dialogs
