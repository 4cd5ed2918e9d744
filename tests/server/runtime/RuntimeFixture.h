#pragma once
// A fresh core context over a temporary data folder (with SERVERLOGS), and
// a device context for the run-time objects of a test.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreContext.h"
#include "core/DeviceContext.h"
#include "support/DataFolder.h"

namespace qrv::testing {

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() { Core.Shell.DataFolder = Data.Path(); }

    std::string LogOf(const std::string& name) const {
        return ReadWholeFile(Data.Logs() + "/" + name + ".log");
    }

    TDataFolder Data;
    TCoreContext Core;
    TDeviceContext Devices{Core};
};

}  // namespace qrv::testing
