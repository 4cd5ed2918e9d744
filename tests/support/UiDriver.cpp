// Preloaded into one of our Qt programs run by a test: acts on its windows
// as a user does, step by step from QRV_UI_STEPS, so the program's own run
// ends. A widget is found by its text, and pressed only where a user can
// press it: shown, sized, inside its window and on the screen, and the one
// under the pointer there (no other window, menu or widget over it, no
// modal window before it). The pointer moves there and the button goes
// down and up through the window system; keys go to whatever has the
// keyboard focus, which the driver never moves itself. Steps are separated
// by "|":
//   click:T    clicks the enabled button whose text or tool tip is T; the
//              next step waits until the click's work returned
//   start:T    clicks as click:T does, but once this step is over, so the
//              next steps are taken while what the click opened waits (a
//              modal loop, a message panel)
//   uncheck:T  clicks the check box T when it is checked
//   reach:T    waits until the shown button T, enabled or not, lies where
//              a user can press it (on the screen, in its window, uncovered)
//   enabled:T  the shown button T is enabled: fails at once when it is not
//   disabled:T the shown button T is disabled: fails at once when it is not
//   pick:T     clicks the item shown as T in a tree, list or table (T#n the
//              n-th); a collapsed parent is first opened by its expander, a
//              row out of view first scrolled to with the scroll bar
//   rpick:T    the same with the right button (a context menu)
//   hover:T    moves the pointer onto the first item whose text holds T
//              (as pick:T reaches it) and leaves it resting there
//   tip:T      waits until a shown tool tip holds T
//   tab:T      clicks the tab T of a shown tab bar
//   clickon:N  clicks the middle of the enabled widget of object or class
//              name N (with or without its namespaces)
//   menu:T     clicks the enabled entry T of an open menu
//   startmenu:T  clicks the entry T as menu:T does, taken as start:T takes
//              a click (an entry that opens a modal window)
//   seemenu:T  waits until an open menu shows an entry T
//   nomenu:T   no open menu shows an entry T: fails at once when one does
//   choose:T   opens the combo box that offers T (the focused one first)
//              and clicks T in its list
//   key:K      presses the keys K ("Return", "Ctrl+S", "Esc", "F1") in the
//              window that has the keyboard focus
//   text:T     types T there key by key ("\n" an Enter)
//   type:T     replaces the text of the focused text field: Ctrl+A, then T
//              key by key
//   cell:T     waits until a shown view holds an item T
//   cellwhole:T  waits until a shown view shows an item T whole: its cell as
//              wide as the text needs and inside the view
//   wait:N     waits N milliseconds
//   idle:      waits until the program is at work on the input of no step:
//              what a click opened and what its handler did after it (the
//              save after a file dialog, say) has returned
//   file:F     waits until the file F exists (the test's signal)
//   close:T    closes the shown window titled T as its close box does
//   window:T   waits until a window titled T is shown and exposed
//   gone:T     waits until no window titled T is shown
//   shot:F     saves what the user sees of the active window (else the main
//              one), the menus open over it included, as the PNG F, once
//              the window stands still where the window system shows it
//   see:T      waits until a shown label shows T, or one was shown with T
//              since the step before (a panel the program shows during a
//              pause of its own and takes away again)
//   seewhole:T waits until a shown label shows T whole: the text as the
//              label lays it out (wrapped when it wraps) inside the label,
//              and the label inside the widgets it is placed in
// A step not possible within QRV_UI_STEP_MS (60 s) ends the program with
// code 97, saying why it was not; every step done is told on standard
// error.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "support/UiInput.h"
#include "support/UiReach.h"

namespace {

using namespace uidriver;

struct TStep {
    QString word;
    QString text;
};

QList<TStep> ReadSteps() {
    QList<TStep> steps;
    for (const QString& part : qEnvironmentVariable("QRV_UI_STEPS").split('|', Qt::SkipEmptyParts)) {
        const auto colon = part.indexOf(':');
        if (colon > 0) steps.push_back({part.left(colon), part.mid(colon + 1)});
    }
    return steps;
}

using TAction = std::function<void()>;

// What a step can do now: an action, or why there is none yet; a step that
// has failed for good says so at once.
struct TAttempt {
    TAction act;
    bool ends = true;  // the step is over once the action ran
    QString why;
    bool failed = false;
};

TAttempt Ready(TAction act) { return {std::move(act), true, {}, false}; }
TAttempt NotYet(QString why) { return {{}, true, std::move(why), false}; }
TAttempt Failed(QString why) { return {{}, true, std::move(why), true}; }
TAttempt Nothing() { return Ready([] {}); }

// Of several candidates that cannot be pressed, the reason of the one a
// user would look at: one shown before a disabled one before a hidden one.
class TReasons {
public:
    explicit TReasons(QString none) : why_(std::move(none)) {}
    void Offer(int rank, const QString& why) {
        if (rank <= rank_) return;
        rank_ = rank;
        why_ = why;
    }
    TAttempt Attempt() const { return NotYet(why_); }

private:
    QString why_;
    int rank_ = 0;
};

enum { kHidden = 1, kDisabled = 2, kShown = 3 };

QString Quoted(const QString& text) { return "\"" + text + "\""; }

QString Plain(QString text) { return text.remove('&').trimmed(); }

// Every widget of the kind in the program's windows, shown or not.
template <class T>
QList<T*> All() {
    QList<T*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* self = qobject_cast<T*>(top)) found.push_back(self);
        found.append(top->findChildren<T*>());
    }
    return found;
}

// Whether the window has kept its place and size (RestMs): a user does not
// click into a window that the window manager is still placing.
bool StandsStill(QWidget* window) {
    struct TPlace {
        QRect frame;
        QElapsedTimer since;
    };
    static std::map<const QWidget*, TPlace> places;
    TPlace& place = places[window];
    if (!place.since.isValid() || place.frame != window->frameGeometry()) {
        place.frame = window->frameGeometry();
        place.since.start();
        return false;
    }
    return place.since.elapsed() >= RestMs();
}

// A press of the widget's point when a user can make it.
TAttempt Press(QWidget* widget, QPoint local, Qt::MouseButton button, const QString& what) {
    const QString why = WhyUnreachable(widget, local);
    if (!why.isEmpty()) return NotYet(what + " (" + Describe(widget) + ") is " + why);
    if (!StandsStill(widget->window())) return NotYet(what + " lies in a window that is still moving");
    if (TooSoonForAClickAt(widget->mapToGlobal(local)))
        return NotYet("a moment passes before " + what + " is clicked where the last click was");
    if (!WindowSystemShowsAt(widget, widget->mapToGlobal(local)))
        return NotYet("the window system does not show the window of " + what + " at its place yet");
    return Ready([w = QPointer<QWidget>(widget), local, button] {
        if (w) ClickAt(w, local, button);
    });
}

// A pointer resting on the widget's point, when a user can put it there.
TAttempt Rest(QWidget* widget, QPoint local, const QString& what) {
    const QString why = WhyUnreachable(widget, local);
    if (!why.isEmpty()) return NotYet(what + " (" + Describe(widget) + ") is " + why);
    if (!StandsStill(widget->window())) return NotYet(what + " lies in a window that is still moving");
    if (!WindowSystemShowsAt(widget, widget->mapToGlobal(local)))
        return NotYet("the window system does not show the window of " + what + " at its place yet");
    return Ready([w = QPointer<QWidget>(widget), local] {
        if (w) MoveTo(w, local);
    });
}

TAttempt PressMiddle(QWidget* widget, const QString& what) {
    return Press(widget, widget->rect().center(), Qt::LeftButton, what);
}

// A step that goes on once the action ran.
TAttempt Then(TAttempt attempt) {
    attempt.ends = false;
    return attempt;
}

// Where a user clicks a button: a check box or radio button on its mark and
// label (its empty rest takes no click), any other in its middle.
QPoint ClickPoint(const QAbstractButton& button) {
    const bool radio = qobject_cast<const QRadioButton*>(&button);
    if (!radio && !qobject_cast<const QCheckBox*>(&button)) return button.rect().center();
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const auto element = radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
    return button.style()->subElementRect(element, &option, &button).center();
}

TAttempt PressButton(QAbstractButton* button, const QString& what) {
    return Press(button, ClickPoint(*button), Qt::LeftButton, what);
}

TAttempt Click(const QString& text) {
    TReasons reasons("no button " + Quoted(text));
    for (QAbstractButton* b : All<QAbstractButton>()) {
        if (b->text() != text && b->toolTip() != text) continue;
        if (!b->isVisible()) {
            reasons.Offer(kHidden, Quoted(text) + " (" + Describe(b) + ") is hidden");
        } else if (!b->isEnabled()) {
            reasons.Offer(kDisabled, Quoted(text) + " (" + Describe(b) + ") is disabled");
        } else {
            TAttempt attempt = PressButton(b, Quoted(text));
            if (attempt.act) return attempt;
            reasons.Offer(kShown, attempt.why);
        }
    }
    return reasons.Attempt();
}

// A button's state as a user sees it, once the button is shown.
TAttempt ButtonState(const QString& text, bool enabled) {
    for (QAbstractButton* b : All<QAbstractButton>()) {
        if ((b->text() != text && b->toolTip() != text) || !b->isVisible()) continue;
        if (b->isEnabled() == enabled) return Nothing();
        return Failed(Quoted(text) + " (" + Describe(b) + ") is " + (enabled ? "disabled" : "enabled"));
    }
    return NotYet("no shown button " + Quoted(text));
}

TAttempt Reach(const QString& text) {
    TReasons reasons("no button " + Quoted(text));
    for (QAbstractButton* b : All<QAbstractButton>()) {
        if (b->text() != text && b->toolTip() != text) continue;
        if (!b->isVisible()) {
            reasons.Offer(kHidden, Quoted(text) + " (" + Describe(b) + ") is hidden");
            continue;
        }
        const QPoint point = ClickPoint(*b);
        QString why = WhyUnreachable(b, point);
        if (why.isEmpty() && !WindowSystemShowsAt(b, b->mapToGlobal(point)))
            why = "not shown by the window system at its place";
        if (why.isEmpty()) return Nothing();
        reasons.Offer(kShown, Quoted(text) + " (" + Describe(b) + ") is " + why);
    }
    return reasons.Attempt();
}

TAttempt Uncheck(const QString& text) {
    TReasons reasons("no check box " + Quoted(text));
    for (QCheckBox* box : All<QCheckBox>()) {
        if (box->text() != text) continue;
        if (!box->isChecked()) return Nothing();
        TAttempt attempt = PressButton(box, Quoted(text));
        if (attempt.act) return attempt;
        reasons.Offer(box->isVisible() ? kShown : kHidden, attempt.why);
    }
    return reasons.Attempt();
}

QStyleOptionSlider SliderOption(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return option;
}

// One page toward a row out of view, by a click on the scroll bar's track.
TAttempt ScrollTo(QAbstractItemView* view, const QRect& item, const QString& what) {
    const QRect shown = view->viewport()->rect();
    QScrollBar* bar = nullptr;
    QStyle::SubControl page = QStyle::SC_ScrollBarAddPage;
    if (item.top() > shown.bottom() || item.bottom() < shown.top()) {
        bar = view->verticalScrollBar();
        if (item.bottom() < shown.top()) page = QStyle::SC_ScrollBarSubPage;
    } else {
        bar = view->horizontalScrollBar();
        if (item.right() < shown.left()) page = QStyle::SC_ScrollBarSubPage;
    }
    if (!bar || !bar->isVisible()) return NotYet(what + " lies out of view of " + Describe(view));
    const QStyleOptionSlider option = SliderOption(*bar);
    const QRect track = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, page, bar);
    return Then(Press(bar, track.center(), Qt::LeftButton, "the scroll bar toward " + what));
}

// A press of the item where it is shown, once its collapsed parents are
// open and its row is in view; with no button the pointer rests on it.
TAttempt PressItem(QAbstractItemView* view, const QModelIndex& index, Qt::MouseButton button, const QString& what) {
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        QModelIndex collapsed;
        for (QModelIndex p = index.parent(); p.isValid() && p != view->rootIndex(); p = p.parent())
            if (!tree->isExpanded(p)) collapsed = p;
        if (collapsed.isValid()) {
            const QRect parent = tree->visualRect(collapsed);
            const QPoint expander(parent.left() - tree->indentation() / 2, parent.center().y());
            if (!tree->viewport()->rect().contains(expander)) return ScrollTo(view, parent, what + "'s parent");
            return Then(Press(tree->viewport(), expander, Qt::LeftButton, "the expander above " + what));
        }
    }
    const QRect item = view->visualRect(index);
    if (item.isEmpty()) return NotYet(what + " is not shown in " + Describe(view));
    const QRect shown = item & view->viewport()->rect();
    if (shown.isEmpty()) return ScrollTo(view, item, what);
    if (button == Qt::NoButton) return Rest(view->viewport(), shown.center(), what);
    return Press(view->viewport(), shown.center(), button, what);
}

TAttempt Pick(const QString& step, Qt::MouseButton button, Qt::MatchFlag match = Qt::MatchExactly) {
    const qsizetype hash = step.lastIndexOf('#');
    bool numbered = false;
    const int nth = hash > 0 ? step.mid(hash + 1).toInt(&numbered) : 1;
    const QString text = numbered ? step.left(hash) : step;
    TReasons reasons("no shown view has an item " + Quoted(step));
    for (QAbstractItemView* view : All<QAbstractItemView>()) {
        if (!view->isVisible() || !view->model()) continue;
        const auto hits = view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                               text, -1, match | Qt::MatchRecursive);
        if (hits.size() < (numbered ? nth : 1)) continue;
        TAttempt attempt = PressItem(view, hits.at(numbered ? nth - 1 : 0), button, "the item " + Quoted(step));
        if (attempt.act) return attempt;
        reasons.Offer(kShown, attempt.why);
    }
    return reasons.Attempt();
}

TAttempt Tab(const QString& text) {
    TReasons reasons("no tab " + Quoted(text));
    for (QTabBar* bar : All<QTabBar>())
        for (int i = 0; i < bar->count(); ++i) {
            if (Plain(bar->tabText(i)) != Plain(text)) continue;
            const QString what = "the tab " + Quoted(text);
            if (!bar->isVisible() || !bar->isTabVisible(i)) {
                reasons.Offer(kHidden, what + " (" + Describe(bar) + ") is hidden");
            } else if (!bar->isTabEnabled(i)) {
                reasons.Offer(kDisabled, what + " (" + Describe(bar) + ") is disabled");
            } else {
                TAttempt attempt = Press(bar, bar->tabRect(i).center(), Qt::LeftButton, what);
                if (attempt.act) return attempt;
                reasons.Offer(kShown, attempt.why);
            }
        }
    return reasons.Attempt();
}

// The object name, the class name or the class name without its namespaces.
bool Named(const QWidget* widget, const QString& name) {
    const QString className = widget->metaObject()->className();
    return widget->objectName() == name || className == name || className.endsWith("::" + name);
}

TAttempt ClickOn(const QString& name) {
    TReasons reasons("no widget " + name);
    for (QWidget* w : All<QWidget>()) {
        if (!Named(w, name)) continue;
        // A disabled widget takes no click; it may be enabled in a moment.
        if (w->isVisible() && !w->isEnabled()) {
            reasons.Offer(kDisabled, Describe(w) + " is disabled");
            continue;
        }
        QWidget* target = w;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) target = area->viewport();
        TAttempt attempt = PressMiddle(target, name);
        if (attempt.act) return attempt;
        reasons.Offer(w->isVisible() ? kShown : kHidden, attempt.why);
    }
    return reasons.Attempt();
}

QList<QMenu*> OpenMenus() {
    QList<QMenu*> menus;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) menus.push_back(menu);
    return menus;
}

TAttempt Menu(const QString& text) {
    TReasons reasons("no open menu has an entry " + Quoted(text));
    for (QMenu* menu : OpenMenus())
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || Plain(action->text()) != Plain(text)) continue;
            if (!action->isEnabled()) {
                reasons.Offer(kDisabled, "the entry " + Quoted(text) + " is disabled");
                continue;
            }
            const QRect place = menu->actionGeometry(action);
            TAttempt attempt = Press(menu, place.center(), Qt::LeftButton, "the entry " + Quoted(text));
            if (attempt.act) return attempt;
            reasons.Offer(kShown, attempt.why);
        }
    return reasons.Attempt();
}

bool ShownInAMenu(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->isVisible() && Plain(action->text()) == Plain(text)) return true;
    return false;
}

TAttempt SeeMenu(const QString& text) {
    for (QMenu* menu : OpenMenus())
        if (ShownInAMenu(*menu, text)) return Nothing();
    return NotYet("no open menu shows an entry " + Quoted(text));
}

TAttempt NoMenu(const QString& text) {
    const QList<QMenu*> menus = OpenMenus();
    if (menus.isEmpty()) return NotYet("no menu is open");
    for (QMenu* menu : menus)
        if (ShownInAMenu(*menu, text)) return Failed("the open menu " + Describe(menu) + " has an entry " + Quoted(text));
    return Nothing();
}

// A combo box's list is looked at before an item of it is picked, as a
// user does: a release right after the list opened counts for the press
// that opened it.
bool ListSeenLongEnough(QAbstractItemView* list) {
    static QPointer<QAbstractItemView> seen;
    static QElapsedTimer since;
    if (seen != list) {
        seen = list;
        since.start();
        return false;
    }
    return since.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

TAttempt Choose(const QString& text) {
    TReasons reasons("no combo box offers " + Quoted(text));
    QList<QComboBox*> combos = All<QComboBox>();
    for (QComboBox* combo : combos) {
        QAbstractItemView* list = combo->view();
        const int row = combo->findText(text);
        if (!list || !list->isVisible() || row < 0) continue;
        const QString what = Quoted(text) + " in the list of " + Describe(combo);
        if (!ListSeenLongEnough(list)) return NotYet(what + " has just opened");
        return PressItem(list, combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex()),
                         Qt::LeftButton, what);
    }
    std::stable_partition(combos.begin(), combos.end(), [](QComboBox* c) { return c->hasFocus(); });
    for (QComboBox* combo : combos) {
        if (combo->findText(text) < 0) continue;
        if (!combo->isVisible()) {
            reasons.Offer(kHidden, Describe(combo) + " is hidden");
        } else if (!combo->isEnabled()) {
            reasons.Offer(kDisabled, Describe(combo) + " is disabled");
        } else {
            TAttempt attempt = PressMiddle(combo, "the combo box offering " + Quoted(text));
            if (attempt.act) return Then(attempt);
            reasons.Offer(kShown, attempt.why);
        }
    }
    return reasons.Attempt();
}

TAttempt NeedsFocusWindow(TAction act) {
    if (!QGuiApplication::focusWindow()) return NotYet("no window has the keyboard focus");
    if (!FocusAtRest()) return NotYet("the keyboard focus has not come to rest in a window yet");
    return Ready(std::move(act));
}

TAttempt Key(const QString& name) {
    const QKeySequence sequence = QKeySequence::fromString(name);
    if (sequence.isEmpty()) return Failed("no key " + Quoted(name));
    const QKeyCombination combination = sequence[0];
    return NeedsFocusWindow([combination] { PressKey(combination.key(), combination.keyboardModifiers()); });
}

TAttempt Text(const QString& text) {
    return NeedsFocusWindow([typed = QString(text).replace("\\n", "\n")] { TypeText(typed); });
}

bool TakesText(QWidget* widget) {
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->isEditable();
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
}

TAttempt Type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    if (!QGuiApplication::focusWindow() || !focus || !TakesText(focus))
        return NotYet("the keyboard focus is on " + Describe(focus) + ", no text field");
    if (!FocusAtRest()) return NotYet("the keyboard focus has not come to rest in a window yet");
    return Ready([text] {
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(text);
    });
}

TAttempt Cell(const QString& text) {
    for (QAbstractItemView* view : All<QAbstractItemView>()) {
        QAbstractItemModel* model = view->model();
        const QWindow* window = view->window()->windowHandle();
        if (!model || !view->isVisible() || !window || !window->isExposed()) continue;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            if (!model->match(model->index(0, column, view->rootIndex()), Qt::DisplayRole, text, 1,
                              Qt::MatchExactly | Qt::MatchRecursive)
                     .isEmpty())
                return Nothing();
    }
    return NotYet("no shown view has an item " + Quoted(text));
}

// Width of the cell of an item against what its text needs, as the views
// lay an item out: the text with a margin on either side.
TAttempt CellWhole(const QString& text) {
    QString why = "no shown view has an item " + Quoted(text);
    for (QAbstractItemView* view : All<QAbstractItemView>()) {
        QAbstractItemModel* model = view->model();
        const QWindow* window = view->window()->windowHandle();
        // A header shows the titles of its view, not its items.
        if (!model || !view->isVisible() || !window || !window->isExposed() || qobject_cast<QHeaderView*>(view))
            continue;
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int needed = view->fontMetrics().horizontalAdvance(text) + 2 * margin;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            for (const QModelIndex& index : model->match(model->index(0, column, view->rootIndex()), Qt::DisplayRole,
                                                         text, -1, Qt::MatchExactly | Qt::MatchRecursive)) {
                const QRect cell = view->visualRect(index);
                if (cell.width() >= needed && cell.left() >= 0 && cell.right() <= view->viewport()->width())
                    return Nothing();
                why = Quoted(text) + " is shown in " + QString::number(cell.width()) + " of the " +
                      QString::number(needed) + " pixels it needs, from " + QString::number(cell.left()) +
                      " in a view " + QString::number(view->viewport()->width()) + " wide";
            }
    }
    return NotYet(why);
}

// Empty when the label shows its text whole; else what cuts it.
QString WhyNotWhole(const QLabel& label) {
    const int m = label.margin();
    const QRect contents = label.contentsRect().adjusted(m, m, -m, -m);
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect text = label.fontMetrics().boundingRect(contents, flags, label.text());
    const auto size = [](const QRect& r) { return QString::number(r.width()) + "x" + QString::number(r.height()); };
    if (!contents.contains(text)) return "its text needs " + size(text) + " where the label has " + size(contents);
    for (const QWidget* w = &label; !w->isWindow() && w->parentWidget(); w = w->parentWidget())
        if (!w->parentWidget()->rect().contains(w->geometry()))
            return "it is cut off by " + Describe(w->parentWidget());
    return {};
}

TAttempt SeeWhole(const QString& text) {
    QString why = "no label shows " + Quoted(text);
    for (QLabel* l : All<QLabel>()) {
        if (!l->isVisible() || l->text() != text) continue;
        const QString cut = WhyNotWhole(*l);
        if (cut.isEmpty()) return Nothing();
        why = Quoted(text) + " is not whole: " + cut;
    }
    return NotYet(why);
}

// The texts of the labels shown since the last step was taken.
QStringList& ShownTexts() {
    static QStringList texts;
    return texts;
}

class TShowWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* label = qobject_cast<QLabel*>(watched)) ShownTexts().push_back(label->text());
        return QObject::eventFilter(watched, event);
    }
};

TAttempt Tip(const QString& text) {
    for (QLabel* l : All<QLabel>())
        if (l->isVisible() && l->windowType() == Qt::ToolTip && l->text().contains(text)) return Nothing();
    return NotYet("no tool tip holds " + Quoted(text));
}

TAttempt See(const QString& text) {
    bool shown = ShownTexts().contains(text);
    for (QLabel* l : All<QLabel>()) shown = shown || (l->isVisible() && l->text() == text);
    return shown ? Nothing() : NotYet("no label shows " + Quoted(text));
}

QWidget* MainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QMainWindow")) return top;
    return nullptr;
}

// What the user sees of the window: its part of the screen with its frame
// and whatever is open above it; where there is no screen to take, the
// window with its open menus drawn over it.
QPixmap Picture(QWidget* window) {
    if (QGuiApplication::platformName() == "xcb") {
        const QRect frame = window->frameGeometry();
        return window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    for (QMenu* menu : OpenMenus()) painter.drawPixmap(menu->pos() - window->mapToGlobal(QPoint()), menu->grab());
    return picture;
}

TAttempt Shot(const QString& file) {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) window = QApplication::activeWindow();
    if (!window) window = MainWindow();
    if (!window) return NotYet("no window is shown");
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed()) return NotYet(Describe(window) + " is not exposed yet");
    if (!StandsStill(window)) return NotYet(Describe(window) + " is still moving");
    return Ready([w = QPointer<QWidget>(window), file] {
        if (w && !Picture(w).save(file)) std::fprintf(stderr, "ui driver: %s not saved\n", qPrintable(file));
    });
}

QWidget* ShownWindow(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == title) return top;
    return nullptr;
}

TAttempt Window(const QString& title) {
    const QWidget* shown = ShownWindow(title);
    if (!shown || !shown->windowHandle() || !shown->windowHandle()->isExposed())
        return NotYet("no window titled " + Quoted(title) + " is exposed");
    return Nothing();
}

TAttempt Gone(const QString& title) {
    return ShownWindow(title) ? NotYet("the window " + Quoted(title) + " is shown") : Nothing();
}

TAttempt Close(const QString& title) {
    QWidget* top = ShownWindow(title);
    if (!top) return NotYet("no window is titled " + Quoted(title));
    // From the event loop, as the window manager's request comes.
    return Ready([w = QPointer<QWidget>(top)] {
        QMetaObject::invokeMethod(
            qApp,
            [w] {
                if (w && w->windowHandle()) w->windowHandle()->close();
            },
            Qt::QueuedConnection);
    });
}

// Since the last step was taken.
QElapsedTimer& SinceStep() {
    static QElapsedTimer timer;
    return timer;
}

TAttempt Find(const TStep& step) {
    const QString& t = step.text;
    if (step.word == "file") return QFileInfo::exists(t) ? Nothing() : NotYet("no file " + t);
    if (step.word == "wait") return SinceStep().elapsed() >= t.toInt() ? Nothing() : NotYet("waiting");
    if (step.word == "idle") return InputIdle() ? Nothing() : NotYet("the program is at work on earlier input");
    if (step.word == "window") return Window(t);
    if (step.word == "gone") return Gone(t);
    if (step.word == "click" || step.word == "start") return Click(t);
    if (step.word == "uncheck") return Uncheck(t);
    if (step.word == "enabled" || step.word == "disabled") return ButtonState(t, step.word == "enabled");
    if (step.word == "pick") return Pick(t, Qt::LeftButton);
    if (step.word == "rpick") return Pick(t, Qt::RightButton);
    if (step.word == "hover") return Pick(t, Qt::NoButton, Qt::MatchContains);
    if (step.word == "tip") return Tip(t);
    if (step.word == "reach") return Reach(t);
    if (step.word == "menu" || step.word == "startmenu") return Menu(t);
    if (step.word == "seemenu") return SeeMenu(t);
    if (step.word == "nomenu") return NoMenu(t);
    if (step.word == "tab") return Tab(t);
    if (step.word == "clickon") return ClickOn(t);
    if (step.word == "choose") return Choose(t);
    if (step.word == "text") return Text(t);
    if (step.word == "cell") return Cell(t);
    if (step.word == "cellwhole") return CellWhole(t);
    if (step.word == "shot") return Shot(t);
    if (step.word == "type") return Type(t);
    if (step.word == "see") return See(t);
    if (step.word == "seewhole") return SeeWhole(t);
    if (step.word == "close") return Close(t);
    if (step.word == "key") return Key(t);
    return Failed("unknown step " + step.word);
}

// What there is to press when a step fails.
void TellWhatThereIs() {
    for (QAbstractButton* b : All<QAbstractButton>())
        if (b->isVisible()) {
            const QString why = WhyUnreachable(b, b->rect().center());
            std::fprintf(stderr, "ui driver: there is \"%s\" \"%s\"%s%s\n", qPrintable(b->text()),
                         qPrintable(b->toolTip()), b->isEnabled() ? "" : " (disabled)",
                         why.isEmpty() ? "" : qPrintable(" (" + why + ")"));
        }
    for (QLabel* l : All<QLabel>())
        if (l->isVisible() && !l->text().isEmpty())
            std::fprintf(stderr, "ui driver: shows \"%s\"\n", qPrintable(l->text()));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            std::fprintf(stderr, "ui driver: window %s\n", qPrintable(Describe(top)));
    for (QMenu* menu : OpenMenus())
        for (QAction* action : menu->actions())
            if (action->isVisible())
                std::fprintf(stderr, "ui driver: menu entry \"%s\"%s\n", qPrintable(action->text()),
                             action->isEnabled() ? "" : " (disabled)");
    std::fprintf(stderr, "ui driver: focus on %s\n", qPrintable(Describe(QApplication::focusWidget())));
}

[[noreturn]] void Fail(const TStep& step, const QString& why) {
    std::fprintf(stderr, "ui driver: %s:%s never possible: %s\n", qPrintable(step.word), qPrintable(step.text),
                 qPrintable(why));
    TellWhatThereIs();
    std::fflush(stderr);
    std::_Exit(97);
}

int StepBudgetMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("QRV_UI_STEP_MS", &ok);
    return ok && ms > 0 ? ms : 60000;
}

// What the driver waits for once a step acted: the input it sent to come
// up in the program, or also the work it started to return.
enum class TAwait { Nothing, Arrival, Return };

TAwait AwaitOf(const QString& word) {
    if (word == "start" || word == "startmenu") return TAwait::Arrival;
    for (const char* passive :
         {"file", "wait", "idle", "window", "gone", "cell", "cellwhole", "see", "seewhole", "shot", "seemenu", "nomenu",
          "enabled", "disabled", "close", "reach", "hover", "tip"})
        if (word == passive) return TAwait::Nothing;
    return TAwait::Return;
}

struct TDriver {
    QList<TStep> steps = ReadSteps();
    QElapsedTimer trying;
    TAwait await = TAwait::Nothing;
    TStep acted;
    QTimer* timer = nullptr;

    // False while the input of the step that acted is still on its way.
    bool InputTaken() {
        if (await == TAwait::Nothing) return true;
        if (await == TAwait::Arrival ? InputArrived() : InputReturned()) {
            await = TAwait::Nothing;
            trying.start();
            return true;
        }
        if (trying.elapsed() > StepBudgetMs())
            Fail(acted, await == TAwait::Arrival ? "its input never came up in the program"
                                                 : "the work its input started never returned");
        return false;
    }

    void Tick() {
        if (SettleFocus() || !InputTaken()) return;
        if (steps.isEmpty()) return timer->stop();
        const TStep step = steps.front();
        const TAttempt attempt = Find(step);
        if (attempt.failed) Fail(step, attempt.why);
        if (!attempt.act) {
            if (trying.elapsed() > StepBudgetMs()) Fail(step, attempt.why);
            return;
        }
        if (attempt.ends) {
            steps.pop_front();
            ShownTexts().clear();
            SinceStep().start();
            std::fprintf(stderr, "ui driver: %s:%s\n", qPrintable(step.word), qPrintable(step.text));
        }
        BeginInput();
        attempt.act();
        acted = step;
        await = AwaitOf(step.word);
        trying.start();
    }
};

void StartDriver() {
    QCoreApplication::instance()->installEventFilter(new TShowWatch(QCoreApplication::instance()));
    SinceStep().start();
    auto* driver = new TDriver;
    driver->trying.start();
    driver->timer = new QTimer(QCoreApplication::instance());
    QObject::connect(driver->timer, &QTimer::timeout, [driver] { driver->Tick(); });
    driver->timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
