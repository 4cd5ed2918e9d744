#pragma once
// One real qrv from its build folder over the fixture project as its start
// configuration, driven by the UI driver on a desktop that other runs may
// share; its data below a temporary PROGRAMDATA of its own.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "QrvJourneyStart.h"
#include "server/app/core/ProjectFixture.h"
#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "support/XFrames.h"
#include "win/Process.h"

class TDrivenQrv {
public:
    TDrivenQrv() {
        std::filesystem::create_directories(root / "home");
        std::filesystem::permissions(root / "home", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(data + "/SERVERCFG");
        EXPECT_TRUE(qrv::app::testing::WriteProject(data + "/SERVERCFG/plant.qxp",
                                                    qrv::app::testing::FixtureProject()));
        WriteWholeFile(data + "/SERVERCFG/__startconfigqxp__", "plant.qxp\r\n");
    }
    // A run a failed check left waiting ends with the test.
    ~TDrivenQrv() { Finish(std::chrono::milliseconds(0)); }

    // The driver tells each step on standard error, which goes to `said`.
    bool Start(const qrvtest::TUiDesktop& desktop, const std::string& steps) {
        errors_ = win::TUniqueFd(::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        win::ProcessStart start = QrvJourneyStart(QRV_PROGRAM, root, desktop, QRV_UI_DRIVER, steps);
        // A step that cannot be taken says why before the test stops waiting.
        (*start.environment)["QRV_UI_STEP_MS"] = "20000";
        display = start.environment->count("DISPLAY") ? start.environment->at("DISPLAY") : "";
        start.stderrFd = errors_.Get();
        return program.Start(start) == 0;
    }
    // Whether the driver took the step before the program ended or the time was up.
    bool Took(const std::string& step, std::chrono::milliseconds within = std::chrono::seconds(120)) {
        const auto end = std::chrono::steady_clock::now() + within;
        for (;; std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
            const bool ended = program.Wait(0).has_value();
            if (ReadWholeFile(said).find("ui driver: " + step + "\n") != std::string::npos) return true;
            if (ended || std::chrono::steady_clock::now() >= end) return false;
        }
    }
    // Where the X server shows the window once the window manager has
    // placed it for good.
    std::optional<qrvtest::TXFrame> Frame() const {
        using Clock = std::chrono::steady_clock;
        std::optional<qrvtest::TXFrame> frame;
        for (const auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end && !frame;
             std::this_thread::sleep_for(std::chrono::milliseconds(100)))
            frame = qrvtest::FindXFrame(display, kTitle, program.Pid());
        if (!frame) return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return qrvtest::FindXFrame(display, kTitle, program.Pid());
    }
    // The exit code; -1 when the program did not end in time and had to be stopped.
    int Finish(std::chrono::milliseconds within) {
        const auto exit = program.Wait(uint32_t(within.count()));
        if (!exit) program.Terminate();
        if (!exit) program.Wait(10000);
        return exit ? exit->code : -1;
    }

    static constexpr const char* kTitle = "Plurex SDK Tandil Server Build";

    TTempFolder root;
    const std::string data = root / "programdata/Kavro/Plurex SDK Tandil Server";
    const std::string said = root / "stderr.txt";
    const std::string seen = root / "seen";
    std::string display;
    win::TProcess program;

private:
    win::TUniqueFd errors_;
};
