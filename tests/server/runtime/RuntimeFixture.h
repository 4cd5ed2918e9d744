#pragma once
// A fresh core context over a temporary data folder (with SERVERLOGS), and
// a device context for the run-time objects of a test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/CoreContext.h"
#include "core/DeviceContext.h"

namespace qrv::testing {

class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qrv-runtime-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        std::filesystem::create_directories(path_ + "/SERVERLOGS");
    }
    ~TempDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() { Core.Shell.DataFolder = Data.Path(); }

    std::string LogOf(const std::string& name) const {
        return ReadFileText(Data.Path() + "/SERVERLOGS/" + name + ".log");
    }

    TempDataFolder Data;
    TCoreContext Core;
    TDeviceContext Devices{Core};
};

}  // namespace qrv::testing
