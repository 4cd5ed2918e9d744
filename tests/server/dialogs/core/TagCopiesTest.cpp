// Tag duplication with its undo step, and the copy-many choice filling the
// paste buffer.
#include "dialogs/core/TagCopies.h"

#include <gtest/gtest.h>

#include "config/PastePosition.h"
#include "config/TreeAccess.h"
#include "config/UndoReplay.h"
#include "config/UndoStore.h"
#include "server/dialogs/FakeDialogHost.h"
#include "server/dialogs/core/DialogsFixture.h"
#include "server/dialogs/core/ScriptedForms.h"
#include "support/TempFolder.h"

namespace qrv::dialogs::testing {
namespace {

// Undo steps go to a real store over the main tree.
class TUndoHost : public TFakeDialogHost, public config::MainWindowCalls {
public:
    explicit TUndoHost(const std::string& folder) : store(*this) {
        store.SetUndoStoreParams(16, folder + "/");
        store.OpenUndoStore();
        store.SaveUndoSnapshot(tree);
    }
    void SetModifiedBeforeChange() override {
        TFakeDialogHost::SetModifiedBeforeChange();
        store.SaveChangeUndo(tree);
    }
    void SetModifiedAfterChange() override {
        TFakeDialogHost::SetModifiedAfterChange();
        store.SaveChangeUndoAfter(tree);
    }
    void ShowServerMessage(const std::string& text) override { TFakeDialogHost::ShowServerMessage(text); }
    void ShowMessageBox(const std::string& text) override { TFakeDialogHost::ShowMessageBox(text); }
    void ProcessAppMessages() override {}
    void ShowEditControls() override {}
    void HideEditControls() override {}
    void ForgetSelection() override {}
    void ForgetShownElement() override {}
    void ResetSelectionCache() override {}

    config::UndoStore store;
};

class TagCopiesTest : public ::testing::Test {
protected:
    TagCopiesTest() { context.Forms = &forms; }
    void SetUp() override {
        main = AddNamed(host.tree, nullptr, "Main", "Main");
        bus = AddNamed(host.tree, main, "Bus", "N");
        device = AddNamed(host.tree, bus, "Device", "D");
    }
    config::TreeNode* Tag(const std::string& name) {
        return AddElement(host.tree, device, {"Category=Teg", "NameInTree=" + name, "Type=int32", "NodeId=ns=1;i=5"});
    }
    TTempFolder folder;
    TUndoHost host{folder.Path()};
    TScriptedForms forms;
    TDialogsContext context{host, nullptr};
    config::TreeNode* main = nullptr;
    config::TreeNode* bus = nullptr;
    config::TreeNode* device = nullptr;
};

TEST(TrailingNumbers, OnlyTrailingDigitsCountAndSmallOrMissingNumbersStartAtOne) {
    struct Case {
        std::string name, prefix;
        int64_t number;
    };
    const std::vector<Case> cases = {
        {"Tag12", "Tag", 12}, {"Tag", "Tag", 1},     {"Tag0", "Tag", 1},      {"Tag007", "Tag", 7},
        {"12", "", 12},       {"Pump-5", "Pump-", 5}, {"Тег3", "Тег", 3},
        {"Tag2147483647", "Tag", 2147483647},        {"Tag4294967297", "Tag", 1},
    };
    for (const Case& c : cases) {
        const TNumberedName split = SplitTrailingNumber(c.name);
        EXPECT_EQ(split.Prefix, c.prefix) << c.name;
        EXPECT_EQ(split.Number, c.number) << c.name;
    }
}

TEST_F(TagCopiesTest, CopiesTakeTheNextFreeNumbersAtTheEndOfTheLevel) {
    struct Case {
        std::vector<std::string> existing;
        size_t source;
        int count;
        std::vector<std::string> added;
    };
    const std::vector<Case> cases = {
        {{"Tag12", "Other"}, 0, 3, {"Tag13", "Tag14", "Tag15"}},
        {{"Tag"}, 0, 2, {"Tag1", "Tag2"}},
        {{"Tag0"}, 0, 2, {"Tag1", "Tag2"}},
        {{"Tag12", "Tag14"}, 0, 2, {"Tag13", "Tag15"}},
        {{"Tag007"}, 0, 1, {"Tag7"}},
        {{"12"}, 0, 2, {"13", "14"}},
        {{"Pump-5"}, 0, 1, {"Pump-6"}},
        {{"Tag2147483647"}, 0, 1, {"Tag2147483648"}},
    };
    for (const Case& c : cases) {
        host.tree.DeleteChildren(device);
        for (const std::string& name : c.existing) Tag(name);
        forms.duplicateAnswer = c.count;
        ASSERT_TRUE(DuplicateTagNode(context, device->Child(c.source))) << c.existing[0];
        std::vector<std::string> expected = c.existing;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(ChildNames(device), expected) << c.existing[0];
        for (size_t i = 0; i < device->ChildCount(); ++i) {
            EXPECT_EQ(device->Child(i)->Properties().Value("NodeId"), "") << c.existing[0];
            if (i >= c.existing.size()) {
                EXPECT_EQ(device->Child(i)->Properties().Value("Level"), "3");
                EXPECT_EQ(device->Child(i)->Properties().Value("Type"), "int32");
            }
        }
        EXPECT_EQ(host.selected, device->LastChild());
    }
}

TEST_F(TagCopiesTest, ACancelChangesNothingAndAnUnnamedTagGetsNoDialog) {
    config::TreeNode* tag = Tag("Tag1");
    forms.duplicateAnswer.reset();
    EXPECT_FALSE(DuplicateTagNode(context, tag));
    EXPECT_EQ(device->ChildCount(), 1u);
    EXPECT_EQ(tag->Properties().Value("NodeId"), "ns=1;i=5");
    EXPECT_TRUE(host.undoSteps.empty());
    config::TreeNode* unnamed = AddElement(host.tree, device, {"Category=Teg"});
    forms.duplicateShows = 0;
    EXPECT_FALSE(DuplicateTagNode(context, unnamed));
    EXPECT_EQ(forms.duplicateShows, 0);
}

TEST_F(TagCopiesTest, TheLevelStopsAtTenThousandWithOneMessage) {
    AddChildren(host.tree, device, 9997, "Teg");
    config::TreeNode* tag = Tag("Tag1");
    forms.duplicateAnswer = 5;
    EXPECT_TRUE(DuplicateTagNode(context, tag));
    EXPECT_EQ(device->ChildCount(), 10000u);
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Допустимо не более 10000 объектов на этом уровне ]"});
    EXPECT_EQ(host.undoSteps, (std::vector<std::string>{"before-change", "after-change"}));

    Tag("Tag9");  // 10001: refused before any change
    host.serverMessages.clear();
    host.undoSteps.clear();
    EXPECT_FALSE(DuplicateTagNode(context, tag));
    EXPECT_EQ(device->ChildCount(), 10001u);
    EXPECT_EQ(host.serverMessages.size(), 1u);
    EXPECT_TRUE(host.undoSteps.empty());
}

TEST_F(TagCopiesTest, TheCopiesAreOneUndoStepWhoseUndoRestoresTheLevel) {
    Tag("Tag1");
    Tag("Tag5");
    const std::vector<std::string> before = ChildNames(device);
    forms.duplicateAnswer = 3;
    ASSERT_TRUE(DuplicateTagNode(context, device->Child(0)));
    ASSERT_EQ(device->ChildCount(), 5u);
    ASSERT_TRUE(host.store.CanUndo());
    config::SAVE_STATE* state = host.store.UndoState();
    ASSERT_NE(state, nullptr);
    config::PastePosition paste;
    ReplayUndoState(*state, true, paste, host);
    config::TreeNode* restored = host.tree.GetFirst()->Child(0)->Child(0);
    EXPECT_EQ(ChildNames(restored), before);
    EXPECT_FALSE(host.store.CanUndo());
    ASSERT_TRUE(host.store.CanRedo());
    ReplayUndoState(*host.store.RedoState(), false, paste, host);
    EXPECT_EQ(ChildNames(host.tree.GetFirst()->Child(0)->Child(0)),
              (std::vector<std::string>{"Tag1", "Tag5", "Tag2", "Tag3", "Tag4"}));
}

class CopyManyTest : public TagCopiesTest {
protected:
    std::vector<TCopyManyCandidate> Candidates() {
        std::vector<TCopyManyCandidate> list;
        for (const std::string name : {"A", "B", "C", "D"}) list.push_back({name, Tag(name)});
        return list;
    }
};

TEST_F(CopyManyTest, TheAnswerFollowsRowOrderAndCopiesFillOnlyTheList) {
    const auto candidates = Candidates();
    host.pasteBuffer.SetSingle(config::JsonPtr(cJSON_CreateObject()));
    host.pasteCategory = "Teg";
    forms.copyManyAnswer = std::vector<size_t>{3, 0, 2};
    const auto answer = ShowCopyMany(context, candidates, {"ca", "cb", "cc", "cd"}, 1);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 3u);
    EXPECT_EQ((*answer)[0].Name, "A");
    EXPECT_EQ((*answer)[1].Name, "C");
    EXPECT_EQ((*answer)[2].Node, candidates[3].Node);
    EXPECT_EQ(forms.copyManyShows[0][1].Comment, "cb");
    EXPECT_EQ(host.pasteBuffer.Single(), nullptr);
    ASSERT_EQ(host.pasteBuffer.List().size(), 3u);
    EXPECT_TRUE(cJSON_IsObject(host.pasteBuffer.List()[0].get()));
    EXPECT_EQ(host.pasteCategory, "");
    for (const auto& c : candidates) EXPECT_EQ(c.Node->Properties().IndexOfName("NodeId") >= 0 &&
                                                   !c.Node->Properties().Value("NodeId").empty(),
                                               c.Name == "B")
        << c.Name;
}

TEST_F(CopyManyTest, DeleteEmptiesTheBufferAndNoChoiceLeavesItAlone) {
    const auto candidates = Candidates();
    host.pasteBuffer.SetSingle(config::JsonPtr(cJSON_CreateObject()));
    forms.copyManyAnswer = std::vector<size_t>{};
    EXPECT_FALSE(ShowCopyMany(context, candidates, {}, 1));
    EXPECT_NE(host.pasteBuffer.Single(), nullptr);
    forms.copyManyAnswer.reset();
    EXPECT_FALSE(ShowCopyMany(context, candidates, {}, 3));
    EXPECT_NE(host.pasteBuffer.Single(), nullptr);
    forms.copyManyAnswer = std::vector<size_t>{1};
    EXPECT_TRUE(ShowCopyMany(context, candidates, {}, 2));
    EXPECT_TRUE(host.pasteBuffer.Empty());
    EXPECT_EQ(CopyManyHelpTopic(2), std::string("HELP/tandil.chm::/Komanda__Udalit__neskol_ko_.htm"));
}

}  // namespace
}  // namespace qrv::dialogs::testing
