// The configuration dialogs working on the window: a node added through
// the window's dialogs context becomes its selected element with its page,
// in one undo step, with the design timer as it was.
#include <gtest/gtest.h>

#include "WindowFakes.h"
#include "config/TreeAccess.h"
#include "dialogs/core/CommNodeAdd.h"

namespace qrv::app::testing {
namespace {

class DialogHost : public WindowTest {};

TEST_F(DialogHost, ANodeAddedThroughTheWindowsContextIsSelectedWithItsPage) {
    TMainWindowController& window = Constructed();
    config::TreeNode* root = window.Config.MainTree.GetFirst();
    ASSERT_NE(root, nullptr);
    window.tmDesignTimeTimer.SetEnabled(true);
    EXPECT_FALSE(window.Modified.IsConfigModified());
    ASSERT_TRUE(dialogs::AddCommNodeForProtocol(window.Dialogs, window.GetMainTree(), root, "TCPIP", "MODBUS"));
    config::TreeNode* added = root->LastChild();
    EXPECT_EQ(config::GetNodeName(added), "MODBUS");
    EXPECT_EQ(window.SelectedTreeNode, added);
    EXPECT_EQ(window.Config.MainTree.FocusedNode(), added);
    EXPECT_EQ(view.shownFocus, added);
    EXPECT_EQ(window.GridPropertyList, &added->Properties());
    EXPECT_EQ(window.CurrentCategory, "Bus");
    EXPECT_TRUE(window.Modified.IsConfigModified());
    EXPECT_TRUE(window.Actions.acUndo.Enabled());
    EXPECT_TRUE(window.tmDesignTimeTimer.Enabled());
}

TEST_F(DialogHost, WithoutAHelpViewerTheDialogsSayThereIsNone) {
    TMainWindowController& window = Constructed();
    EXPECT_FALSE(window.DialogHost.HelpAvailable());
    EXPECT_EQ(window.Dialogs.Catalogue, &app.Catalogue);
    EXPECT_EQ(window.DialogHost.TranslateText("Да"), window.T("Да"));
}

}  // namespace
}  // namespace qrv::app::testing
