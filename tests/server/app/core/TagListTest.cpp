// The tag table of the design page: filled when its page opens, rows on
// demand, the jump to a tag and the select-all item.
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "config/TreeAccess.h"

namespace qrv::app::testing {
namespace {

// Each test starts with the fixture project opened in the window. The two pointers are taken from
// the loaded tree by position, so reordering the fixture project's children changes what the tests
// check.
class TagTable : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteProject(Cfg("plant.qxp"), FixtureProject()));
        WritePointer("plant.qxp");
        Constructed();
        config::TreeNode* device = window->Config.MainTree.GetFirst()->Child(0)->Child(0);
        group = device->Child(0);
        tag3 = device->Child(1);
    }
    config::TreeNode* group = nullptr;
    config::TreeNode* tag3 = nullptr;
};

TEST_F(TagTable, AGroupIsListedOnlyWhenTheTagPageOpens) {
    window->ShowTreeNode(group);
    EXPECT_EQ(window->TagNodes.Count(), 0u);
    EXPECT_TRUE(view.visible["tshTegsInPCProp"]);
    // The listing is put off until this event: showing the group alone leaves the list empty. The
    // group's two tags then give rows 0 and 1, and row 2, past the end, answers with an empty
    // caption instead of failing.
    window->pcPCPropChanging(true);
    ASSERT_EQ(view.tagRows, 2u);
    const TTagListRow first = window->lvTegsData(0);
    EXPECT_EQ(first.Caption, "N1.D1.G1.T1");
    EXPECT_EQ(first.SubItems, (std::array<std::string, 5>{"Holding", "7", "int16", "ReadWrite", "first"}));
    const TTagListRow second = window->lvTegsData(1);
    EXPECT_EQ(second.SubItems, (std::array<std::string, 5>{"", "", "float", "ReadOnly", "second"}));
    EXPECT_EQ(window->lvTegsData(2).Caption, "");

    // With the tag page open, showing an element lists its tags at once.
    plugins.Add("MODBUS", "Generic", R"({"name":"Generic"})");
    view.propertyPage = false;
    // The device lists three rows, the two tags inside its group plus its own tag3, so tags are
    // gathered through nested groups. The communication node above it lists none and hides the
    // page.
    window->ShowTreeNode(window->Config.MainTree.GetFirst()->Child(0)->Child(0));
    EXPECT_EQ(view.tagRows, 3u);
    window->ShowTreeNode(window->Config.MainTree.GetFirst()->Child(0));
    EXPECT_EQ(view.tagRows, 0u);
    EXPECT_FALSE(view.visible["tshTegsInPCProp"]);
}

TEST_F(TagTable, ADoubleClickShowsTheTagsPage) {
    view.propertyPage = false;
    window->ShowTreeNode(group);
    // Row 1 stands for the group's second tag, T2. Row 7 below is past the two rows and must leave
    // the selection where it was.
    window->lvTegsDblClick(1);
    EXPECT_EQ(window->SelectedTreeNode, group->Child(1));
    EXPECT_EQ(view.shownFocus, group->Child(1));
    EXPECT_TRUE(view.propertyPage);
    EXPECT_EQ(view.title, "Устройство <<>> Тег  <<T2>>");
    window->lvTegsDblClick(7);
    EXPECT_EQ(window->SelectedTreeNode, group->Child(1));
}

TEST_F(TagTable, TheSelectAllItemTurnsIntoDeselect) {
    window->pupmlvTegsPopup(false);
    EXPECT_EQ(window->Menus.pupmmiSelectAll.Caption(), "Выделить все");
    window->pupmmiSelectAllClick();
    EXPECT_TRUE(view.allRowsSelected);
    // The popup's argument says whether every row is already selected. It sets the item's caption
    // and Tag, and the next click acts on that, so the popup has to run before the click.
    window->pupmlvTegsPopup(true);
    EXPECT_EQ(window->Menus.pupmmiSelectAll.Caption(), "Отменить выделение");
    EXPECT_EQ(window->Menus.pupmmiSelectAll.Tag(), 2);
    window->pupmmiSelectAllClick();
    EXPECT_FALSE(view.allRowsSelected);
}

}  // namespace
}  // namespace qrv::app::testing
