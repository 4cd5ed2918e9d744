#pragma once
// Runs one of our Qt programs in its own process with the UI driver
// preloaded (tests/support/UiDriver.cpp) acting on its windows, on the
// offscreen screen or on an X server with a window manager of its own
// (support/UiDesktop.h).
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/UiDesktop.h"

// Variables set for the children started while it lives.
class TChildEnvironment {
public:
    void Set(const std::string& name, const std::string& value) {
        if (!saved_.count(name)) {
            const char* old = getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~TChildEnvironment() {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The exit code of `program` started with `args`, its home in `folder`,
// its windows on `desktop` ("offscreen" or "xcb").
inline int RunDrivenProgramWith(const std::string& folder, const std::string& program,
                                const std::vector<std::string>& args, const std::string& driver,
                                const std::string& steps, const std::string& desktop) {
    const std::string home = folder + "/home";
    std::filesystem::create_directories(home);
    std::filesystem::permissions(home, std::filesystem::perms::owner_all);
    const qrvtest::TUiDesktop screen(desktop, folder + "/desktop");
    EXPECT_EQ(screen.Failure(), "");
    if (!screen.Failure().empty()) return -1;
    TChildEnvironment env;
    win::Environment shown;
    screen.SetFor(shown);
    for (const auto& [name, value] : shown) env.Set(name, value);
    env.Set("HOME", home);
    env.Set("XDG_CONFIG_HOME", home + "/.config");
    env.Set("XDG_RUNTIME_DIR", home);
    env.Set("LD_PRELOAD", driver);
    env.Set("QRV_UI_STEPS", steps);
    // A step that cannot be taken says why before the run's time is up.
    env.Set("QRV_UI_STEP_MS", "20000");
    return RunProgramIn(folder, program, args);
}

// The same over one command file.
inline int RunDrivenProgram(const std::string& folder, const std::string& program, const std::string& command,
                            const std::string& driver, const std::string& steps, const std::string& desktop) {
    return RunDrivenProgramWith(folder, program, {command}, driver, steps, desktop);
}
