#include "dialogs/core/BulkWorkingTree.h"

#include <gtest/gtest.h>

#include "server/dialogs/core/BulkFixture.h"

namespace qrv::dialogs {
namespace {

using testing::TBulkFixture;

std::vector<std::string> Names(const TBulkWorkingTree& tree) {
    std::vector<std::string> names;
    for (size_t i = 0; i < tree.Items.size(); ++i) names.push_back(tree.CellText(i, 0));
    return names;
}

int Find(const TBulkWorkingTree& tree, const std::string& name) {
    for (size_t i = 0; i < tree.Items.size(); ++i)
        if (tree.CellText(i, 0) == name) return static_cast<int>(i);
    return -1;
}

TEST(BulkWorkingTree, NodesModeOnTheServerListsNodesOnlyAndWritesEnabledOfEach) {
    TBulkFixture f;
    TBulkWorkingTree tree;
    tree.Build(*f.Server, 5);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"Server", "Node1", "Node2"}));
    EXPECT_EQ(tree.Items[0].State, TCheckState::Checked);  // follows its two checked nodes
    tree.SetChecked(Find(tree, "Node2"), false);
    EXPECT_EQ(tree.Items[0].State, TCheckState::Mixed);
    f.Node1->Properties().SetValue("Enabled", "false");
    tree.Commit();
    EXPECT_EQ(f.Node1->Properties().Value("Enabled"), "true");
    EXPECT_EQ(f.Node2->Properties().Value("Enabled"), "false");
}

TEST(BulkWorkingTree, DevicesModeOnANodeListsDevicesWithoutWhatIsBelowThem) {
    TBulkFixture f;
    TBulkWorkingTree tree;
    tree.Build(*f.Node1, 4);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"Node1", "Device1"}));
    EXPECT_TRUE(tree.Items[1].Checked());
    tree.Build(*f.Node2, 4);
    EXPECT_FALSE(tree.Items[1].Checked());
}

TEST(BulkWorkingTree, VisibilityStartsCheckedWithoutInvisibleAndCommitWritesBothSides) {
    TBulkFixture f;
    f.Tags[1]->Properties().AddLine("Invisible=true");
    TBulkWorkingTree tree;
    tree.Build(*f.Server, 0);
    EXPECT_TRUE(tree.Items[Find(tree, "T1")].Checked());
    EXPECT_FALSE(tree.Items[Find(tree, "T2")].Checked());
    EXPECT_EQ(tree.Items[Find(tree, "Group1")].State, TCheckState::Mixed);
    tree.SetChecked(Find(tree, "T4"), false);
    tree.Commit();
    const std::vector<std::string> expected{"false", "true", "false", "true", "false", "false"};
    for (size_t i = 0; i < f.Tags.size(); ++i)
        EXPECT_EQ(f.Tags[i]->Properties().Value("Invisible"), expected[i]) << i;
}

TEST(BulkWorkingTree, TickingAGroupTicksItsTagsAndTheCommitPutsThemInWork) {
    TBulkFixture f;
    TBulkWorkingTree tree;
    tree.Build(*f.Server, 1);
    for (size_t i = 0; i < tree.Items.size(); ++i) {
        if (tree.Items[i].IsTag()) {
            EXPECT_FALSE(tree.Items[i].Checked());
        }
    }
    tree.SetChecked(Find(tree, "Group2"), true);
    EXPECT_EQ(tree.Items[Find(tree, "Device2")].State, TCheckState::Checked);
    EXPECT_EQ(tree.Items[Find(tree, "Server")].State, TCheckState::Mixed);
    tree.Commit();
    for (size_t i = 0; i < f.Tags.size(); ++i)
        EXPECT_EQ(f.Tags[i]->Properties().Value("Enabled"), i >= 3 ? "true" : "false") << i;
    // Only tags take Enabled in this mode.
    EXPECT_EQ(f.Node2->Properties().Value("Enabled"), "true");
    EXPECT_EQ(f.Tree.GetFirst()->Properties().Value("Enabled"), "");
}

TEST(BulkWorkingTree, MqttRowsStartUncheckedOnlyWithBothDirectionsOn) {
    TBulkFixture f;
    f.Tags[0]->Properties().AddLine("MQTT_Publish=true");
    f.Tags[0]->Properties().AddLine("MQTT_Subscribe=true");
    f.Tags[1]->Properties().AddLine("MQTT_Publish=true");
    TBulkWorkingTree tree;
    tree.Build(*f.Server, 6);
    EXPECT_FALSE(tree.Items[Find(tree, "T1")].Checked());
    EXPECT_TRUE(tree.Items[Find(tree, "T2")].Checked());
}

TEST(BulkWorkingTree, IecColumnsShowValuesOnTagRowsOnlyAndGatedByConnect) {
    TBulkFixture f;
    f.Tags[0]->Properties().AddLine("IEC104_Connect=true");
    f.Tags[0]->Properties().AddLine("IEC104_Address=7");
    f.Tags[0]->Properties().AddLine("IEC104_Reason=true");
    f.Tags[1]->Properties().AddLine("IEC104_Connect=false");
    f.Tags[1]->Properties().AddLine("IEC104_Address=8");
    f.Group1->Properties().AddLine("IEC104_Address=9");
    TBulkWorkingTree tree;
    tree.Build(*f.Server, 3);
    ASSERT_EQ(BulkColumns(3).at(2).Title, "МЭК Адрес");
    const int t1 = Find(tree, "T1");
    const int t2 = Find(tree, "T2");
    EXPECT_EQ(tree.CellText(t1, 1), "true");
    EXPECT_EQ(tree.CellText(t1, 2), "7");
    EXPECT_EQ(tree.CellText(t1, 3), "true");
    EXPECT_EQ(tree.CellText(t2, 1), "false");
    EXPECT_EQ(tree.CellText(t2, 2), "");
    EXPECT_EQ(tree.CellText(Find(tree, "Group1"), 2), "");
}

TEST(BulkWorkingTree, ImagesFollowCategoryTypeAndAccess) {
    TBulkFixture f;
    TBulkWorkingTree tree;
    tree.Build(*f.Server, 0);
    const std::vector<std::pair<std::string, int>> cases{
        {"Server", 0}, {"Node1", 8}, {"Node2", 9}, {"Device1", 2}, {"Sub1", 16},
        {"Group1", 3}, {"T1", 12},   {"T2", 11},   {"T3", 10}};
    for (const auto& [name, image] : cases) EXPECT_EQ(tree.Items[Find(tree, name)].ImageIndex, image) << name;
}

TEST(BulkWorkingTree, AModeOutsideTheRangeLeavesTheTreeEmptyAndHelpTopicsFollowTheMode) {
    TBulkFixture f;
    TBulkWorkingTree tree;
    tree.Build(*f.Server, 7);
    EXPECT_TRUE(tree.Items.empty());
    EXPECT_EQ(BulkHelpTopic(0), "HELP/tandil.chm::/Upravlenie_vidimost_yu_tegov_dlya_klientov.htm");
    EXPECT_EQ(BulkHelpTopic(1), "HELP/tandil.chm::/Upravlenie_vklyucheniem_tegov_v_rabotu.htm");
    EXPECT_EQ(BulkHelpTopic(6), "HELP/tandil.chm::/upravlenie_nastrojkami_hda.htm");
}

}  // namespace
}  // namespace qrv::dialogs
