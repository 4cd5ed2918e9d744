/*
 * Checks the passage of a tree element and its subtree to cJSON and back. NodeToJson and
 * AppendNodeJson go from the tree to JSON, JsonToNode goes from JSON into the tree under a given
 * parent. Each test builds a small tree with AddElement, runs a conversion and compares keys,
 * names or property lines. In the paste direction a PastePosition carries state both ways: the
 * anchor nodes go in, FirstPastedNode comes out. The naming tests hold the pasted names to one
 * rule: a name changes only when a sibling already has it.
 */
#include "config/SubtreeJson.h"

#include <gtest/gtest.h>

#include <set>

#include "TreeBuilder.h"
#include "config/TreeAccess.h"
#include "config/TreeEditing.h"

namespace qrv::config {
namespace {

using namespace testing;

// Walks the child/next chain instead of looking keys up, so that repeated keys, empty keys and
// their order stay visible to the test. The object is dereferenced at once and must not be null.
std::vector<std::string> MemberKeys(const cJSON* object) {
    std::vector<std::string> keys;
    for (const cJSON* m = object->child; m; m = m->next) keys.emplace_back(m->string);
    return keys;
}

TEST(SubtreeJson, ElementPairsUseTheFirstValueOfAName) {
    ObjectTree tree;
    TreeNode* node = AddElement(tree, nullptr, {{"A=1", "a=2", "orphan"}, {}});
    JsonPtr json = NodeToJson(node);
    // Each line keeps its own key as spelled, but its value is looked up by name without regard to
    // case. So "a=2" comes out as a with the value 1, taken from "A=1", and a line without "="
    // gives an empty key with an empty value.
    EXPECT_EQ(MemberKeys(json.get()), (std::vector<std::string>{"A", "a", ""}));
    EXPECT_STREQ(json->child->valuestring, "1");
    EXPECT_STREQ(json->child->next->valuestring, "1");
    EXPECT_STREQ(json->child->next->next->valuestring, "");
}

TEST(SubtreeJson, CopyFormDropsNodeIdFromTreeAndCopy) {
    ObjectTree tree;
    TreeNode* group = AddElement(tree, nullptr, Group("G", {Tag("T1")}));
    group->Properties().AddLine("NodeId=ns=1;i=5");
    TreeNode* tag = group->Child(0);
    tag->Properties().AddLine("NodeId=ns=1;i=6");
    // A second line of the same name in other letter case. One line per element is dropped, the
    // first that matches, so this one stays in the tree and shows up as the last key of the copy.
    tag->Properties().AddLine("nodeid=");
    JsonPtr json = NodeToJson(group);
    // The conversion edits the source tree too: the NodeId line is gone from the group itself, not
    // just from its JSON.
    EXPECT_EQ(group->Properties().IndexOfName("NodeId"), -1);
    EXPECT_EQ(tag->Properties().Value("NodeId"), "");
    EXPECT_EQ(tag->Properties().Lines().back(), "nodeid=");
    EXPECT_EQ(MemberKeys(json.get()), (std::vector<std::string>{"Category", "NameInTree", "node"}));
    EXPECT_EQ(MemberKeys(cJSON_GetObjectItem(json.get(), "node")),
              (std::vector<std::string>{"Category", "NameInTree", "Access", "nodeid"}));
}

// Unlike NodeToJson, this form keeps NodeId both in the tree and in the output. The element is
// added to the given object as a member named "node".
TEST(SubtreeJson, AppendNodeJsonChangesNothing) {
    ObjectTree tree;
    TreeNode* tag = AddElement(tree, nullptr, Tag("T1"));
    tag->Properties().AddLine("NodeId=ns=1;i=6");
    JsonPtr root = MakeJsonObject();
    AppendNodeJson(tag, root.get());
    EXPECT_EQ(tag->Properties().Value("NodeId"), "ns=1;i=6");
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetObjectItem(root.get(), "node"), "NodeId")->valuestring,
                 "ns=1;i=6");
}

TEST(SubtreeJson, NamesMadeUniqueAmongSiblings) {
    struct Case {
        std::vector<std::string> siblings;
        std::string name, result;
    };
    // A clash starts counting at the name's own number, or at 1 if it has none. Tag5 finds 5 and 6
    // taken and becomes Tag7. Tag05 counts from 5 without the leading zero, and Tag5 is free
    // because names are compared as text. Node1 and node1 differ in case, so they do not clash.
    const Case cases[] = {
        {{"Tag5", "Tag6"}, "Tag5", "Tag7"},
        {{"Tag"}, "Tag", "Tag1"},
        {{"Tag05"}, "Tag05", "Tag5"},
        {{"Other"}, "Tag5", "Tag5"},
        {{"Node1"}, "node1", "node1"},
    };
    for (const Case& c : cases) {
        ObjectTree tree;
        std::vector<Element> tags;
        for (const std::string& s : c.siblings) tags.push_back(Tag(s));
        TreeNode* group = AddElement(tree, nullptr, Group("G", tags));
        // The name is spliced into the JSON text as it is, so a case may only use names that need
        // no JSON escaping.
        JsonPtr json = ParseJson(R"({"Category":"Teg","NameInTree":")" + c.name + R"("})");
        PastePosition paste;
        JsonToNode(tree, group, json.get(), paste);
        EXPECT_EQ(GetNodeName(group->LastChild()), c.result) << c.name;
        EXPECT_EQ(paste.FirstPastedNode, group->LastChild());
    }
}

// The names given within one element's subtree are told apart from those
// given before them, at every level.
TEST(SubtreeJson, NamesMadeUniqueAmongChildrenOfOneElement) {
    ObjectTree tree;
    TreeNode* group = AddElement(tree, nullptr, Group("G", {Tag("D")}));
    // The repeated "node" keys are separate children, since cJSON keeps duplicate members in
    // order.
    JsonPtr json = ParseJson(R"({"NameInTree":"D","node":{"NameInTree":"T"},"node":{"NameInTree":"T"},)"
                             R"("node":{"NameInTree":"T1"},"node":{"NameInTree":"T","node":{"NameInTree":"X"},)"
                             R"("node":{"NameInTree":"X"}}})");
    PastePosition paste;
    JsonToNode(tree, group, json.get(), paste);
    const TreeNode* device = group->LastChild();
    EXPECT_EQ(GetNodeName(device), "D1");
    std::vector<std::string> names;
    for (size_t i = 0; i < device->ChildCount(); ++i) names.push_back(GetNodeName(device->Child(i)));
    // Traced in order: T is free; the second T becomes T1; the incoming T1 finds itself taken and
    // becomes T2; the last T passes T1 and T2 and becomes T3.
    EXPECT_EQ(names, (std::vector<std::string>{"T", "T1", "T2", "T3"}));
    const TreeNode* last = device->Child(3);
    ASSERT_EQ(last->ChildCount(), 2u);
    // X is compared with its own siblings only, so the counting starts afresh below T3.
    EXPECT_EQ(GetNodeName(last->Child(0)), "X");
    EXPECT_EQ(GetNodeName(last->Child(1)), "X1");
}

// Many children of one element with clashing names and numbers get, in
// order, the names the rule gives one child at a time.
TEST(SubtreeJson, ManyClashingNamesGetTheNamesOfTheRuleOneByOne) {
    // Mixes bare stems, numbered names, a leading zero and two stems, so that names given earlier
    // collide with names still to come.
    const char* const pool[] = {"T", "T", "T1", "T3", "T05", "T7", "T", "U", "U2", "T3"};
    std::vector<std::string> wanted;
    std::set<std::string> taken;
    std::string children;
    for (int i = 0; i < 3000; ++i) {
        // Because 7 and 10 share no factor, each run of ten children takes each pool entry once,
        // and i / 10 shifts the starting entry from one run to the next.
        const std::string name = pool[(i * 7 + i / 10) % 10];
        children += R"(,"node":{"NameInTree":")" + name + R"("})";
        std::string candidate = name;
        const std::string stem = StripTrailingNumber(name);
        // The plain form of the rule, used as the reference: try the name itself, then the stem
        // with rising numbers until one is free. The first T05 stays as it is, the next one tries
        // T5.
        for (int n = TrailingNumber(name); taken.count(candidate); ++n) candidate = stem + std::to_string(n);
        taken.insert(candidate);
        wanted.push_back(candidate);
    }
    ObjectTree tree;
    TreeNode* node = AddElement(tree, nullptr, Node("N"));
    JsonPtr json = ParseJson(R"({"NameInTree":"G")" + children + "}");
    PastePosition paste;
    JsonToNode(tree, node, json.get(), paste);
    EXPECT_EQ(ChildNames(tree, node->Child(0)), wanted);
}

TEST(SubtreeJson, ElementWithoutNameIsSkippedWithItsSubtree) {
    ObjectTree tree;
    TreeNode* group = AddElement(tree, nullptr, Group("G"));
    // The name is missing, empty, or not a string. In the second case the child x has a valid
    // name, yet it is not added either, as its parent is skipped.
    for (const char* text : {R"({"Category":"Teg"})", R"({"NameInTree":"","node":{"NameInTree":"x"}})",
                             R"({"NameInTree":5})"}) {
        JsonPtr json = ParseJson(text);
        PastePosition paste;
        JsonToNode(tree, group, json.get(), paste);
        EXPECT_EQ(group->ChildCount(), 0u) << text;
        EXPECT_EQ(paste.FirstPastedNode, nullptr);
    }
}

TEST(SubtreeJson, ReaderTakesAnyObjectMemberAsChildAndOddValuesAsEmpty) {
    ObjectTree tree;
    TreeNode* node = AddElement(tree, nullptr, Node("N"));
    JsonPtr json = ParseJson(R"({"Category":"Device","NameInTree":"D","Count":3,"List":[1],
        "device":{"Category":"SubDevice","NameInTree":"S"},"group":{"Category":"Group","NameInTree":"G"}})");
    PastePosition paste;
    JsonToNode(tree, node, json.get(), paste);
    TreeNode* device = node->Child(0);
    // A member whose value is neither a string nor an object still becomes a line, with an empty
    // value: the number 3 gives "Count=" and the array gives "List=". Object members become
    // children whatever their key is, so they leave no line.
    EXPECT_EQ(device->Properties().Lines(),
              (std::vector<std::string>{"Category=Device", "NameInTree=D", "Count=", "List="}));
    EXPECT_EQ(ChildNames(tree, device), (std::vector<std::string>{"S", "G"}));
}

TEST(SubtreeJson, PasteBeforeAnchorPlacesTopElementOnlyAndClearsTheAnchor) {
    ObjectTree tree;
    TreeNode* group = AddElement(tree, nullptr, Group("G", {Tag("T1"), Tag("T2")}));
    JsonPtr json = ParseJson(R"({"Category":"Group","NameInTree":"New","node":{"Category":"Teg","NameInTree":"Inner"}})");
    PastePosition paste;
    // The anchor concerns the pasted top element. Inner must still land under New and not beside
    // T1.
    paste.PasteBeforeNode = group->Child(0);
    JsonToNode(tree, group, json.get(), paste);
    EXPECT_EQ(ChildNames(tree, group), (std::vector<std::string>{"New", "T1", "T2"}));
    EXPECT_EQ(ChildNames(tree, group->Child(0)), std::vector<std::string>{"Inner"});
    EXPECT_EQ(paste.PasteBeforeNode, nullptr);

    JsonPtr second = ParseJson(R"({"Category":"Teg","NameInTree":"T1"})");
    // The same PastePosition is used again, which works because the first paste cleared its
    // anchor. The pasted T1 finds T1 and T2 taken, becomes T3 and goes right after the existing
    // T1.
    paste.PasteAfterNode = group->Child(1);
    JsonToNode(tree, group, second.get(), paste);
    EXPECT_EQ(ChildNames(tree, group), (std::vector<std::string>{"New", "T1", "T3", "T2"}));
    EXPECT_EQ(paste.PasteAfterNode, nullptr);
}

}  // namespace
}  // namespace qrv::config
