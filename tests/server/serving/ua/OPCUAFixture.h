#pragma once
// The OPC UA binding over a real TServing and a run-time model built from a
// tree made in code, the way run mode builds it (OPC UA enabled, the start
// action disabled), with the data tree and a program folder of the test's
// own and every server message recorded as "level source: text".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/MessageRouter.h"
#include "server/serving/ServingFixture.h"
#include "serving/ua/OPCUABinding.h"

namespace qrv::serving::testing {

class TRecordingRouter : public IMessageRouter {
public:
    void LogTagMessage(const std::string&, const std::string&, const std::string&, TTeg*) override {}
    void LogDeviceMessage(const std::string&, const std::string&, const std::string&, INodeDevice*) override {}
    void LogNodeMessage(const std::string&, const std::string&, const std::string&, TCommNode*) override {}
    void LogServerMessage(const std::string& text, const std::string& level, const std::string& source) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(level + " " + source + ": " + text);
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }
    bool Has(const std::string& line) const {
        std::lock_guard lock(mutex_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Polls every 10 ms; false after timeoutMs.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class OPCUATest : public ServingTest {
protected:
    OPCUATest() {
        for (const char* folder : {"SERVERUACFG", "SERVEREXPORT"})
            std::filesystem::create_directories(Data.Path() + "/" + folder);
        std::filesystem::create_directories(ProgramFolder());
        Core.Shell.ProgramFolder = ProgramFolder();
        Core.Router = &Messages;
        Binding.SetPause(std::chrono::milliseconds(20));
    }
    ~OPCUATest() override {
        Binding.StopOPCUAWatchdog();
        Binding.StopOpcUaServer();
        Core.Router = &Runtime.Router;
    }

    std::string ProgramFolder() const { return Data.Path() + "/program"; }
    std::string UAFolder() const { return Data.Path() + "/SERVERUACFG/"; }
    // Puts a program or library into the program folder under its name.
    void Install(const std::string& path, const std::string& name) {
        std::filesystem::create_symlink(path, ProgramFolder() + "/" + name);
    }

    // Main with OPC UA on, node N with device D; the keys add to Main.
    config::TreeNode* UADevice(std::vector<std::string> main = {}) {
        main.insert(main.begin(), {"OPCUAEnable=true", "OPCUAPort=" + std::to_string(Port)});
        return Device(main);
    }
    // As run mode builds, with a (not started) node thread so writes queue.
    void BuildRunMode() {
        Threads.clear();
        Core.Shell.StartActionDisabled = true;
        BuildRun();
        Core.Shell.StartActionDisabled = false;
    }

    int Port = 4840;
    TRecordingRouter Messages;
    TOPCUABinding Binding{Serving};
};

}  // namespace qrv::serving::testing
