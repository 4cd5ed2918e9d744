#include "qtapp/ProgramPosition.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qtapp {

namespace {

// The flags of the size hints, the first of their 32-bit fields.
constexpr uint32_t kUserPosition = 1;
constexpr uint32_t kProgramPosition = 4;
// The fields of a complete size hints property.
constexpr uint32_t kSizeHintsFields = 18;

// The window's size hints with the user-specified position turned into a
// program-specified one; hints without a position stay as they are.
void MarkPositionAsProgramSpecified(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kSizeHintsFields);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply) return;
    const int length = xcb_get_property_value_length(reply);
    if (reply->format == 32 && length >= int(sizeof(uint32_t))) {
        std::vector<uint32_t> hints(size_t(length) / sizeof(uint32_t));
        std::memcpy(hints.data(), xcb_get_property_value(reply), hints.size() * sizeof(uint32_t));
        if (hints[0] & kUserPosition) {
            hints[0] = (hints[0] & ~kUserPosition) | kProgramPosition;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                                XCB_ATOM_WM_SIZE_HINTS, 32, uint32_t(hints.size()), hints.data());
        }
    }
    std::free(reply);
}

}  // namespace

void ShowAtProgramPosition(QWidget& window) {
    // Other platforms (the offscreen one among them) may answer for X too,
    // without a connection of the toolkit's own.
    auto* x11 = QGuiApplication::platformName() == "xcb"
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.isWindow()) {
        window.show();
        return;
    }
    // The toolkit writes its hints and maps the window in one go: while the
    // server is held, the window manager reads the hints only once they are
    // mended.
    xcb_grab_server(connection);
    window.show();
    MarkPositionAsProgramSpecified(connection, xcb_window_t(window.winId()));
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

}  // namespace qtapp
