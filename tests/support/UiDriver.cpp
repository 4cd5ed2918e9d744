// Preloaded into one of our Qt programs run by a test: acts on its windows
// as a user would, step by step from QRV_UI_STEPS, so the program's own
// run ends. Steps are separated by "|":
//   click:T    clicks the enabled visible button whose text or tool tip is T;
//              the next step waits until the click's work returned
//   start:T    clicks as click:T does, but once this step is over, so the
//              next steps are taken while what the click opened waits (a
//              modal loop, a message panel)
//   uncheck:T  clears the visible check box whose text is T
//   pick:T     presses the tree or list item shown as T with the left
//              button (its parents expanded, scrolled into view); T#n
//              the n-th item shown as T
//   rpick:T    the same with the right button (a context menu)
//   clickon:N  clicks the middle of the visible widget of class or object
//              name N (a text editor's page)
//   menu:T     clicks the enabled entry T of an open menu
//   startmenu:T  the same, taken as start:T takes a click (for an entry
//              that opens a modal window)
//   choose:T   picks the item T of the focused (else the first) visible
//              combo box that has it
//   key:K      presses the keys K ("Return", "Ctrl+S", "Esc") on the focused
//              widget of the active window, else on the window itself
//   text:T     types T into the focused widget key by key ("\n" an Enter)
//   cell:T     waits until a visible view shows an item T
//   wait:N     waits N milliseconds
//   file:F     waits until the file F exists (the test's signal)
//   close:T    closes the visible window titled T as its close box does
//   shot:F     saves the active window (else the main one) as the PNG F
//   type:T     types T into the focused visible line edit (else the first
//              visible one), replacing its text, key by key
//   see:T      waits until a visible label shows T, or one was shown with
//              T since the step before (a panel the program shows during
//              a pause of its own and takes away again)
// A step not possible within 60 s ends the program with code 97, and
// every step done is told on standard error.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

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

template <class T>
QList<T*> Visible() {
    QList<T*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* self = qobject_cast<T*>(top)) found.push_back(self);
        for (T* w : top->findChildren<T*>())
            if (w->isVisible()) found.push_back(w);
    }
    return found;
}

using TAction = std::function<void()>;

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

TAction Type(const QString& text) {
    const QList<QLineEdit*> edits = Visible<QLineEdit>();
    QLineEdit* edit = nullptr;
    for (QLineEdit* e : edits)
        if (e->hasFocus() && e->isEnabled()) edit = e;
    for (QLineEdit* e : edits)
        if (!edit && e->isEnabled()) edit = e;
    if (!edit) return {};
    return [e = QPointer<QLineEdit>(edit), text] {
        if (!e) return;
        // Keys reach the focus of the active window only.
        e->activateWindow();
        e->setFocus();
        e->selectAll();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(e, &press);
            QCoreApplication::sendEvent(e, &release);
        }
    };
}

// Presses and releases the button at the widget's point.
void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button) {
    QPointer<QWidget> w(widget);
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    if (!w) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

QString Plain(QString text) { return text.remove('&').trimmed(); }

TAction Menu(const QString& text) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (!menu || !menu->isVisible()) continue;
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->isEnabled() && Plain(action->text()) == Plain(text))
                return [m = QPointer<QMenu>(menu), action] {
                    if (m) ClickAt(m, m->actionGeometry(action).center(), Qt::LeftButton);
                };
    }
    return {};
}

TAction ClickOn(const QString& name) {
    for (QWidget* w : Visible<QWidget>())
        if (w->objectName() == name || QString(w->metaObject()->className()) == name) {
            QWidget* target = w;
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) target = area->viewport();
            return [t = QPointer<QWidget>(target)] {
                if (!t) return;
                t->activateWindow();
                t->setFocus(Qt::MouseFocusReason);
                ClickAt(t, t->rect().center(), Qt::LeftButton);
            };
        }
    return {};
}

TAction Choose(const QString& text) {
    QList<QComboBox*> combos = Visible<QComboBox>();
    std::stable_partition(combos.begin(), combos.end(), [](QComboBox* c) { return c->hasFocus(); });
    for (QComboBox* combo : combos) {
        const int index = combo->findText(text);
        if (!combo->isEnabled() || index < 0) continue;
        return [c = QPointer<QComboBox>(combo), index] {
            if (!c) return;
            c->setFocus();
            c->setCurrentIndex(index);
            emit c->activated(index);
        };
    }
    return {};
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QPointer<QWidget> w(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    if (!w) return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// The focused widget, else the active window, else the main window.
QWidget* Focused() {
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QMainWindow")) return top;
    return nullptr;
}

TAction Text(const QString& text) {
    QWidget* target = Focused();
    if (!target) return {};
    return [t = QPointer<QWidget>(target), typed = QString(text).replace("\\n", "\n")] {
        for (const QChar c : typed) {
            if (!t) return;
            if (c == '\n')
                SendKey(t, Qt::Key_Return, Qt::NoModifier, "\r");
            else
                SendKey(t, 0, Qt::NoModifier, QString(c));
        }
    };
}

TAction Cell(const QString& text) {
    for (QAbstractItemView* view : Visible<QAbstractItemView>()) {
        QAbstractItemModel* model = view->model();
        if (!model) continue;
        for (int column = 0; column < model->columnCount(); ++column)
            if (!model->match(model->index(0, column), Qt::DisplayRole, text, 1,
                              Qt::MatchExactly | Qt::MatchRecursive)
                     .isEmpty())
                return [] {};
    }
    return {};
}

TAction Shot(const QString& file) {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) window = QApplication::activeWindow();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!window && top->isVisible() && top->inherits("QMainWindow")) window = top;
    if (!window) return {};
    return [w = QPointer<QWidget>(window), file] {
        if (w && !w->grab().save(file)) std::fprintf(stderr, "ui driver: %s not saved\n", qPrintable(file));
    };
}

TAction See(const QString& text) {
    bool shown = ShownTexts().contains(text);
    for (QLabel* l : Visible<QLabel>()) shown = shown || l->text() == text;
    if (!shown) return {};
    return [] {};
}

TAction Pick(const QString& step, Qt::MouseButton button) {
    const qsizetype hash = step.lastIndexOf('#');
    bool numbered = false;
    const int nth = hash > 0 ? step.mid(hash + 1).toInt(&numbered) : 1;
    const QString text = numbered ? step.left(hash) : step;
    for (QAbstractItemView* view : Visible<QAbstractItemView>()) {
        const auto hits = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, -1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
        if (hits.size() < (numbered ? nth : 1)) continue;
        QPointer<QAbstractItemView> v(view);
        QPersistentModelIndex index(hits.at(numbered ? nth - 1 : 0));
        return [v, index, button] {
            if (!v || !index.isValid()) return;
            if (auto* tree = qobject_cast<QTreeView*>(v.data()))
                for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) tree->expand(p);
            v->scrollTo(index);
            const QRect rect = v->visualRect(index);
            if (rect.isEmpty()) {
                v->setCurrentIndex(index);
                emit v->pressed(index);  // as a mouse press on it
                return;
            }
            // A press and release on the item's middle.
            ClickAt(v->viewport(), rect.center(), button);
        };
    }
    return {};
}

// Since the last step was taken.
QElapsedTimer& SinceStep() {
    static QElapsedTimer timer;
    return timer;
}

TAction Click(const QString& text) {
    for (QAbstractButton* b : Visible<QAbstractButton>())
        if (b->isEnabled() && (b->text() == text || b->toolTip() == text))
            return [b = QPointer<QAbstractButton>(b)] {
                if (b) b->click();
            };
    return {};
}

TAction Close(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == title)
            return [w = QPointer<QWidget>(top)] {
                if (w && w->windowHandle()) w->windowHandle()->close();
            };
    return {};
}

TAction Key(const QString& name) {
    const QKeySequence sequence = QKeySequence::fromString(name);
    if (sequence.isEmpty()) return {};
    QWidget* window = QApplication::activeWindow();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!window && top->isVisible()) window = top;
    if (!window) return {};
    QWidget* focus = window->focusWidget();
    QWidget* target = focus && focus->isVisible() ? focus : window;
    return [w = QPointer<QWidget>(target), combination = sequence[0]] {
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        if (w) QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        if (w) QCoreApplication::sendEvent(w, &release);
    };
}

// The action, run once the step is over, so that what it opens may wait.
TAction Later(TAction act) {
    if (!act) return {};
    return [act] { QMetaObject::invokeMethod(QCoreApplication::instance(), act, Qt::QueuedConnection); };
}

// The step's action once it is possible; none while it is not yet.
TAction Find(const TStep& step) {
    if (step.word == "file") return QFileInfo::exists(step.text) ? TAction([] {}) : TAction();
    if (step.word == "wait") return SinceStep().elapsed() >= step.text.toInt() ? TAction([] {}) : TAction();
    if (step.word == "click") return Click(step.text);
    if (step.word == "start") {
        TAction click = Click(step.text);
        if (!click) return {};
        return [click] { QMetaObject::invokeMethod(QCoreApplication::instance(), click, Qt::QueuedConnection); };
    }
    if (step.word == "uncheck") {
        for (QCheckBox* b : Visible<QCheckBox>())
            if (b->text() == step.text)
                return [b = QPointer<QCheckBox>(b)] {
                    if (b) b->setChecked(false);
                };
        return {};
    }
    if (step.word == "pick") return Pick(step.text, Qt::LeftButton);
    if (step.word == "rpick") return Pick(step.text, Qt::RightButton);
    if (step.word == "menu") return Menu(step.text);
    if (step.word == "startmenu") return Later(Menu(step.text));
    if (step.word == "clickon") return ClickOn(step.text);
    if (step.word == "choose") return Choose(step.text);
    if (step.word == "text") return Text(step.text);
    if (step.word == "cell") return Cell(step.text);
    if (step.word == "shot") return Shot(step.text);
    if (step.word == "type") return Type(step.text);
    if (step.word == "see") return See(step.text);
    if (step.word == "close") return Close(step.text);
    if (step.word == "key") return Key(step.text);
    std::fprintf(stderr, "ui driver: unknown step %s\n", qPrintable(step.word));
    std::_Exit(97);
}

void StartDriver() {
    QCoreApplication::instance()->installEventFilter(new TShowWatch(QCoreApplication::instance()));
    SinceStep().start();
    auto* timer = new QTimer(QCoreApplication::instance());
    auto steps = std::make_shared<QList<TStep>>(ReadSteps());
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, steps, waited] {
        if (steps->isEmpty()) return;
        const TStep step = steps->front();
        if (TAction act = Find(step)) {
            // Taken before it runs: a click may open a modal loop in which
            // the next step is due.
            steps->pop_front();
            ShownTexts().clear();
            SinceStep().start();
            *waited = 0;
            if (steps->isEmpty()) timer->stop();
            std::fprintf(stderr, "ui driver: %s:%s\n", qPrintable(step.word), qPrintable(step.text));
            act();
        } else if ((*waited += 20) > 60000) {
            std::fprintf(stderr, "ui driver: %s:%s never possible\n", qPrintable(step.word), qPrintable(step.text));
            for (QAbstractButton* b : Visible<QAbstractButton>())
                std::fprintf(stderr, "ui driver: there is \"%s\" \"%s\"%s\n", qPrintable(b->text()),
                             qPrintable(b->toolTip()), b->isEnabled() ? "" : " (disabled)");
            for (QLabel* l : Visible<QLabel>())
                if (!l->text().isEmpty()) std::fprintf(stderr, "ui driver: shows \"%s\"\n", qPrintable(l->text()));
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    std::fprintf(stderr, "ui driver: window %s \"%s\"\n", top->metaObject()->className(),
                                 qPrintable(top->windowTitle()));
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible())
                    for (QAction* action : menu->actions())
                        if (action->isVisible())
                            std::fprintf(stderr, "ui driver: menu entry \"%s\"%s\n", qPrintable(action->text()),
                                         action->isEnabled() ? "" : " (disabled)");
            if (QWidget* focus = QApplication::focusWidget())
                std::fprintf(stderr, "ui driver: focus on %s\n", focus->metaObject()->className());
            std::_Exit(97);
        }
    });
    timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
