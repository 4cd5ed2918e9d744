/*
 * Drives the undo ring with strings, integers and whole wizard snapshots, and checks which
 * snapshots stay reachable after undo, redo and overwriting. A null result from an undo or redo
 * step means there is nowhere left to go.
 */
#include "import/core/WizardUndoRing.h"

#include <gtest/gtest.h>

#include <string>

#include "config/StructuredTreeJson.h"

namespace {

using namespace qrv::import;

std::string UndoText(TWizardUndoRing<std::string>& ring) {
    const std::string* s = ring.UndoWizardSnapshot();
    return s ? *s : "none";
}

TEST(WizardUndoRing, OneSnapshotAllowsNothing) {
    TWizardUndoRing<std::string> ring;
    // Count is 256 before anything is pushed, so it tells the slots and not the stored snapshots.
    EXPECT_EQ(ring.Count(), 256);
    EXPECT_EQ(ring.UndoWizardSnapshot(), nullptr);
    ring.PushWizardSnapshot("A");
    EXPECT_FALSE(ring.CanUndo());
    EXPECT_FALSE(ring.CanRedo());
    EXPECT_EQ(ring.RedoWizardSnapshot(), nullptr);
}

TEST(WizardUndoRing, AGivenUpSnapshotIsNeverReachedAgain) {
    TWizardUndoRing<std::string> ring(4);
    // Five pushes into four slots drop A and leave B, C, D, E.
    for (const char* s : {"A", "B", "C", "D", "E"}) ring.PushWizardSnapshot(s);
    EXPECT_EQ(UndoText(ring), "D");
    EXPECT_EQ(UndoText(ring), "C");
    EXPECT_TRUE(ring.CanRedo());
    // Pushing after two undos gives up D and E, so the ring holds B, C, F and redo has nothing.
    ring.PushWizardSnapshot("F");
    EXPECT_FALSE(ring.CanRedo());
    EXPECT_EQ(UndoText(ring), "C");
    EXPECT_EQ(UndoText(ring), "B");
    EXPECT_EQ(UndoText(ring), "none");
    EXPECT_EQ(*ring.RedoWizardSnapshot(), "C");
    EXPECT_EQ(*ring.RedoWizardSnapshot(), "F");
    EXPECT_EQ(ring.RedoWizardSnapshot(), nullptr);
}

// Undoes until null, leaving the ring at its oldest snapshot; oldest keeps its value if no undo
// succeeds.
int Undos(TWizardUndoRing<int>& ring, int& oldest) {
    int count = 0;
    while (const int* s = ring.UndoWizardSnapshot()) {
        oldest = *s;
        ++count;
    }
    return count;
}

// The current snapshot takes one slot, so 256 slots give 255 undos. After 300 pushes the values 44
// to 299 remain.
TEST(WizardUndoRing, AFullRingKeepsAllButOneUndo) {
    for (int pushes : {255, 256, 257, 300}) {
        TWizardUndoRing<int> ring;
        for (int i = 0; i < pushes; ++i) ring.PushWizardSnapshot(i);
        int oldest = -1;
        EXPECT_EQ(Undos(ring, oldest), std::min(pushes - 1, 255)) << pushes;
        EXPECT_EQ(oldest, std::max(0, pushes - 256)) << pushes;
    }
}

TEST(WizardUndoRing, StepThreeSnapshotsHoldTheTree) {
    qrv::config::ObjectTree tree;
    auto* root = tree.AddChild(nullptr);
    root->Properties().AddLine("NameInTree=Server");
    auto* node = tree.AddChild(root);
    node->Properties().AddLine("NameInTree=Node");
    TWizardUndoRing<SAVE_STATE_ST3> ring(2);
    ring.PushWizardSnapshot(MakeStepThreeSnapshot(tree, {TImportRow{{"t"}}}));
    // Changing the live node after the first snapshot shows that the stored tree does not follow
    // later edits.
    node->Properties().SetValue("NameInTree", "Changed");
    ring.PushWizardSnapshot(MakeStepThreeSnapshot(tree, {}));
    const SAVE_STATE_ST3* back = ring.UndoWizardSnapshot();
    ASSERT_TRUE(back && back->Tree);
    qrv::config::ObjectTree restored;
    qrv::config::BuildTreeFromJson(restored, back->Tree.get(), nullptr);
    ASSERT_EQ(restored.TotalCount(), 2);
    EXPECT_EQ(restored.GetFirst()->FirstChild()->Properties().Value("NameInTree"), "Node");
    EXPECT_EQ(back->TagRows.size(), 1u);
}

}  // namespace
