// The line a program without a display ends with.
#include "qtapp/NoDisplayExit.h"

#include <gtest/gtest.h>

namespace {

// Null and empty variables count alike as not set. A named platform takes precedence over the
// display: ":5" together with "eglfs" gives the platform line, while ":5" alone gives the display
// line.
TEST(NoDisplayExitTest, TheLineSaysWhichDisplayFailed) {
    const std::string head = "qrv: the window cannot be shown: ";
    struct Case {
        const char* display;
        const char* wayland;
        const char* platform;
        std::string line;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, head + "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
        {"", "", nullptr, head + "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
        {":5", nullptr, nullptr, head + "the display \":5\" cannot be opened"},
        {nullptr, "wayland-1", nullptr, head + "the display \"wayland-1\" cannot be opened"},
        {":5", nullptr, "eglfs", head + "the display platform \"eglfs\" could not be started"},
    };
    // The expected line is printed on failure to tell which case it was.
    for (const Case& c : cases)
        EXPECT_EQ(qtapp::NoDisplayReason("qrv", c.display, c.wayland, c.platform), c.line) << c.line;
}

}  // namespace
