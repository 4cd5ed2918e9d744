#pragma once
// How the program tests start the real qrv from its build folder: its data
// below `root`/programdata, its home in `root`/home, the UI driver preloaded
// with the steps, its windows on the test's desktop.
#include <string>

#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "win/Process.h"

inline win::ProcessStart DrivenQrvStart(const TTempFolder& root, const std::string& steps,
                                        const qrvtest::TUiDesktop& desktop) {
    win::ProcessStart start{QRV_PROGRAM, {"qrv"}, root.Path(), win::Environment{}};
    *start.environment = {{"PROGRAMDATA", root / "programdata"},
                          {"HOME", root / "home"},
                          {"XDG_RUNTIME_DIR", root / "home"},
                          {"XDG_CONFIG_HOME", root / "home/.config"},
                          {"PATH", "/usr/bin:/bin"},
                          {"LD_PRELOAD", QRV_UI_DRIVER},
                          {"QRV_UI_STEPS", steps}};
    desktop.SetFor(*start.environment);
    return start;
}
