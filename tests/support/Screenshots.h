#pragma once
// Where tests keep the screenshots they take for a person to look at: the
// folder that QRV_SCREENSHOT_DIR names when it is set, else the build's own
// "qrv-screenshots-<uid>-<hash>" below the temporary folder (see
// OwnTempFolder.h). A test run writes them into neither the build nor the
// source tree; each run replaces the shots of the run before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/OwnTempFolder.h"

namespace qrvtest {

// The path of the screenshot `name`, its folder made; the test fails when
// the folder cannot be made.
inline std::string ScreenshotPath(const std::string& name) {
    const char* named = getenv("QRV_SCREENSHOT_DIR");
    std::string folder;
    bool made = false;
    if (named && *named) {
        folder = named;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        made = std::filesystem::is_directory(folder);
    } else {
        folder = OwnTempFolder("qrv-screenshots", QRV_TEST_BUILD_DIR);
        made = MakeOwnFolder(folder);
    }
    EXPECT_TRUE(made) << "no folder for screenshots at " << folder;
    return folder + "/" + name;
}

}  // namespace qrvtest
