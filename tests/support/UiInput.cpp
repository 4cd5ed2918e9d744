#include "support/UiInput.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <X11/keysym.h>
#include <algorithm>
#include <map>
#include <set>

#include "support/UiXInput.h"

// The toolkit's entries for the input of the window system, which QtGui
// exports for its test library.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace uidriver {

namespace {

bool ThroughX() { return QGuiApplication::platformName() == "xcb" && x::Available(); }

bool WithoutWindowManager() { return QGuiApplication::platformName() == "offscreen"; }

// The server has made what the program asked of it so far.
void SyncWithServer() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) x::Sync(x11->display());
}

// Counts the buttons and keys of a step's input coming up in the program's
// windows, and knows while the program is still at work on any of them: it
// hands each of them to its window itself, so the work ends when that
// call returns, whatever loops or message processing it ran meanwhile.
class TInputWatch : public QObject {
public:
    static TInputWatch& Get() {
        static TInputWatch* watch = [] {
            auto* made = new TInputWatch;
            qApp->installEventFilter(made);
            return made;
        }();
        return *watch;
    }
    // The input of an earlier step may still be at work (the loop of a
    // dialog its click opened): it no longer counts.
    void Begin() {
        ++step_;
        outstanding_ = 0;
        atWork_ = 0;
        for (const auto& [key, pressed] : pressed_) forgone_.insert(key);
        pressed_.clear();
    }
    void Expect(int releases) { outstanding_ += releases; }
    bool Arrived() {
        if (outstanding_ > 0) ForgoLostReleases();
        return outstanding_ <= 0;
    }
    bool Returned() { return Arrived() && atWork_ == 0; }
    bool Idle() { return Returned() && handling_ == 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(watched, *event)) return false;
        const bool press = event->type() == QEvent::KeyPress;
        if (press) {
            forgone_.erase(KeyOf(*event));
            pressed_[KeyOf(*event)] = {qobject_cast<QWindow*>(watched), {}};
        }
        if (event->type() == QEvent::KeyRelease) {
            if (forgone_.erase(KeyOf(*event))) return Deliver(watched, event);
            pressed_.erase(KeyOf(*event));
        }
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) --outstanding_;
        const int step = step_;
        ++atWork_;
        ++handling_;
        watched->event(event);
        --handling_;
        if (step == step_) --atWork_;
        if (const auto key = press ? pressed_.find(KeyOf(*event)) : pressed_.end(); key != pressed_.end())
            key->second.handled.start();
        return true;
    }

private:
    struct TPressed {
        QPointer<QWindow> window;
        QElapsedTimer handled;
    };

    // A key whose press took the keyboard focus from its window (closed
    // it, say) is released where the focus went, maybe in another program:
    // a moment after the press its release is no longer waited for, and one
    // that still comes counts for nothing.
    void ForgoLostReleases() {
        for (auto key = pressed_.begin(); key != pressed_.end();) {
            const TPressed& pressed = key->second;
            const bool away = !pressed.window || !pressed.window->isVisible() ||
                              QGuiApplication::focusWindow() != pressed.window;
            if (!away || !pressed.handled.isValid() || pressed.handled.elapsed() < 500) {
                ++key;
                continue;
            }
            forgone_.insert(key->first);
            --outstanding_;
            key = pressed_.erase(key);
        }
    }
    static int KeyOf(const QEvent& event) { return static_cast<const QKeyEvent&>(event).key(); }
    static bool Deliver(QObject* watched, QEvent* event) {
        watched->event(event);
        return true;
    }

    // A button or key at a window, or the shortcut a key stands for.
    static bool IsInput(QObject* watched, const QEvent& event) {
        switch (event.type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return event.spontaneous() && qobject_cast<QWindow*>(watched);
            case QEvent::Shortcut:
                return true;
            default:
                return false;
        }
    }

    int step_ = 0;
    int outstanding_ = 0;
    int atWork_ = 0;
    int handling_ = 0;  // of every step
    std::map<int, TPressed> pressed_;
    std::set<int> forgone_;
};

// Event times of the toolkit's entry go on with the clock; after a release
// they leap past the double-click time, as two steps are never one double
// click.
int NextTimestamp(QEvent::Type type) {
    static QElapsedTimer clock;
    static qint64 last = 0;
    if (!clock.isValid()) clock.start();
    last = std::max(last + 1, clock.elapsed());
    const int stamp = int(last);
    if (type == QEvent::MouseButtonRelease) last += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
    return stamp;
}

// The window a user sees on top: the modal one, else the last one shown
// that is no popup.
QWindow* TopWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal->windowHandle();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (auto w = windows.crbegin(); w != windows.crend(); ++w)
        if ((*w)->isVisible() && (*w)->type() != Qt::Popup && (*w)->type() != Qt::ToolTip) return *w;
    return nullptr;
}

// Where keys go: the focus window; when it went hidden in the meantime, as
// a window manager would have it, the window on top.
QWindow* KeyWindow() {
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible()) return focus;
    QWindow* top = TopWindow();
    if (top) top->requestActivate();
    return top;
}

void Send(const QPointer<QWidget>& widget, QPoint local, Qt::MouseButtons state, Qt::MouseButton button,
          QEvent::Type type) {
    if (!widget) return;
    QWindow* window = widget->window()->windowHandle();
    if (!window) return;
    const QPoint global = widget->mapToGlobal(local);
    if (type == QEvent::MouseMove) QCursor::setPos(window->screen(), global);
    if (type == QEvent::MouseButtonPress && WithoutWindowManager() && window->type() != Qt::Popup &&
        QGuiApplication::focusWindow() != window)
        window->requestActivate();
    qt_handleMouseEvent(window, window->mapFromGlobal(global), global, state, button, type,
                        QGuiApplication::keyboardModifiers(), NextTimestamp(type));
}

void ToolkitClick(QWidget* widget, QPoint local, Qt::MouseButton button) {
    const QPointer<QWidget> target(widget);
    // Each from the event loop: a press that opens a modal loop meets its
    // release inside that loop, as a user's does.
    QMetaObject::invokeMethod(
        qApp,
        [target, local, button] {
            Send(target, local, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
            Send(target, local, button, button, QEvent::MouseButtonPress);
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        qApp, [target, local, button] { Send(target, local, Qt::NoButton, button, QEvent::MouseButtonRelease); },
        Qt::QueuedConnection);
}

void ToolkitKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QMetaObject::invokeMethod(
            qApp,
            [type, key, modifiers, text] {
                if (QWindow* window = KeyWindow()) qt_handleKeyEvent(window, type, key, modifiers, text, false, 1);
            },
            Qt::QueuedConnection);
}

// The X key symbol of a key of the toolkit; 0 for none.
unsigned long SymbolOf(int key) {
    static const std::map<int, unsigned long> named = {
        {Qt::Key_Return, XK_Return},   {Qt::Key_Enter, XK_KP_Enter}, {Qt::Key_Escape, XK_Escape},
        {Qt::Key_Tab, XK_Tab},         {Qt::Key_Backspace, XK_BackSpace}, {Qt::Key_Delete, XK_Delete},
        {Qt::Key_Insert, XK_Insert},   {Qt::Key_Home, XK_Home},      {Qt::Key_End, XK_End},
        {Qt::Key_Left, XK_Left},       {Qt::Key_Up, XK_Up},          {Qt::Key_Right, XK_Right},
        {Qt::Key_Down, XK_Down},       {Qt::Key_PageUp, XK_Prior},   {Qt::Key_PageDown, XK_Next},
        {Qt::Key_Space, XK_space}};
    if (const auto found = named.find(key); found != named.end()) return found->second;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return XK_F1 + unsigned(key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + unsigned(key - Qt::Key_A);
    if (key > 0x20 && key < 0x7f) return unsigned(key);
    return 0;
}

// The key symbol of a typed character: Latin-1 as it is, the rest by its
// Unicode code.
unsigned long SymbolOf(QChar c) {
    if (c == '\n') return XK_Return;
    return c.unicode() < 0x100 ? c.unicode() : 0x01000000 | c.unicode();
}

QString TextOf(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return "\r";
    if (key == Qt::Key_Escape) return "\x1b";
    if (!(modifiers & ~Qt::ShiftModifier) && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QString(QChar(key)).toLower();
    return {};
}

x::TModifiers Held(Qt::KeyboardModifiers modifiers) {
    return {bool(modifiers & Qt::ControlModifier), bool(modifiers & Qt::ShiftModifier),
            bool(modifiers & Qt::AltModifier)};
}

// Where and when the last click was made.
struct TLastClick {
    QPoint global;
    QElapsedTimer since;
};

TLastClick& LastClick() {
    static TLastClick last;
    return last;
}

}  // namespace

void ClickAt(QWidget* widget, QPoint local, Qt::MouseButton button) {
    TLastClick& last = LastClick();
    last.global = widget->mapToGlobal(local);
    last.since.start();
    TInputWatch::Get().Expect(1);
    if (!ThroughX()) return ToolkitClick(widget, local, button);
    const int number = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
    x::MovePointer(last.global.x(), last.global.y());
    x::Button(number, true);
    x::Button(number, false);
}

void MoveTo(QWidget* widget, QPoint local) {
    if (!ThroughX()) {
        const QPointer<QWidget> target(widget);
        QMetaObject::invokeMethod(
            qApp, [target, local] { Send(target, local, Qt::NoButton, Qt::NoButton, QEvent::MouseMove); },
            Qt::QueuedConnection);
        return;
    }
    const QPoint global = widget->mapToGlobal(local);
    x::MovePointer(global.x(), global.y());
}

bool TooSoonForAClickAt(QPoint global) {
    const TLastClick& last = LastClick();
    return last.since.isValid() && (global - last.global).manhattanLength() <= 10 &&
           last.since.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
}

bool WindowSystemShowsAt(QWidget* widget, QPoint global) {
    if (!ThroughX()) return true;
    const QWindow* window = widget->window()->windowHandle();
    if (!window) return false;
    SyncWithServer();
    return x::ShowsAt(window->winId(), global.x(), global.y());
}

int RestMs() { return WithoutWindowManager() ? 0 : 150; }

bool FocusAtRest() {
    static QPointer<QWindow> last;
    static QElapsedTimer since;
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus != last || !since.isValid()) {
        last = focus;
        since.start();
        return false;
    }
    if (!focus) return false;
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->isExposed() && window->type() != Qt::ToolTip &&
            !(window->windowStates() & Qt::WindowMinimized))
            return false;
    if (ThroughX() && !QApplication::activePopupWidget()) {
        SyncWithServer();
        if (!x::HasFocus(focus->winId())) return false;
    }
    return since.elapsed() >= RestMs();
}

void PressKey(int key, Qt::KeyboardModifiers modifiers) {
    const unsigned long symbol = ThroughX() ? SymbolOf(key) : 0;
    if (const int released = symbol ? x::Key(symbol, Held(modifiers)) : 0) return TInputWatch::Get().Expect(released);
    TInputWatch::Get().Expect(1);
    ToolkitKey(key, modifiers, TextOf(key, modifiers));
}

void TypeText(const QString& text) {
    // A text with a character no key of the keyboard gives goes in whole as
    // the toolkit's key events to the focus window, in its order.
    const bool keyboard =
        ThroughX() && std::all_of(text.begin(), text.end(), [](QChar c) { return x::HasKey(SymbolOf(c)); });
    int released = 0;
    for (const QChar c : text) {
        if (keyboard) {
            released += x::Key(SymbolOf(c), {});
            continue;
        }
        ToolkitKey(c == '\n' ? int(Qt::Key_Return) : int(c.toUpper().unicode()), Qt::NoModifier,
                   c == '\n' ? QString("\r") : QString(c));
        ++released;
    }
    TInputWatch::Get().Expect(released);
}

void BeginInput() { TInputWatch::Get().Begin(); }

bool InputArrived() { return TInputWatch::Get().Arrived(); }

bool InputReturned() { return TInputWatch::Get().Returned(); }

bool InputIdle() { return TInputWatch::Get().Idle(); }

bool SettleFocus() {
    if (!WithoutWindowManager()) return false;
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible()) return false;
    QWindow* top = TopWindow();
    if (!top || top == focus) return false;
    top->requestActivate();
    return true;
}

}  // namespace uidriver
