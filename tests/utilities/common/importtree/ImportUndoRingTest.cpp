// The undo ring of the import trees.
#include <gtest/gtest.h>

#include <algorithm>

#include "ImportTreeSnapshot.h"
#include "ImportUndoRing.h"

namespace {

using namespace qrv::util;

// Drives a ring of 256 slots by changing a live tree and then saving a snapshot of both trees, so
// a step holds the state after its edit. The oldest step is therefore a floor that undo can reach
// but not pass. Stepping back or forward returns a stored step or null, and LastName rebuilds that
// step in a scratch tree to tell which edit it belongs to. Edit numbers its tags, so a name such
// as t45 identifies the step.
class UndoRing : public ::testing::Test {
protected:
    UndoRing() {
        ring_.InitImportUndoRing(256);
        root1_ = tree1_.AddChild(nullptr, records_.Add({"Category=Main", "NameInTree=Root"}, 1));
        root2_ = tree2_.AddChild(nullptr, records_.Add({"Category=Device", "NameInTree=Device"}, 2));
    }
    // One edit: a tag named after the step under the export root.
    void Edit(int step) {
        tree2_.AddChild(root2_, records_.Add({"Category=Tag", "NameInTree=t" + std::to_string(step)}, 3));
        ring_.SaveImportUndoSnapshot(tree1_, tree2_);
    }
    // The name of the export root's last child in the step.
    static std::string LastName(const SAVE_STATE_ST3* step) {
        // The step must not be null, as it is read without a check. The root has to exist first
        // because the snapshot is restored beneath it; a root left without children gives an empty
        // string.
        TImportTree shown;
        TImportRecordList records;
        TImportNode* root = shown.AddChild(nullptr, records.Add({"Category=Device"}, 2));
        RestoreImportSnapshot(shown, step->snapshot2, root, records);
        return root->ChildCount() ? NodeValue(root->Child(root->ChildCount() - 1), "NameInTree") : "";
    }
    int Undos() {
        // Steps back until the ring returns null, which leaves the ring standing on its oldest
        // step.
        int n = 0;
        while (ring_.StepImportUndo()) ++n;
        return n;
    }
    TImportUndoRing ring_;
    TImportRecordList records_;
    TImportTree tree1_, tree2_;
    TImportNode *root1_, *root2_;
};

TEST_F(UndoRing, StartsEmpty) {
    EXPECT_FALSE(ring_.CanUndoImport());
    EXPECT_FALSE(ring_.CanRedoImport());
    EXPECT_EQ(ring_.StepImportUndo(), nullptr);
    EXPECT_EQ(ring_.StepImportRedo(), nullptr);
    // A slot that was never filled reads as null, while SlotCount gives the capacity and not the
    // number of saved steps.
    EXPECT_EQ(ring_.GetUndoSlot(0), nullptr);
    EXPECT_EQ(ring_.SlotCount(), 256);
}

TEST_F(UndoRing, TwoHundredFiftySixStepsGive255UndosAndThe257thOverwritesTheFirst) {
    for (int i = 1; i <= 256; ++i) Edit(i);
    EXPECT_EQ(Undos(), 255);
    EXPECT_EQ(LastName(ring_.GetUndoSlot(0)), "t1");
    // Returns to slot 255 first, because an edit made at t1 would give up the later steps. Edit
    // 257 then wraps into slot 0, and t2 in slot 1 becomes the oldest step.
    while (ring_.StepImportRedo()) {
    }
    EXPECT_EQ(LastName(ring_.GetUndoSlot(255)), "t256");
    Edit(257);
    EXPECT_EQ(LastName(ring_.GetUndoSlot(0)), "t257");
    EXPECT_EQ(Undos(), 255);
    EXPECT_EQ(LastName(ring_.GetUndoSlot(1)), "t2");
}

TEST_F(UndoRing, AnEditAfterUndoDropsRedo) {
    for (int i = 1; i <= 3; ++i) Edit(i);
    EXPECT_EQ(LastName(ring_.StepImportUndo()), "t2");
    EXPECT_TRUE(ring_.CanRedoImport());
    // The new step follows t2, where undo left the ring, so t3 is given up: undo from t4 gives t2,
    // and redo from t2 gives t4.
    Edit(4);
    EXPECT_FALSE(ring_.CanRedoImport());
    EXPECT_EQ(LastName(ring_.StepImportUndo()), "t2");
    EXPECT_EQ(LastName(ring_.StepImportUndo()), "t1");
    EXPECT_EQ(ring_.StepImportUndo(), nullptr);
    EXPECT_EQ(LastName(ring_.StepImportRedo()), "t2");
    EXPECT_EQ(LastName(ring_.StepImportRedo()), "t4");
}

TEST_F(UndoRing, GivenUpStepsOfAFullRingStayOutOfReach) {
    // After 300 edits the ring holds t45 to t300. Ten undos lead to t290 and edit 301 is saved
    // after it, so undo then passes t290 down to t45, which is 290 - 45 + 1 = 246 steps.
    for (int i = 1; i <= 300; ++i) Edit(i);
    for (int i = 0; i < 10; ++i) ring_.StepImportUndo();
    Edit(301);
    std::vector<std::string> reached;
    while (const SAVE_STATE_ST3* s = ring_.StepImportUndo()) reached.push_back(LastName(s));
    ASSERT_EQ(reached.size(), 246u);
    EXPECT_EQ(reached.front(), "t290");
    EXPECT_EQ(reached.back(), "t45");
    for (int i = 291; i <= 300; ++i)
        EXPECT_EQ(std::count(reached.begin(), reached.end(), "t" + std::to_string(i)), 0) << i;
}

TEST_F(UndoRing, FocusAndExpansionComeBackWithTheStep) {
    TImportNode* group = tree2_.AddChild(root2_, records_.Add({"Category=Group", "NameInTree=g"}, 4));
    tree2_.AddChild(group, records_.Add({"Category=Tag", "NameInTree=x"}, 3));
    tree2_.SetExpanded(root2_, true);
    tree2_.SetFocused(group);
    ring_.SaveImportUndoSnapshot(tree1_, tree2_);
    tree2_.SetExpanded(group, true);
    tree2_.SetFocused(group->Child(0));
    // Carries the focus and expansion changed since the save into the ring before Edit saves the
    // next step.
    ring_.UpdateImportUndoFocus(tree1_, tree2_);
    Edit(2);

    const SAVE_STATE_ST3* step = ring_.StepImportUndo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->tree2, &tree2_);
    // Nodes count from the root with parents before children: 0 is the device, 1 the group, 2 the
    // tag x. The flags follow the same order; t2 has none because it was added later.
    EXPECT_EQ(step->focusIndex2, 2);
    EXPECT_EQ(step->expanded2, (std::vector<uint8_t>{1, 1, 0}));
    EXPECT_EQ(step->focusIndex1, 0);

    TImportTree shown;
    TImportRecordList records;
    TImportNode* root = shown.AddChild(nullptr, records.Add({"Category=Device"}, 2));
    RestoreImportSnapshot(shown, step->snapshot2, root, records);
    SetExpandedStates(shown, step->expanded2);
    TImportNode* focused = GetNodeByAbsoluteIndex(shown, step->focusIndex2);
    EXPECT_EQ(NodeValue(focused, "NameInTree"), "x");
    EXPECT_TRUE(root->Expanded());
    EXPECT_TRUE(root->Child(0)->Expanded());
    EXPECT_EQ(root->ChildCount(), 1);
}

TEST_F(UndoRing, InitEmptiesTheRing) {
    Edit(1);
    Edit(2);
    ring_.InitImportUndoRing(256);
    EXPECT_FALSE(ring_.CanUndoImport());
    EXPECT_EQ(ring_.GetUndoSlot(1), nullptr);
}

}  // namespace
