/*
 * Feeds pointer and key events to the X server through the XTEST extension and asks it which
 * window lies at a point or has the keyboard focus. All but the sync run on one private
 * connection, opened on first use, and they use it unchecked, so availability has to be
 * established first. Xlib buffers requests, which is why each input call ends with a flush.
 */
#include "support/UiXInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <utility>

namespace uidriver::x {

namespace {

// A connection of the driver's own; the server orders its events with the
// program's.
Display* Server() {
    // Tried once per process: a failure is kept as null, and the display is never opened again.
    static Display* display = [] {
        Display* opened = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        if (opened && !XTestQueryExtension(opened, &event, &error, &major, &minor)) {
            XCloseDisplay(opened);
            opened = nullptr;
        }
        return opened;
    }();
    return display;
}

// Leaves the event in the buffer; the caller flushes.
void Press(KeyCode code, bool down) {
    XTestFakeKeyEvent(Server(), code, down ? True : False, CurrentTime);
}

// Whether the window is `outer` or lies inside it.
bool Within(Window window, Window outer) {
    Display* server = Server();
    const Window root = DefaultRootWindow(server);
    // Climbs parent by parent, since a window manager may have put the window inside a frame of
    // its own.
    while (window && window != root) {
        if (window == outer) return true;
        Window rootOf = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(server, window, &rootOf, &parent, &children, &count)) return false;
        if (children) XFree(children);
        window = parent;
    }
    return false;
}

}  // namespace

// Works on the program's connection, not the driver's: it waits until the server has handled that
// one's requests, and False keeps its queued events.
void Sync(void* program) { XSync(static_cast<Display*>(program), False); }

bool ShowsAt(unsigned long id, int x, int y) {
    Display* server = Server();
    const Window root = DefaultRootWindow(server);
    int atX = 0, atY = 0;
    Window top = 0;
    // Root to root leaves the coordinates alone; the call is made for `top`, the root's child at
    // the point, which is zero over the bare root.
    if (!XTranslateCoordinates(server, root, root, x, y, &atX, &atY, &top) || !top) return false;
    return Within(Window(id), top);
}

bool HasFocus(unsigned long id) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(Server(), &focus, &revert);
    // None and PointerRoot are special values rather than windows, so they must not reach the tree
    // walk.
    return focus != None && focus != PointerRoot && Within(focus, Window(id));
}

bool Available() { return Server() != nullptr; }

void MovePointer(int x, int y) {
    XTestFakeMotionEvent(Server(), -1, x, y, CurrentTime);
    XFlush(Server());
}

void Button(int button, bool down) {
    XTestFakeButtonEvent(Server(), unsigned(button), down ? True : False, CurrentTime);
    XFlush(Server());
}

bool HasKey(unsigned long symbol) { return XKeysymToKeycode(Server(), KeySym(symbol)) != 0; }

int Key(unsigned long symbol, TModifiers held) {
    Display* server = Server();
    const KeyCode code = XKeysymToKeycode(server, KeySym(symbol));
    // Zero means nothing was pressed, which lets the caller fall back to the toolkit's own key
    // events.
    if (!code) return 0;
    // A symbol on the shifted level of its key needs Shift.
    if (XkbKeycodeToKeysym(server, code, 0, 0) != KeySym(symbol) && XkbKeycodeToKeysym(server, code, 0, 1) == KeySym(symbol))
        held.shift = true;
    const std::pair<bool, KeySym> modifiers[] = {
        {held.control, XK_Control_L}, {held.shift, XK_Shift_L}, {held.alt, XK_Alt_L}};
    // Counts every key that comes up, modifiers included, because the caller waits for that many
    // releases: a capital A on a layout with it on the shifted level gives 2, Control with it 3.
    int released = 1;
    for (const auto& [on, modifier] : modifiers)
        if (on) Press(XKeysymToKeycode(server, modifier), true);
    Press(code, true);
    Press(code, false);
    for (const auto& [on, modifier] : modifiers)
        if (on) {
            Press(XKeysymToKeycode(server, modifier), false);
            ++released;
        }
    XFlush(server);
    return released;
}

}  // namespace uidriver::x
