// A window shown at a place the program chose, as its suggestion, under a
// window manager (openbox on an X server of the test's own, 1024x768): the
// window manager takes the place where the frame fits, and moves the frame
// onto the screen, title bar included, where it would reach over an edge.
#include "qtapp/ProgramPosition.h"

#include <gtest/gtest.h>
#include <fcntl.h>

#include <sstream>
#include <string>

#include "support/TempFolder.h"
#include "support/XDisplay.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace {

struct TFrame {
    int x = -1, y = -1, width = 0, height = 0, screenWidth = 0, screenHeight = 0;
};

// The frame the probe reports, shown at `left`, `top` on the display.
TFrame ShownAt(const std::string& folder, const std::string& display, int left, int top) {
    win::ProcessStart start{QRV_POSITION_PROBE, {"probe", std::to_string(left), std::to_string(top)}, folder,
                            win::Environment{}};
    *start.environment = {{"HOME", folder},
                          {"XDG_RUNTIME_DIR", folder},
                          {"PATH", "/usr/bin:/bin"},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"DISPLAY", display}};
    const std::string out = folder + "/out";
    win::TUniqueFd outFd(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    start.stdoutFd = outFd.Get();
    win::TProcess probe;
    TFrame frame;
    if (probe.Start(start) != 0) return frame;
    const auto exit = probe.Wait(60000);
    if (!exit) probe.Terminate();
    EXPECT_TRUE(exit && exit->code == 0) << left << "," << top;
    std::istringstream said(ReadWholeFile(out));
    said >> frame.x >> frame.y >> frame.width >> frame.height >> frame.screenWidth >> frame.screenHeight;
    return frame;
}

TEST(ProgramPosition, TheWindowManagerTakesThePlaceAndKeepsTheFrameOnTheScreen) {
    TTempFolder root;
    const qrvtest::TXDisplay display(root / "display", "1024x768");
    ASSERT_EQ(display.Failure(), "");
    const struct {
        int left, top;
        bool fits;
    } cases[] = {{100, 120, true}, {0, 0, true}, {900, 700, false}, {500, 470, false}};
    for (const auto& c : cases) {
        const TFrame frame = ShownAt(root.Path(), display.Name(), c.left, c.top);
        const std::string where = std::to_string(c.left) + "," + std::to_string(c.top);
        ASSERT_EQ(frame.screenWidth, 1024) << where;
        ASSERT_GT(frame.height, 300) << where << ": the frame adds its title bar";
        EXPECT_GE(frame.x, 0) << where;
        EXPECT_GE(frame.y, 0) << where;
        EXPECT_LE(frame.x + frame.width, frame.screenWidth) << where;
        EXPECT_LE(frame.y + frame.height, frame.screenHeight) << where;
        if (c.fits) {
            EXPECT_EQ(frame.x, c.left) << where;
            EXPECT_EQ(frame.y, c.top) << where;
        }
    }
}

}  // namespace
