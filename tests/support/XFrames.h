#pragma once
// What an X server shows of a program's top-level window, as a test reads
// it from the server: the frame the window manager put around it (title
// bar included) in screen coordinates, the window's own size within it,
// and the screen's size.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace qrvtest {

struct TXFrame {
    int x = 0, y = 0, width = 0, height = 0;
    int clientWidth = 0, clientHeight = 0;
    int screenWidth = 0, screenHeight = 0;

    bool OnScreen() const { return x >= 0 && y >= 0 && x + width <= screenWidth && y + height <= screenHeight; }
};

namespace detail {

// A window may go between the listing and a query of it; the query then
// fails and the look goes on, instead of Xlib ending the process.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The process that made the window, as the toolkit tells it; 0 when untold.
inline long ProcessOf(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data && format == 32 && items == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

// The first window titled so below `window`; of the process `pid` when
// that is not 0.
inline Window FindTitled(Display* display, Window window, const std::string& titleStart, long pid) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool found = std::string(name).rfind(titleStart, 0) == 0;
        XFree(name);
        if (found && (pid == 0 || ProcessOf(display, window) == pid)) return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindTitled(display, children[i], titleStart, pid);
    if (children) XFree(children);
    return found;
}

// The window's ancestor just below the root: the window manager's frame.
inline Window FrameOf(Display* display, Window window) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

}  // namespace detail

// The mapped window whose title begins with `titleStart`, on the display
// `name` (":N"), of the process `pid` unless that is 0; none while there
// is no such window.
inline std::optional<TXFrame> FindXFrame(const std::string& name, const std::string& titleStart, long pid = 0) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return std::nullopt;
    const XErrorHandler previous = XSetErrorHandler(detail::IgnoreXError);
    std::optional<TXFrame> shown;
    const Window client = detail::FindTitled(display, DefaultRootWindow(display), titleStart, pid);
    XWindowAttributes attributes{};
    if (client && XGetWindowAttributes(display, client, &attributes) && attributes.map_state == IsViewable) {
        const Window frame = detail::FrameOf(display, client);
        XWindowAttributes outer{};
        if (XGetWindowAttributes(display, frame, &outer)) {
            TXFrame result;
            result.x = outer.x;
            result.y = outer.y;
            result.width = outer.width + 2 * outer.border_width;
            result.height = outer.height + 2 * outer.border_width;
            result.clientWidth = attributes.width;
            result.clientHeight = attributes.height;
            result.screenWidth = DisplayWidth(display, DefaultScreen(display));
            result.screenHeight = DisplayHeight(display, DefaultScreen(display));
            shown = result;
        }
    }
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return shown;
}

}  // namespace qrvtest
