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
//              button (its parents expanded, scrolled into view)
//   type:T     types T into the focused visible line edit (else the first
//              visible one), replacing its text, key by key
//   see:T      waits until a visible label shows T, or one was shown with
//              T since the step before (a panel the program shows during
//              a pause of its own and takes away again)
//   close:T    closes the visible window titled T as its close box does
//   key:T      presses the key named T (as QKeySequence names it, e.g.
//              Esc) on the focused widget of the active window, else on
//              the window itself
// A step not possible within 20 s ends the program with code 97, and
// every step done is told on standard error.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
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

TAction See(const QString& text) {
    bool shown = ShownTexts().contains(text);
    for (QLabel* l : Visible<QLabel>()) shown = shown || l->text() == text;
    if (!shown) return {};
    return [] {};
}

TAction Pick(const QString& text) {
    for (QAbstractItemView* view : Visible<QAbstractItemView>()) {
        const auto hits = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
        if (hits.isEmpty()) continue;
        QPointer<QAbstractItemView> v(view);
        QPersistentModelIndex index(hits.first());
        return [v, index] {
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
            // A left button press and release on the item's middle.
            const QPoint at = rect.center();
            const QPointF global = v->viewport()->mapToGlobal(QPointF(at));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(v->viewport(), &press);
            if (!v) return;
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(v->viewport(), &release);
        };
    }
    return {};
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

// The step's action once it is possible; none while it is not yet.
TAction Find(const TStep& step) {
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
    if (step.word == "pick") return Pick(step.text);
    if (step.word == "type") return Type(step.text);
    if (step.word == "see") return See(step.text);
    if (step.word == "close") return Close(step.text);
    if (step.word == "key") return Key(step.text);
    std::fprintf(stderr, "ui driver: unknown step %s\n", qPrintable(step.word));
    std::_Exit(97);
}

void StartDriver() {
    QCoreApplication::instance()->installEventFilter(new TShowWatch(QCoreApplication::instance()));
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
            *waited = 0;
            if (steps->isEmpty()) timer->stop();
            std::fprintf(stderr, "ui driver: %s:%s\n", qPrintable(step.word), qPrintable(step.text));
            act();
        } else if ((*waited += 20) > 20000) {
            std::fprintf(stderr, "ui driver: %s:%s never possible\n", qPrintable(step.word), qPrintable(step.text));
            for (QAbstractButton* b : Visible<QAbstractButton>())
                std::fprintf(stderr, "ui driver: there is \"%s\" \"%s\"%s\n", qPrintable(b->text()),
                             qPrintable(b->toolTip()), b->isEnabled() ? "" : " (disabled)");
            for (QLabel* l : Visible<QLabel>())
                if (!l->text().isEmpty()) std::fprintf(stderr, "ui driver: shows \"%s\"\n", qPrintable(l->text()));
            std::_Exit(97);
        }
    });
    timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
