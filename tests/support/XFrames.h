#pragma once
// What an X server shows of a program's top-level window, as a test reads
// it from the server: the frame the window manager put around it (title
// bar included) in screen coordinates, the screen's size, and whether the
// program gave the window a place of its own (a user-specified position in
// its size hints, which the window manager takes over its own placing).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>

namespace qrvtest {

struct TXFrame {
    int x = 0, y = 0, width = 0, height = 0;
    int screenWidth = 0, screenHeight = 0;
    bool placedByProgram = false;

    bool OnScreen() const { return x >= 0 && y >= 0 && x + width <= screenWidth && y + height <= screenHeight; }
};

namespace detail {

inline Window FindTitled(Display* display, Window window, const std::string& titleStart) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool found = std::string(name).rfind(titleStart, 0) == 0;
        XFree(name);
        if (found) return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindTitled(display, children[i], titleStart);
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
// `name` (":N"); none while there is no such window.
inline std::optional<TXFrame> FindXFrame(const std::string& name, const std::string& titleStart) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return std::nullopt;
    std::optional<TXFrame> shown;
    const Window client = detail::FindTitled(display, DefaultRootWindow(display), titleStart);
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
            result.screenWidth = DisplayWidth(display, DefaultScreen(display));
            result.screenHeight = DisplayHeight(display, DefaultScreen(display));
            XSizeHints hints{};
            long supplied = 0;
            result.placedByProgram = XGetWMNormalHints(display, client, &hints, &supplied) && (hints.flags & USPosition);
            shown = result;
        }
    }
    XCloseDisplay(display);
    return shown;
}

}  // namespace qrvtest
