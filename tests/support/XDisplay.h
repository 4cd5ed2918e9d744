#pragma once
// An X server of a test's own with a window manager on it: Xvfb with one
// screen (1920x1080 unless told) on a display number it finds free and
// tells, no TCP listener, and openbox, whose home and state lie in the
// given folder. Both stop with the object.
#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TempFolder.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace qrvtest {

class TXDisplay {
public:
    explicit TXDisplay(const std::string& folder, const std::string& screen = "1920x1080")
        : folder_(folder), screen_(screen) {
        std::filesystem::create_directories(folder_ + "/home");
        if (StartServer()) StartWindowManager();
    }
    ~TXDisplay() {
        for (win::TProcess* p : {&windowManager_, &server_})
            if (p->Signal(SIGTERM) && !p->Wait(10000)) p->Terminate();
    }
    TXDisplay(const TXDisplay&) = delete;
    TXDisplay& operator=(const TXDisplay&) = delete;

    // ":N" once the server runs with the window manager on it; else empty,
    // and Failure() says why.
    const std::string& Name() const { return name_; }
    const std::string& Failure() const { return failure_; }

private:
    static constexpr auto kStartBudget = std::chrono::seconds(20);

    template <class Done>
    static bool WaitFor(Done done) {
        const auto end = std::chrono::steady_clock::now() + kStartBudget;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The server writes its display number on its standard output once it
    // takes connections.
    bool StartServer() {
        const std::string told = folder_ + "/display";
        win::TUniqueFd out(::open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        win::TUniqueFd log(::open((folder_ + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        const win::ProcessStart start{"/usr/bin/Xvfb",
                                      {"Xvfb", "-displayfd", "1", "-screen", "0", screen_ + "x24", "-nolisten", "tcp"},
                                      folder_,
                                      std::nullopt,
                                      out.Get(),
                                      log.Get()};
        if (server_.Start(start) != 0) return Fail("Xvfb does not start (is the package xvfb installed?)");
        if (!WaitFor([&] { return ReadWholeFile(told).find('\n') != std::string::npos; }))
            return Fail("Xvfb told no display number: " + ReadWholeFile(folder_ + "/xvfb.log"));
        const std::string number = ReadWholeFile(told);
        display_ = ":" + number.substr(0, number.find('\n'));
        return true;
    }

    // openbox runs its start-up command once it manages the screen.
    void StartWindowManager() {
        const std::string home = folder_ + "/home";
        const std::string ready = folder_ + "/openbox-ready";
        // Of a display that ran in the folder before.
        std::filesystem::remove(ready);
        win::TUniqueFd log(
            ::open((folder_ + "/openbox.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        const win::ProcessStart start{"/usr/bin/openbox",
                                      {"openbox", "--sm-disable", "--startup", "/usr/bin/touch " + ready},
                                      folder_,
                                      win::Environment{{"DISPLAY", display_},
                                                       {"HOME", home},
                                                       {"XDG_CONFIG_HOME", home + "/.config"},
                                                       {"XDG_CACHE_HOME", home + "/.cache"},
                                                       {"XDG_DATA_HOME", home + "/.local/share"},
                                                       {"XDG_RUNTIME_DIR", home},
                                                       {"PATH", "/usr/bin:/bin"}},
                                      log.Get(),
                                      log.Get()};
        if (windowManager_.Start(start) != 0) {
            Fail("openbox does not start (is the package openbox installed?)");
            return;
        }
        if (!WaitFor([&] { return std::filesystem::exists(ready); })) {
            Fail("openbox did not come up: " + ReadWholeFile(folder_ + "/openbox.log"));
            return;
        }
        name_ = display_;
    }

    bool Fail(const std::string& why) {
        failure_ = why;
        return false;
    }

    std::string folder_;
    std::string screen_;
    std::string display_;
    std::string name_;
    std::string failure_;
    win::TProcess server_;
    win::TProcess windowManager_;
};

}  // namespace qrvtest
