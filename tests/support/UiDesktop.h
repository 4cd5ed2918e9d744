#pragma once
// Where a program driven by the UI driver shows its windows: "offscreen",
// the toolkit's own screen, or "xcb", an X server with a window manager of
// the test's own (support/XDisplay.h). Both screens are 1920x1080 unless
// told otherwise. Tests that drive a program run once on each (TEST_P over
// kUiDesktops).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TempFolder.h"
#include "support/XDisplay.h"
#include "win/Environment.h"

namespace qrvtest {

inline const auto kUiDesktops = ::testing::Values(std::string("offscreen"), std::string("xcb"));

inline std::string UiDesktopName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

class TUiDesktop {
public:
    // Its state (the X server's and window manager's, the screen's
    // description) goes into `folder`.
    TUiDesktop(const std::string& kind, const std::string& folder, int width = 1920, int height = 1080)
        : kind_(kind), folder_(folder) {
        std::filesystem::create_directories(folder_);
        if (kind_ == "xcb") {
            display_ = std::make_unique<TXDisplay>(folder_, std::to_string(width) + "x" + std::to_string(height));
            return;
        }
        WriteWholeFile(folder_ + "/offscreen.json",
                       R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": )" + std::to_string(width) +
                           R"(, "height": )" + std::to_string(height) +
                           R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }

    // Empty when the desktop is there; else why not.
    std::string Failure() const { return display_ && display_->Name().empty() ? display_->Failure() : ""; }

    // The variables that put a program's windows there.
    void SetFor(win::Environment& environment) const {
        if (display_) {
            environment["QT_QPA_PLATFORM"] = "xcb";
            environment["DISPLAY"] = display_->Name();
            return;
        }
        environment["QT_QPA_PLATFORM"] = "offscreen:configfile=" + folder_ + "/offscreen.json";
        environment.erase("DISPLAY");
    }

private:
    std::string kind_;
    std::string folder_;
    std::unique_ptr<TXDisplay> display_;
};

}  // namespace qrvtest
