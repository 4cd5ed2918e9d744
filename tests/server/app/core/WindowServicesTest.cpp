// What other parts of the program ask of the main window.
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "config/TreeAccess.h"

namespace qrv::app::testing {
namespace {

TElement SubDevice(const std::string& name, const std::string& subName) {
    return {{"Category=SubDevice", "NameInTree=" + name, "Level=3", "TypeDevice=SCRIPT", "NameSubDevice=" + subName},
            {}};
}

// The fixture's device with two subdevices beside its group and tag.
TElement WithSubDevices() {
    TElement root = FixtureProject();
    std::vector<TElement>& below = root.children[0].children[0].children;
    below.push_back(SubDevice("S1", "Meter"));
    below.push_back(SubDevice("S2", "Pump"));
    return root;
}

class WindowServices : public WindowTest {
protected:
    TMainWindowController& Loaded(const TElement& root) {
        EXPECT_TRUE(WriteProject(Cfg("plant.qxp"), root));
        WritePointer("plant.qxp");
        return Constructed();
    }
    config::TreeNode* Find(const std::string& name) {
        config::ObjectTree& tree = window->Config.MainTree;
        for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (config::GetNodeName(n) == name) return n;
        ADD_FAILURE() << "no element " << name;
        return nullptr;
    }
};

TEST_F(WindowServices, TextsAndTheWindowsSize) {
    TMainWindowController& w = Constructed();
    EXPECT_EQ(w.GetBuildText(), "Build - 5.0.9  ");
    w.NudgeMainFormWidth();
    EXPECT_EQ(view.widths, (std::vector<int>{1001, 1000}));
    w.SetMainFormEnabled(false);
    w.SetRibbonEnabled(true);
    EXPECT_EQ(view.windowEnabled, std::vector<bool>{false});
    EXPECT_EQ(view.ribbonEnabled, std::vector<bool>{true});
    EXPECT_EQ(w.GetMainForm(), &view);
    EXPECT_FALSE(w.IsServerRunning());
    w.Actions.acStart.SetEnabled(false);
    EXPECT_TRUE(w.IsServerRunning());
}

TEST_F(WindowServices, TheLevelTwoAncestorIsTheDeviceOfAnElementBelowIt) {
    Loaded(FixtureProject());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Server", ""}, {"N1", ""}, {"D1", "D1"}, {"G1", "D1"}, {"T1", "D1"}, {"T3", "D1"}};
    for (const auto& [element, ancestor] : cases) {
        config::TreeNode* found = TMainWindowController::FindLevel2Ancestor(Find(element));
        EXPECT_EQ(found ? config::GetNodeName(found) : "", ancestor) << element;
    }
    EXPECT_EQ(TMainWindowController::FindLevel2Ancestor(nullptr), nullptr);
}

TEST_F(WindowServices, SubdevicesOfTheSelectedElementsDeviceAreCountedAndFoundByExactName) {
    TMainWindowController& w = Loaded(WithSubDevices());
    w.ShowTreeNode(Find("Server"));
    EXPECT_EQ(w.CountDeviceSubDevices(), 0);
    EXPECT_FALSE(w.DeviceHasSubDevice("Meter"));
    for (const char* selected : {"D1", "T3", "T1"}) {
        w.ShowTreeNode(Find(selected));
        EXPECT_EQ(w.CountDeviceSubDevices(), 2) << selected;
        EXPECT_TRUE(w.DeviceHasSubDevice("Meter")) << selected;
        EXPECT_TRUE(w.DeviceHasSubDevice("Pump")) << selected;
        EXPECT_FALSE(w.DeviceHasSubDevice("meter")) << selected;
        // The group is no subdevice, whatever its name.
        EXPECT_FALSE(w.DeviceHasSubDevice("G1")) << selected;
    }
}

TEST_F(WindowServices, ADeviceWithoutSubdevicesCountsNone) {
    TMainWindowController& w = Loaded(FixtureProject());
    w.ShowTreeNode(Find("T1"));
    EXPECT_EQ(w.CountDeviceSubDevices(), 0);
}

}  // namespace
}  // namespace qrv::app::testing
