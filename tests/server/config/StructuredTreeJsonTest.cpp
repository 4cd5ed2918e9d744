#include "config/StructuredTreeJson.h"

#include <gtest/gtest.h>

#include "FakeHooks.h"
#include "TreeBuilder.h"
#include "config/TreeAccess.h"

namespace qrv::config {
namespace {

using namespace testing;

// Keys of the object members of an object.
std::vector<std::string> ChildKeys(const cJSON* object) {
    std::vector<std::string> keys;
    for (const cJSON* m = object->child; m; m = m->next)
        if (cJSON_IsObject(m)) keys.emplace_back(m->string);
    return keys;
}

const cJSON* NthChild(const cJSON* object, size_t n) {
    for (const cJSON* m = object->child; m; m = m->next)
        if (cJSON_IsObject(m) && n-- == 0) return m;
    return nullptr;
}

TEST(StructuredTreeJson, ServerRootOnlyHasNoNodeMember) {
    ObjectTree tree;
    AddElement(tree, nullptr, Server());
    JsonPtr json = TreeToJson(tree);
    ASSERT_TRUE(json);
    EXPECT_TRUE(ChildKeys(json.get()).empty());
    EXPECT_STREQ(cJSON_GetObjectItem(json.get(), "Category")->valuestring, "Main");
    ObjectTree empty;
    EXPECT_FALSE(TreeToJson(empty));
}

TEST(StructuredTreeJson, KeysFollowTheFirstChildOfEachElement) {
    ObjectTree tree;
    AddElement(tree, nullptr,
               Server({Node("N", {Device("D", {SubDevice("S"), Group("G1", {Tag("T1")}),
                                               Group("G2", {Group("GG"), Tag("T2")})}),
                                  Device("E", {Tag("T3"), SubDevice("S2", {Group("SG")})})})}));
    JsonPtr json = TreeToJson(tree);
    const cJSON* node = NthChild(json.get(), 0);
    EXPECT_EQ(ChildKeys(json.get()), std::vector<std::string>{"node"});
    EXPECT_EQ(ChildKeys(node), (std::vector<std::string>{"device", "device"}));
    const cJSON* d = NthChild(node, 0);
    EXPECT_EQ(ChildKeys(d), (std::vector<std::string>{"subdevice", "subdevice", "subdevice"}));
    EXPECT_EQ(ChildKeys(NthChild(d, 1)), std::vector<std::string>{"tag"});
    EXPECT_EQ(ChildKeys(NthChild(d, 2)), (std::vector<std::string>{"group", "group"}));
    const cJSON* e = NthChild(node, 1);
    EXPECT_EQ(ChildKeys(e), (std::vector<std::string>{"tag", "tag"}));
    EXPECT_EQ(ChildKeys(NthChild(e, 1)), std::vector<std::string>{"group"});
}

TEST(StructuredTreeJson, ProjectVariantKeysChildrenOfGroupsByOwnKind) {
    ObjectTree tree;
    TreeNode* node = AddElement(tree, nullptr, Node("N", {Device("D", {Group("G", {Tag("T")}), Tag("T2")})}));
    JsonPtr root = MakeJsonObject();
    AppendProjectNodeJson(node, root.get());
    EXPECT_EQ(ChildKeys(root.get()), std::vector<std::string>{"node"});
    const cJSON* d = NthChild(NthChild(root.get(), 0), 0);
    EXPECT_EQ(ChildKeys(d), (std::vector<std::string>{"group", "tag"}));
}

TEST(StructuredTreeJson, DeviceSnapshotWritesThatDeviceAlone) {
    ObjectTree tree;
    TreeNode* node = AddElement(tree, nullptr, Node("N", {Device("D1", {Tag("T")}), Device("D2")}));
    JsonPtr root = MakeJsonObject();
    DeviceToStructuredJson(node->Child(0), root.get());
    EXPECT_EQ(ChildKeys(root.get()), std::vector<std::string>{"device"});
    EXPECT_EQ(ChildKeys(NthChild(root.get(), 0)), std::vector<std::string>{"tag"});
}

TEST(StructuredTreeJson, RestoreAndWriteAgainGivesTheSameJson) {
    ObjectTree tree;
    RecordingWindow window;
    AddElement(tree, nullptr,
               Server({Node("N", {Device("D", {SubDevice("S", {Tag("A", "ReadOnly")}), Tag("B")})},
                            "TCPIP")}));
    JsonPtr first = TreeToJson(tree);
    ObjectTree other;
    AddElement(other, nullptr, Server({Node("Stale")}));
    RestoreTreeFromJson(other, first.get(), window);
    EXPECT_EQ(Dump(other), Dump(tree));
    EXPECT_EQ(other.GetFirst()->Child(0)->Data().IconIndex, 9);
    JsonPtr second = TreeToJson(other);
    EXPECT_EQ(*PrintJson(first.get()), *PrintJson(second.get()));
    EXPECT_EQ(window.calls, std::vector<std::string>{"ForgetSelection"});
}

}  // namespace
}  // namespace qrv::config
