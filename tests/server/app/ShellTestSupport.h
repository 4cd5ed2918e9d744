#pragma once
// The program's own application object for the shell's widget tests,
// made offscreen on first use, and where the tests save their screenshots.
#include <stdlib.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <string>

#include "app/QrvApplication.h"
#include "support/CrashDumps.h"
#include "support/TempFolder.h"
#include "support/WidgetScreenshot.h"

namespace qrv::app::testing {

// Its dumps go to the death tests' shared data folder.
inline TStartupSettings& ShellSettings() {
    static TStartupSettings settings;
    if (settings.DataFolder.empty()) settings.DataFolder = SharedCrashDataFolder();
    return settings;
}

inline TQtApplicationOwner& ShellApplicationOwner() {
    static int argc = 1;
    static char name[] = "qrv";
    static char* argv[] = {name, nullptr};
    // Never destroyed, as in the program: the toolkit's statics made with
    // the application object are gone before the owner's destructor would
    // run at exit.
    static auto* owner = new TQtApplicationOwner(argc, argv, ShellSettings());
    // The toolkit's runtime folder is the test's own.
    static TTempFolder runtime;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    owner->Ensure();
    return *owner;
}

using qrvtest::SaveScreenshot;

}  // namespace qrv::app::testing
