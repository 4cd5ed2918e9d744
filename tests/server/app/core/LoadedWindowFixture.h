#pragma once
// The controller's tests on a project saved as the start configuration
// "plant.qxp", with the look-up of an element by its name.
#include <string>

#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "config/TreeAccess.h"

namespace qrv::app::testing {

class LoadedWindowTest : public WindowTest {
protected:
    TMainWindowController& Loaded(const TElement& root = FixtureProject()) {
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

}  // namespace qrv::app::testing
