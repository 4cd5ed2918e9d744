#pragma once
// How a journey starts the real qrv: on the test's desktop, with its home,
// data folder and working folder in the test's folder, the UI driver acting
// its steps.
#include <string>

#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "win/Process.h"

inline win::ProcessStart QrvJourneyStart(const std::string& program, const TTempFolder& root,
                                         const qrvtest::TUiDesktop& desktop, const std::string& driver,
                                         const std::string& steps) {
    win::ProcessStart start{program, {"qrv"}, root.Path(), win::Environment{}};
    *start.environment = {{"PROGRAMDATA", root / "programdata"},
                          {"HOME", root / "home"},
                          {"XDG_RUNTIME_DIR", root / "home"},
                          {"XDG_CONFIG_HOME", root / "home/.config"},
                          {"PATH", "/usr/bin:/bin"},
                          {"LD_PRELOAD", driver},
                          {"QRV_UI_STEPS", steps}};
    desktop.SetFor(*start.environment);
    return start;
}
