/*
 * Checks how tags of a tree are turned into rows of text items and how a run-time list item is
 * filled from such a row. The fixture tests walk one shared tree shape from different elements and
 * compare item 0 of the rows, the dotted full name. The walks append to the collection they are
 * given, so a caller that wants a fresh list must clear it. The other tests fix the order of the
 * items within a row and the column constants that point into it.
 */
#include "config/TagRows.h"

#include <gtest/gtest.h>

#include "TreeBuilder.h"

namespace qrv::config {
namespace {

using namespace testing;

// The property flagged _visr_ supplies row item 1, here "4". The two flagged _visar_ supply item
// 2, joined in order with a semicolon as "100;3".
const char* const kPluginProperties = R"({"tag":{"properties":{
    "area":{"inival":"4","_visr_":"true"},
    "offset":{"inival":"100","_visar_":"true"},
    "bit":{"inival":"3","_visar_":"true"}}}})";

Element PluginTag(const std::string& name, const std::string& pluginProperties) {
    return {{"Category=Teg", "NameInTree=" + name, "Type=Float", "Access=ReadOnly",
             "Comment=Pressure in, bar", "PluginProperties=" + pluginProperties},
            {}};
}

std::vector<std::string> FullNames(const TTagRows& rows) {
    std::vector<std::string> names;
    for (const TTagRow& row : rows) names.push_back(row[0]);
    return names;
}

// Server / N / D {SD / G2 / T4; G {G1 / T3; T1; T2}; Empty; T0}, D2; N2.
class TagRowsTree : public ::testing::Test {
protected:
    // The order of the calls sets the order of siblings, and with it the row order the tests
    // expect. The pointers are used after further elements have been added, so the fixture relies
    // on nodes keeping their addresses.
    void SetUp() override {
        server = AddElement(tree, nullptr, Server());
        node = AddElement(tree, server, Node("N"));
        device = AddElement(tree, node, Device("D"));
        subDevice = AddElement(tree, device, SubDevice("SD", {Group("G2", {Tag("T4")})}));
        group = AddElement(tree, device, Group("G", {Group("G1", {Tag("T3")}), Tag("T1"), Tag("T2")}));
        emptyGroup = AddElement(tree, device, Group("Empty"));
        tag = AddElement(tree, device, PluginTag("T0", kPluginProperties));
        AddElement(tree, node, Device("D2"));
        AddElement(tree, server, Node("N2"));
    }

    ObjectTree tree;
    TreeNode* server = nullptr;
    TreeNode* node = nullptr;
    TreeNode* device = nullptr;
    TreeNode* subDevice = nullptr;
    TreeNode* group = nullptr;
    TreeNode* emptyGroup = nullptr;
    TreeNode* tag = nullptr;
};

TEST_F(TagRowsTree, GroupWalkGivesItsTagsInTreeOrder) {
    TTagRows rows;
    CollectGroupTagRows(rows, group);
    // The walk goes depth first: G1 was added before T1 and T2, so its tag T3 comes first.
    EXPECT_EQ(FullNames(rows), (std::vector<std::string>{"N.D.G.G1.T3", "N.D.G.T1", "N.D.G.T2"}));
}

TEST_F(TagRowsTree, FullNameLeavesOutTheServerElement) {
    EXPECT_EQ(GetTagFullName(tag), "N.D.T0");
    EXPECT_EQ(GetTagFullName(subDevice->Child(0)->Child(0)), "N.D.SD.G2.T4");
    // The server alone has nothing left once its own name is left out, and null gives the same
    // empty name.
    EXPECT_EQ(GetTagFullName(server), "");
    EXPECT_EQ(GetTagFullName(nullptr), "");
}

TEST_F(TagRowsTree, NonTagLeafOfADeviceAddsNoRow) {
    TTagRows rows;
    CollectTagRows(rows, device);
    EXPECT_EQ(FullNames(rows), (std::vector<std::string>{"N.D.SD.G2.T4", "N.D.G.G1.T3", "N.D.G.T1",
                                                         "N.D.G.T2", "N.D.T0"}));
    rows.clear();
    // Called directly, AddTagRow ignores an element that is not a tag as well as null.
    AddTagRow(rows, emptyGroup);
    AddTagRow(rows, nullptr);
    EXPECT_TRUE(rows.empty());
}

TEST_F(TagRowsTree, SelectedElementPicksItsWalk) {
    const std::vector<std::string> all{"N.D.SD.G2.T4", "N.D.G.G1.T3", "N.D.G.T1", "N.D.G.T2",
                                       "N.D.T0"};
    struct Case {
        TreeNode* selected;
        std::vector<std::string> names;
    };
    // Server, node and device reach the same five tags, since the other branches hold none. D2 and
    // N2, the second children of node and server, and the empty group give no rows, and neither
    // does a null selection.
    const Case cases[] = {
        {server, all},
        {node, all},
        {device, all},
        {subDevice, {"N.D.SD.G2.T4"}},
        {group, {"N.D.G.G1.T3", "N.D.G.T1", "N.D.G.T2"}},
        {tag, {"N.D.T0"}},
        {emptyGroup, {}},
        {node->Child(1), {}},
        {server->Child(1), {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        TTagRows rows;
        CollectSelectedTagRows(rows, c.selected);
        EXPECT_EQ(FullNames(rows), c.names) << GetTagFullName(c.selected);
    }
}

TEST_F(TagRowsTree, WalksAppendToTheCollection) {
    TTagRows rows;
    CollectTagRowsLevel2(rows, node);
    CollectTagRowsLevel3(rows, server);
    // Both walks find the same five tags, so the second one starts at index 5 if the first rows
    // were kept.
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[5][0], "N.D.SD.G2.T4");
}

TEST(TagRows, RowItemsOfATag) {
    // Items 3 to 5 are placeholders for value, quality and time until run-time data arrives, and
    // the last item is an index that starts as "-1".
    const TTagRow plugin{"N.D.T0", "4",  "100;3", " ", "NONE", " ", "Float", "ReadOnly",
                         "Pressure in, bar", "-1"};
    TTagRow plain = plugin;
    plain[1].clear();
    plain[2].clear();
    struct Case {
        std::string pluginProperties;
        TTagRow row;
    };
    // Empty text, JSON without a tag section and text that is not JSON still produce a row. Only
    // items 1 and 2 stay empty.
    const Case cases[] = {
        {kPluginProperties, plugin},
        {"", plain},
        {R"({"device":{"properties":{}}})", plain},
        {"not json", plain},
    };
    for (const Case& c : cases) {
        ObjectTree tree;
        TreeNode* server = AddElement(tree, nullptr, Server());
        // The chain of server, node and device is needed for the full name N.D.T0 in item 0.
        TreeNode* device = AddElement(tree, AddElement(tree, server, Node("N")), Device("D"));
        TTagRows rows;
        AddTagRow(rows, AddElement(tree, device, PluginTag("T0", c.pluginProperties)));
        ASSERT_EQ(rows.size(), 1u) << c.pluginProperties;
        EXPECT_EQ(rows[0], c.row) << c.pluginProperties;
    }
}

// The constants count from the item after the name, so each one is a step lower than the row
// index: the item is read at constant + 1.
TEST(TagRows, ColumnsNameTheirRowItems) {
    const TTagRow row{"name", "region", "address", " ", "NONE", " ", "type", "access", "comment",
                      "-1"};
    EXPECT_EQ(row[RowRegionColumn + 1], "region");
    EXPECT_EQ(row[RowValueColumn + 1], " ");
    EXPECT_EQ(row[RowTypeColumn + 1], "type");
    EXPECT_EQ(row[RowAccessColumn + 1], "access");
    EXPECT_EQ(row[RowCommentColumn + 1], "comment");
    EXPECT_EQ(row[RowTagIndexColumn + 1], "-1");
}

TEST(TagRows, FillRunTimeItemSetsCaptionAndEightSubItems) {
    const TTagRow row{"N.D.T0", "4", "100;3", " ", "NONE", " ", "Float", "ReadOnly", "Pressure",
                      "17"};
    // The old caption and sub-items must be replaced, not added to.
    TRunTimeListItem item{"old", {"stale", "items"}};
    FillRunTimeItem(item, row, "12.5", "GOOD", "12:00:01.250");
    EXPECT_EQ(item.Caption, "N.D.T0");
    // The three run-time texts take the place of row items 3 to 5. Item 0 becomes the caption and
    // the index "17" is left out, which leaves eight of the ten row items' places.
    EXPECT_EQ(item.SubItems, (std::vector<std::string>{"4", "100;3", "12.5", "GOOD", "12:00:01.250",
                                                       "Float", "ReadOnly", "Pressure"}));
}

}  // namespace
}  // namespace qrv::config
