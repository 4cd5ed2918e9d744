#include "config/SubtreePaste.h"

#include <gtest/gtest.h>

#include "FakeHooks.h"
#include "TreeBuilder.h"
#include "config/CopyBuffer.h"
#include "config/SubtreeJson.h"
#include "config/TreeAccess.h"

namespace qrv::config {
namespace {

using namespace testing;

std::vector<JsonPtr> Copies(std::initializer_list<std::string> texts) {
    std::vector<JsonPtr> list;
    for (const std::string& t : texts) list.push_back(ParseJson(t));
    return list;
}

std::string TagJson(const std::string& name) {
    return R"({"Category":"Teg","NameInTree":")" + name + R"("})";
}

class Paste : public ::testing::Test {
protected:
    ObjectTree tree;
    PastePosition paste;
    FakeTranslator translator;
    RecordingWindow window;
};

TEST_F(Paste, CopiesOfOneNameGetConsecutiveNumbersAcrossRepeatedPastes) {
    TreeNode* group = AddElement(tree, nullptr, Group("G", {Tag("Tag1")}));
    CopyBuffer buffer;
    buffer.SetList(Copies({TagJson("Tag1"), TagJson("Tag1")}));
    PasteNodes(tree, group, buffer.List(), paste, translator, window);
    EXPECT_EQ(ChildNames(tree, group), (std::vector<std::string>{"Tag1", "Tag2", "Tag3"}));
    EXPECT_EQ(paste.FirstPastedNode, group->Child(1));
    // The buffer now carries the names of that paste and renames again.
    PasteNodes(tree, group, buffer.List(), paste, translator, window);
    EXPECT_EQ(ChildNames(tree, group),
              (std::vector<std::string>{"Tag1", "Tag2", "Tag3", "Tag4", "Tag5"}));
}

TEST_F(Paste, AnchorsKeepListOrder) {
    struct Case {
        int anchor;  // 0 before T2, 1 after T1, 2 none
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {0, {"T1", "A", "B", "C", "T2"}},
        {1, {"T1", "A", "B", "C", "T2"}},
        {2, {"T1", "T2", "A", "B", "C"}},
    };
    for (const Case& c : cases) {
        ObjectTree local;
        TreeNode* group = AddElement(local, nullptr, Group("G", {Tag("T1"), Tag("T2")}));
        PastePosition position;
        if (c.anchor == 0) position.PasteBeforeNode = group->Child(1);
        if (c.anchor == 1) position.PasteAfterNode = group->Child(0);
        PasteNodes(local, group, Copies({TagJson("A"), TagJson("B"), TagJson("C")}), position,
                   translator, window);
        EXPECT_EQ(ChildNames(local, group), c.names) << c.anchor;
        EXPECT_EQ(position.PasteBeforeNode, nullptr);
        EXPECT_EQ(position.PasteAfterNode, nullptr);
    }
}

TEST_F(Paste, AbsoluteIndexIsRewrittenOnTopLevelObjectsOnly) {
    TreeNode* group = AddElement(tree, nullptr, Group("G", {Tag("T1")}));
    PasteNodes(tree, group,
               Copies({R"({"Category":"Group","NameInTree":"P","AbsoluteIndex":"7",
                           "node":{"Category":"Teg","NameInTree":"C","AbsoluteIndex":"7"}})"}),
               paste, translator, window);
    TreeNode* pasted = group->Child(1);
    EXPECT_EQ(pasted->Properties().Value("AbsoluteIndex"), "2");
    EXPECT_EQ(pasted->Child(0)->Properties().Value("AbsoluteIndex"), "7");
}

TEST_F(Paste, StopsAtAnObjectWithoutName) {
    TreeNode* group = AddElement(tree, nullptr, Group("G"));
    PasteNodes(tree, group, Copies({TagJson("A"), TagJson(""), TagJson("C")}), paste, translator,
               window);
    EXPECT_EQ(ChildNames(tree, group), std::vector<std::string>{"A"});
    EXPECT_TRUE(window.serverMessages.empty());
}

TEST_F(Paste, StopsWithAMessageAtThe10000thSibling) {
    TreeNode* group = tree.AddChild(nullptr);
    for (int i = 0; i < 9999; ++i) tree.AddChild(group)->Properties().AddLine("NameInTree=T" + std::to_string(i));
    PasteNodes(tree, group, Copies({TagJson("A"), TagJson("B")}), paste, translator, window);
    EXPECT_EQ(group->ChildCount(), 10000u);
    EXPECT_EQ(window.serverMessages,
              std::vector<std::string>{"[Допустимо не более 10000 обьектов на этом уровне ]"});

    // In front of the tags, positions stay low: everything is pasted.
    window.serverMessages.clear();
    PastePosition before;
    before.PasteBeforeNode = group->Child(0);
    PasteNodes(tree, group, Copies({TagJson("G1"), TagJson("G2")}), before, translator, window);
    EXPECT_EQ(group->ChildCount(), 10002u);
    EXPECT_TRUE(window.serverMessages.empty());
}

TEST(CopyBuffer, NewCopyFreesTheOldOne) {
    CopyBuffer buffer;
    EXPECT_TRUE(buffer.Empty());
    buffer.SetList(Copies({TagJson("A")}));
    EXPECT_TRUE(buffer.HasList());
    buffer.SetSingle(ParseJson(TagJson("B")));
    EXPECT_FALSE(buffer.HasList());
    ASSERT_NE(buffer.Single(), nullptr);
}

}  // namespace
}  // namespace qrv::config
