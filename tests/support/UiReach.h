#pragma once
// Whether a user can press a point of a widget, for the UI driver: the
// widget is shown and has a size, its window is mapped, the point lies
// inside the widget, its window and the screen, no modal window or open
// menu stands before it, and the widget under that point on the screen is
// the widget itself or one of its children.
#include <QPoint>
#include <QString>

class QWidget;

namespace uidriver {

// Empty when a user can press the point (local coordinates of the widget);
// else what stops them.
QString WhyUnreachable(QWidget* widget, QPoint local);

// The widget as a failure names it: its class, object name and text.
QString Describe(const QWidget* widget);

}  // namespace uidriver
