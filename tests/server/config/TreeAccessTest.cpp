/*
 * Checks the read side of the object tree: icon choice, dotted paths, tag collection, indexes in
 * tree order and the region columns taken from a tag's plugin JSON. Most tests share the
 * SampleTree fixture and find their nodes by name. Its pre-order is Server, N, D, S, ST, G, Empty,
 * GT, Tag, N2, and the expected lists and indexes follow from that order.
 */
#include "config/TreeAccess.h"

#include <gtest/gtest.h>

#include "TreeBuilder.h"

namespace qrv::config {
namespace {

using namespace testing;

TEST(TreeAccess, ImageIndexFollowsKindNodeTypeAndAccess) {
    struct Case {
        std::vector<std::string> lines;
        int image;
    };
    // The node type is matched as a whole: COM gives 8 and TCPIP gives 9, while COMSLAVE and UDP
    // get the general bus icon 1. A category without a rule keeps the index it had.
    const Case cases[] = {
        {{"Category=Main"}, 0},
        {{"Category=Bus", "TypeNode=COM"}, 8},
        {{"Category=Bus", "TypeNode=TCPIP"}, 9},
        {{"Category=Bus", "TypeNode=UDP"}, 1},
        {{"Category=Bus", "TypeNode=COMSLAVE"}, 1},
        {{"Category=Device"}, 2},
        {{"Category=SubDevice"}, 16},
        {{"Category=Group"}, 3},
        {{"Category=Teg", "Access=ReadWrite"}, 12},
        {{"Category=Teg", "Access=ReadOnly"}, 10},
        {{"Category=Teg", "Access=WriteOnly"}, 11},
        {{"Category=Other"}, 77},
    };
    for (const Case& c : cases) {
        ObjectTree tree;
        TreeNode* node = AddElement(tree, nullptr, {c.lines, {}});
        // The preset 77 is none of the icons a rule gives, so an untouched index can be told from
        // an assigned one.
        node->Data().IconIndex = 77;
        UpdateItemImages(tree);
        EXPECT_EQ(node->Data().IconIndex, c.image) << c.lines[0];
    }
}

class SampleTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = AddElement(tree, nullptr,
                          Server({Node("N", {Device("D", {SubDevice("S", {Tag("ST")}),
                                                          Group("G", {Group("Empty"), Tag("GT")}),
                                                          Tag("Tag")})}),
                                  Node("N2")}));
    }
    // Returns the first match in pre-order, or null. The names in the sample are unique, so the
    // result is clear.
    TreeNode* Find(const std::string& name) {
        for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (GetNodeName(n) == name) return n;
        return nullptr;
    }
    ObjectTree tree;
    TreeNode* root = nullptr;
};

TEST_F(SampleTree, PathsLeaveOutTheServerRoot) {
    EXPECT_EQ(GetNodePath(Find("Tag")), "N.D.Tag");
    EXPECT_EQ(GetNodePath(Find("GT")), "N.D.G.GT");
    EXPECT_EQ(GetNodePath(root), "Server");
    // The path is cut at an ancestor by its name, not by its category or position. With G renamed
    // to Server, the path of GT shrinks from N.D.G.GT to GT.
    SetNodeName(Find("G"), "Server");
    EXPECT_EQ(GetNodePath(Find("GT")), "GT");
}

TEST_F(SampleTree, CollectsTagsInTreeOrder) {
    std::vector<std::string> names;
    for (TreeNode* n : CollectTagNodes(Find("D"))) names.push_back(GetNodeName(n));
    EXPECT_EQ(names, (std::vector<std::string>{"ST", "GT", "Tag"}));
    // Starting from a tag gives that tag itself; an empty group gives an empty list.
    EXPECT_EQ(CollectTagNodes(Find("Tag")).size(), 1u);
    EXPECT_TRUE(CollectTagNodes(Find("Empty")).empty());
    EXPECT_EQ(CountTags(tree), 3);
}

TEST_F(SampleTree, NodeByAbsoluteIndexAgreesWithTheWalk) {
    int index = 0;
    for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n), ++index) {
        EXPECT_EQ(GetNodeByAbsoluteIndex(tree, index), n) << index;
        EXPECT_EQ(tree.AbsoluteIndex(n), index);
    }
    EXPECT_EQ(GetNodeByAbsoluteIndex(tree, 0), root);
    // After the loop, index equals the number of nodes, so index - 1 is the last node and index is
    // the first value out of range.
    EXPECT_EQ(GetNodeByAbsoluteIndex(tree, index - 1), Find("N2"));
    EXPECT_EQ(GetNodeByAbsoluteIndex(tree, index), nullptr);
    EXPECT_EQ(GetNodeByAbsoluteIndex(tree, -1), nullptr);
}

TEST_F(SampleTree, RunTimeItemsComeInPreOrder) {
    const std::vector<TTreeNodeData*> items = CollectRunTimeItems(tree);
    ASSERT_EQ(items.size(), size_t(tree.TotalCount()));
    EXPECT_EQ(items.front()->Node, root);
    // Pre-order places Server at 0, N at 1, D at 2 and S at 3.
    EXPECT_EQ(items[3]->Node, Find("S"));
}

TEST(TreeAccess, NameAndCategoryAccessors) {
    ObjectTree tree;
    TreeNode* node = AddElement(tree, nullptr, Tag("T1"));
    EXPECT_EQ(GetNodeCategory(node), "Teg");
    EXPECT_EQ(GetNodeCategory(nullptr), "");
    EXPECT_EQ(GetItemProperties(nullptr), nullptr);
    SetNodeName(node, "");
    EXPECT_EQ(GetNodeName(node), "");
    // Setting an empty name removes the NameInTree line instead of leaving one with an empty
    // value.
    EXPECT_EQ(node->Properties().IndexOfName("NameInTree"), -1);
}

TEST(TreeAccess, TagPluginColumns) {
    const std::string flagged = R"({"tag":{"properties":{
        "a":{"inival":"3","_visr_":"true","_visar_":"false"},
        "b":{"inival":"100","_visr_":"true"},
        "c":{"inival":"7","_visar_":"true"},
        "d":{"inival":5,"_visar_":"true"},
        "e":{"inival":"9","_visr_":"True"}}}})";
    std::optional<TPropertyList> columns = GetTagPluginColumns(flagged);
    ASSERT_TRUE(columns);
    // The flags a and b put 3 and 100 into the region. For the address, c gives 7 and d gives an
    // empty text, as its inival is a number and not a string, but the separator remains: "7;". The
    // flag of e is spelled "True" and does not count.
    EXPECT_EQ(columns->Lines(), (std::vector<std::string>{"Region=3;100", "AddressInRegion=7;"}));

    // Properties without flags still give both columns, only empty. That differs from having no
    // tag properties at all, where the result holds no list.
    columns = GetTagPluginColumns(R"({"tag":{"properties":{"a":{"inival":"1"}}}})");
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->Lines(), (std::vector<std::string>{"Region=", "AddressInRegion="}));

    EXPECT_FALSE(GetTagPluginColumns(R"({"device":{"properties":{}}})"));
    EXPECT_FALSE(GetTagPluginColumns(R"({"tag":{}})"));
    EXPECT_FALSE(GetTagPluginColumns("not json"));
}

}  // namespace
}  // namespace qrv::config
