#include "app/start/StartSwitches.h"

#include <gtest/gtest.h>

namespace qrv::app {
namespace {

TEST(StartSwitchesTest, FirstArgumentUpperCasedAndSearchedInOrder) {
    const struct {
        std::vector<std::string> arguments;
        TStartSwitch expected;
    } cases[] = {
        {{}, TStartSwitch::None},
        {{"project.qxp"}, TStartSwitch::None},
        {{"/REGSERVER"}, TStartSwitch::RegServer},
        {{"/regserver"}, TStartSwitch::RegServer},
        {{"x/UNREGSERVERy"}, TStartSwitch::UnregServer},
        {{"/WCopyRegServer"}, TStartSwitch::WCopyRegServer},
        {{"/REGSERVERASSERVICE"}, TStartSwitch::RegServerAsService},
        {{"/run"}, TStartSwitch::Run},
        // "/UNREGSERVER" contains "/REGSERVER" and is looked for first.
        {{"/UNREGSERVER"}, TStartSwitch::UnregServer},
        {{"x", "/REGSERVER"}, TStartSwitch::None},
        {{"-REGSERVER"}, TStartSwitch::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindStartSwitch(c.arguments), c.expected) << (c.arguments.empty() ? "" : c.arguments[0]);
}

}  // namespace
}  // namespace qrv::app
