/*
 * Answers whether a point of a widget can be pressed by testing obstacles from the inside out: the
 * widget's own state, its window, its ancestors' bounds, the screen, whatever blocks the window,
 * and last the widget found at that point. The first obstacle ends the search and comes back as a
 * phrase, so a later test may rely on the earlier ones having passed. Nothing is remembered
 * between calls, so an answer holds only for the moment it was asked.
 */
#include "support/UiReach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace uidriver {

namespace {

QString TextOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    return widget->isWindow() ? widget->windowTitle() : QString();
}

// The window belongs to `owner`: it is `owner` or lies within it (a popup
// or a dialog of its own).
bool Within(const QWidget* owner, const QWidget* window) {
    // The parent chain runs on across window borders, so a dialog whose parent widget sits inside
    // `owner` counts as within it.
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == owner) return true;
    return false;
}

// The widget under the global point. An open menu, then a modal window, is
// above everything else at its place, whatever order the platform keeps
// its windows in.
QWidget* WidgetUnder(QPoint global) {
    for (QWidget* top : {QApplication::activePopupWidget(), QApplication::activeModalWidget()})
        if (top && top->frameGeometry().contains(global)) {
            // A point on the frame or on bare background has no child, so the window itself is the
            // hit.
            QWidget* child = top->childAt(top->mapFromGlobal(global));
            return child ? child : top;
        }
    return QApplication::widgetAt(global);
}

// What stands before the widget's window for the user, if anything.
QString Blocked(const QWidget* window) {
    // A target that is itself in a popup is exempt, or a menu could never be pressed while open.
    if (const QWidget* popup = QApplication::activePopupWidget(); popup && !(window->windowType() == Qt::Popup))
        return "under the open menu " + Describe(popup);
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && !Within(modal, window))
        return "behind the modal window " + Describe(modal);
    return {};
}

}  // namespace

QString Describe(const QWidget* widget) {
    if (!widget) return "nothing";
    QString text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) text += " " + widget->objectName();
    const QString shown = TextOf(widget);
    if (!shown.isEmpty()) text += " \"" + shown + "\"";
    return text;
}

QString WhyUnreachable(QWidget* widget, QPoint local) {
    const QString size = QString("%1x%2").arg(widget->width()).arg(widget->height());
    if (!widget->isVisible()) return "hidden";
    if (widget->width() <= 0 || widget->height() <= 0) return "zero-sized (" + size + ")";
    QWidget* top = widget->window();
    const QWindow* window = top->windowHandle();
    // The native window exists only once created; the screen test below needs it.
    if (!window || !window->isExposed()) return "in a window that is not mapped";
    if (!widget->rect().contains(local))
        return QString("not at %1,%2 of its %3").arg(local.x()).arg(local.y()).arg(size);
    // Each ancestor clips its children, so the same point is tested against every one up to the
    // window. In a parent 100 wide, a button at x 90 fails at its local x 40 (130 in the parent)
    // but passes at 5 (95).
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget())
        if (const QWidget* parent = w->parentWidget(); !parent->rect().contains(widget->mapTo(parent, local)))
            return "cut off by its parent " + Describe(parent);
    if (!top->rect().contains(widget->mapTo(top, local))) return "outside its window";
    const QPoint global = widget->mapToGlobal(local);
    const QScreen* screen = window->screen();
    if (!screen || !screen->geometry().contains(global))
        return QString("off the screen (at %1,%2)").arg(global.x()).arg(global.y());
    if (QString blocked = Blocked(top); !blocked.isEmpty()) return blocked;
    QWidget* hit = WidgetUnder(global);
    // A hit on a child counts as the widget itself. The hit may be null, which reads "covered by
    // nothing"; its window is named only when it differs from the target's.
    if (hit != widget && !widget->isAncestorOf(hit))
        return "covered by " + Describe(hit) + (hit && hit->window() != top ? " of " + Describe(hit->window()) : "");
    return {};
}

}  // namespace uidriver
