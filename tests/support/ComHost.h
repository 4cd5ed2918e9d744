#pragma once
// The COM test host in a process of its own (com_test_host): our DA
// server and the OPC HDA library over a model given as lines, registered
// in the key store of the test's PROGRAMDATA (which the caller sets, for
// the host and for the caller alike).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "com/Guid.h"
#include "win/Process.h"
#include "win/Registry.h"

class TComHost {
public:
    // Starts the host over the model in `folder`; false when it is not
    // serving within the time.
    bool Start(const std::string& program, const std::string& folder, const std::vector<std::string>& model,
               const std::vector<std::string>& options = {}) {
        folder_ = folder;
        std::filesystem::remove(folder + "/ready");
        std::filesystem::remove(folder + "/count");
        {
            std::ofstream file(folder + "/model.txt");
            for (const auto& line : model) file << line << "\n";
        }
        win::ProcessStart start{program, {program, folder, folder + "/model.txt"}, "", {}};
        start.arguments.insert(start.arguments.end(), options.begin(), options.end());
        if (process_.Start(start) != 0) return false;
        return WaitFor([&] { return std::filesystem::exists(folder + "/ready"); });
    }

    // The DA class (from its ProgID in the key store).
    std::optional<com::CLSID> DaClass() const { return ClassOf("Kavro.PlurexSDKTandilServer.DA"); }
    std::optional<com::CLSID> HdaClass() const { return ClassOf("Kavro.TestHistory.HDA"); }
    static std::optional<com::CLSID> ClassOf(const std::string& progId) {
        auto text = win::TKeyStore::ClassesRoot().GetValue(progId + "\\CLSID", "");
        return text ? com::GuidFromText(*text) : std::nullopt;
    }

    // The DA client count the host last wrote; -1 when none yet.
    int ClientCount() const {
        std::ifstream file(folder_ + "/count");
        int count = -1;
        file >> count;
        return count;
    }
    bool WaitForClientCount(int count) const { return WaitFor([&] { return ClientCount() == count; }); }

    // SIGTERM and the exit code; -1 when it does not end in time.
    int Stop() {
        process_.Signal(SIGTERM);
        auto exit = process_.Wait(20000);
        if (!exit) process_.Terminate();
        return exit ? exit->code : -1;
    }
    void Kill() {
        process_.Terminate();
        process_.Wait(20000);
    }
    win::TProcess& Process() { return process_; }

    template <class Condition>
    static bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    ~TComHost() {
        if (process_.Pid()) Kill();
    }

private:
    std::string folder_;
    win::TProcess process_;
};
