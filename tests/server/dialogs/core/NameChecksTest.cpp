// The sibling name checks and the two ways of making a new name free.
#include "dialogs/core/NameChecks.h"

#include <gtest/gtest.h>

#include "server/dialogs/FakeDialogHost.h"

namespace qrv::dialogs::testing {
namespace {

class NameChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = AddNamed(host.tree, nullptr, "Device", "D");
        pump = AddNamed(host.tree, device, "Teg", "Pump");
        AddNamed(host.tree, device, "Teg", "Valve3");
    }
    TFakeDialogHost host;
    config::TreeNode* device = nullptr;
    config::TreeNode* pump = nullptr;
};

TEST_F(NameChecksTest, CheckSiblingNameComparesTheNameWithoutLeadingBlanksAndWithLetterCase) {
    struct Case {
        std::string name;
        const config::TreeNode* skip;
        bool accepted;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {" Pump", nullptr, false, {"[Такое имя уже есть]"}},
        {"\t\nPump", nullptr, false, {"[Такое имя уже есть]"}},
        {"pump", nullptr, true, {}},
        {"Pump ", nullptr, true, {}},
        {"Pump", pump, true, {}},
        {"Valve3", pump, false, {"[Такое имя уже есть]"}},
        {"   ", nullptr, false, {"[Нет имени тега]"}},
        {"", nullptr, false, {"[Нет имени тега]"}},
    };
    for (const Case& c : cases) {
        host.serverMessages.clear();
        EXPECT_EQ(CheckSiblingName(host, device, c.skip, c.name), c.accepted) << "'" << c.name << "'";
        EXPECT_EQ(host.serverMessages, c.messages) << "'" << c.name << "'";
    }
}

TEST_F(NameChecksTest, WithoutAParentBothChecksRefuseSilently) {
    EXPECT_FALSE(CheckSiblingName(host, nullptr, nullptr, "Free"));
    EXPECT_FALSE(IsChildNameFree(nullptr, "Free"));
    EXPECT_TRUE(host.serverMessages.empty());
}

TEST_F(NameChecksTest, IsChildNameFreeComparesTheWholeTextWithoutMessages) {
    EXPECT_FALSE(IsChildNameFree(device, "Pump"));
    EXPECT_TRUE(IsChildNameFree(device, " Pump"));
    EXPECT_TRUE(IsChildNameFree(device, "pump"));
    EXPECT_TRUE(IsChildNameFree(pump, "Pump"));
    EXPECT_TRUE(host.serverMessages.empty());
}

TEST_F(NameChecksTest, FreeNamesCountFromOneOrOnFromTheTrailingNumber) {
    AddNamed(host.tree, device, "Teg", "Pump1");
    EXPECT_EQ(FreeNameCountingFromOne(device, "Pump"), "Pump2");
    EXPECT_EQ(FreeNameCountingFromOne(device, "Motor"), "Motor");
    EXPECT_EQ(FreeNameCountingFromOne(device, "Valve3"), "Valve31");
    EXPECT_EQ(FreeNameCountingOn(device, "Pump"), "Pump2");
    EXPECT_EQ(FreeNameCountingOn(device, "Valve3"), "Valve4");
    EXPECT_EQ(FreeNameCountingOn(device, "Motor"), "Motor");
}

TEST(NameTrimming, ControlsAndBlanksGoFromTheEdgesOnly) {
    EXPECT_EQ(TrimLeftControls(" \tA b "), "A b ");
    EXPECT_EQ(TrimControls(" \tA b \r\n"), "A b");
    EXPECT_EQ(TrimControls("  "), "");
}

}  // namespace
}  // namespace qrv::dialogs::testing
