// The undo ring of the protocol tree.
#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "model/NodeNames.h"
#include "package/ProtocolUndo.h"
#include "package/TreeSnapshot.h"

namespace qrv::drivercraft::testing {
namespace {

// Runs one ring of packed tree snapshots through saves, undos, redos, focus updates and
// re-initialisation, and checks which tree state each step hands back. Edit changes the protocol
// and saves at once, so a number in Version marks each snapshot; VersionOf unpacks a snapshot into
// a scratch tree to read that number. The newest snapshot is the current state and not a step
// back, so n held snapshots allow n - 1 undos. A save after an undo cuts off everything that could
// be redone.
class ProtocolUndo : public PackageTest {
protected:
    // 256 slots hold the current state and 255 earlier ones, which is where the 255 in the tests
    // comes from.
    ProtocolUndo() { ring.InitProtocolUndo(256); }

    // An edit: the protocol's Version counts the edits; `noise` letters of
    // its long help, which deflating hardly shrinks, make a larger snapshot.
    void Edit(int number, size_t noise = 0) {
        Protocol()->Properties().SetValue("Version", std::to_string(number));
        std::string letters;
        // The seed is the same on each call, so equal `noise` gives equal letters and repeatable
        // snapshot sizes. The multiplication wraps in 32 bits by design.
        for (uint32_t x = 12345; letters.size() < noise;) {
            x = x * 1103515245u + 12345u;
            letters += char('a' + (x >> 16) % 26);
        }
        // With no noise this writes an empty help, so a small edit after a large one packs small
        // again.
        Protocol()->Properties().SetValue("LongHelp", letters);
        ring.SaveProtocolUndo(document.Tree);
    }
    static std::string VersionOf(const SAVE_STATE_DC* snapshot) {
        ProtocolTree rebuilt;
        // The snapshot is built onto a tree that holds just the main node, hence the reset first;
        // -1 as focus index matches no node.
        ResetTreeToMain(rebuilt);
        BuildTreeFromSnapshot(rebuilt, -1, snapshot->PackedTree);
        const TreeNode* protocol = rebuilt.Tree.GetFirst()->FirstChild();
        return protocol ? protocol->Properties().Value("Version") : std::string();
    }

    ProtocolUndoRing ring;
};

TEST_F(ProtocolUndo, StepsBackAndForthThroughTheEdits) {
    // The baseline: without this save the first edit would have no earlier state to return to.
    ring.SaveProtocolUndo(document.Tree);
    EXPECT_FALSE(ring.CanUndoProtocol());
    EXPECT_FALSE(ring.CanRedoProtocol());
    Edit(1);
    Edit(2);
    const SAVE_STATE_DC* first = ring.StepUndoProtocol();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(VersionOf(first), "1");
    EXPECT_EQ(VersionOf(ring.StepUndoProtocol()), "1.0");
    // A refused undo leaves the position on the oldest snapshot, so the redo below gives "1" and
    // not the baseline again.
    EXPECT_EQ(ring.StepUndoProtocol(), nullptr);
    EXPECT_TRUE(ring.CanRedoProtocol());
    EXPECT_EQ(VersionOf(ring.StepRedoProtocol()), "1");
    // Saved while the ring stands on 1, so edit 2 is dropped and 3 follows 1 directly.
    Edit(3);
    EXPECT_FALSE(ring.CanRedoProtocol());
    EXPECT_EQ(ring.StepRedoProtocol(), nullptr);
    EXPECT_EQ(VersionOf(ring.StepUndoProtocol()), "1");
    EXPECT_EQ(VersionOf(ring.StepUndoProtocol()), "1.0");
}

TEST_F(ProtocolUndo, AfterThreeHundredSnapshotsExactly255UndosSucceed) {
    for (int i = 0; i < 300; ++i) Edit(i);
    for (int step = 1; step <= 255; ++step) {
        const SAVE_STATE_DC* snapshot = ring.StepUndoProtocol();
        ASSERT_NE(snapshot, nullptr) << step;
        // Edits 44 to 299 are still held: step 1 gives 298 and step 255 gives 299 - 255 = 44.
        EXPECT_EQ(VersionOf(snapshot), std::to_string(299 - step));
    }
    EXPECT_FALSE(ring.CanUndoProtocol());
    EXPECT_EQ(ring.StepUndoProtocol(), nullptr);
    for (int step = 1; step <= 255; ++step) ASSERT_NE(ring.StepRedoProtocol(), nullptr) << step;
    EXPECT_EQ(ring.StepRedoProtocol(), nullptr);
}

TEST_F(ProtocolUndo, AnEditAfterUndoOnAFullRingNeverGivesBackTheAbandonedSnapshots) {
    for (int i = 0; i < 257; ++i) Edit(i);  // the ring has wrapped once
    // Edits 1 to 256 are held, so three steps back stop at 253 and leave 254, 255 and 256 to be
    // abandoned.
    for (int step = 0; step < 3; ++step) ASSERT_NE(ring.StepUndoProtocol(), nullptr);
    Edit(1000);
    int undos = 0;
    while (const SAVE_STATE_DC* snapshot = ring.StepUndoProtocol()) {
        ++undos;
        const int version = std::stoi(VersionOf(snapshot));
        EXPECT_LT(version, 254) << "an abandoned snapshot came back";
    }
    EXPECT_EQ(undos, 253);  // 253 down to 1; 0 was overwritten by the wrap
    // Goes back to the newest snapshot, so that the edits below add to the history and cut nothing
    // off.
    while (ring.StepRedoProtocol()) {
    }
    // 1 to 253 and 1000 make 254 snapshots; three more make 257, one over the slots, so the oldest
    // goes and 255 undos remain.
    for (int i = 0; i < 3; ++i) Edit(2000 + i);
    undos = 0;
    while (ring.StepUndoProtocol()) ++undos;
    EXPECT_EQ(undos, 255);
}

TEST_F(ProtocolUndo, TheFocusIsRememberedAndTheTreeRebuiltFromASnapshot) {
    TreeNode* device = Device();
    document.Tree.Tree.SetFocusedNode(device);
    ring.SaveProtocolUndo(document.Tree);
    Add(Statics(), {"Category=Tag", "NameInTree=Tag1"});
    document.Tree.Tree.SetFocusedNode(Statics()->FirstChild());
    ring.SaveProtocolUndo(document.Tree);
    document.Tree.Tree.SetFocusedNode(Statics());
    // Rewrites the focus of the newest snapshot without adding one: the tag's index 5 becomes the
    // static group's 4.
    ring.UpdateProtocolUndoFocus(document.Tree);
    ProtocolTree other;
    // A tree other than the one saved must leave the stored focus alone; the 4 expected below
    // would show a change.
    ring.UpdateProtocolUndoFocus(other);

    const SAVE_STATE_DC* before = ring.StepUndoProtocol();
    ASSERT_NE(before, nullptr);
    // Indices count in pre-order from 0: Server, NewProtocol, NewDevice.
    EXPECT_EQ(before->FocusIndex, 2);
    EXPECT_EQ(before->Tree, &document.Tree);
    ResetTreeToMain(document.Tree);
    BuildTreeFromSnapshot(document.Tree, before->FocusIndex, before->PackedTree);
    EXPECT_EQ(TreeNames(document.Tree),
              (std::vector<std::string>{"Server", "NewProtocol", "NewDevice", "DynamicGroup", "StaticGroup"}));
    EXPECT_EQ(NodeNameInTree(document.Tree.CurrentNode), "NewDevice");

    const SAVE_STATE_DC* after = ring.StepRedoProtocol();
    EXPECT_EQ(after->FocusIndex, 4);  // moved to the static group after the snapshot
    ResetTreeToMain(document.Tree);
    BuildTreeFromSnapshot(document.Tree, after->FocusIndex, after->PackedTree);
    EXPECT_EQ(TreeNames(document.Tree).back(), "Tag1");
    EXPECT_EQ(RecordNames(document.Tree), TreeNames(document.Tree));
}

// Past the ring's memory bound the oldest snapshots go first; the newest
// stays even when it alone is larger.
TEST_F(ProtocolUndo, TheMemoryBoundGivesUpTheOldestSnapshots) {
    Edit(10);
    const size_t one = ring.MemoryBytes();  // every snapshot below is of this size, give or take a few bytes
    ASSERT_GT(one, sizeof(SAVE_STATE_DC));
    // Empties the ring, so that `large` measures one snapshot alone.
    ring.InitProtocolUndo(256);
    constexpr size_t kNoise = 4000;
    Edit(20, kNoise);
    const size_t large = ring.MemoryBytes();
    ASSERT_GT(large, one * 4);
    struct Case {
        size_t bound;
        int undos;  // possible after ten more edits
        size_t lastNoise = 0;  // a last snapshot larger than the ones before it
    };
    // The half snapshot in each bound absorbs the few bytes by which sizes differ. Eleven edits
    // are saved: a bound of 4.5 keeps four of them and so 3 undos, 11.5 keeps all and 10 undos,
    // and 0.5 keeps just the newest and none.
    for (const Case& c : {Case{one * 4 + one / 2, 3}, Case{one * 10 + one / 2, 9}, Case{one * 11 + one / 2, 10},
                          Case{kUndoMemoryBound, 10}, Case{one / 2, 0},
                          // The large one gives up as many small ones as the bound needs, not one.
                          Case{large + one * 2 + one / 2, 2, kNoise}}) {
        ring.InitProtocolUndo(256, c.bound);
        Edit(10);
        for (int i = 11; i <= 20; ++i) Edit(i, i == 20 ? c.lastNoise : 0);
        // When the bound is below one snapshot the newest is still held, so the limit checked is
        // then the size of one, with the same margin.
        EXPECT_LE(ring.MemoryBytes(), std::max(c.bound, one + one / 2)) << c.bound;
        int undos = 0;
        for (const SAVE_STATE_DC* step; (step = ring.StepUndoProtocol()) != nullptr; ++undos)
            EXPECT_EQ(VersionOf(step), std::to_string(19 - undos)) << c.bound;
        EXPECT_EQ(undos, c.undos) << c.bound;
    }
}

TEST_F(ProtocolUndo, ReinitialisingDropsTheHistory) {
    Edit(1);
    Edit(2);
    ring.InitProtocolUndo(256);
    EXPECT_FALSE(ring.CanUndoProtocol());
    EXPECT_FALSE(ring.CanRedoProtocol());
    EXPECT_EQ(ring.StepUndoProtocol(), nullptr);
    ring.FreeProtocolUndo();
    // A save straight after the free, with no new initialisation, must still leave nothing to
    // undo.
    ring.SaveProtocolUndo(document.Tree);
    EXPECT_FALSE(ring.CanUndoProtocol());
}

}  // namespace
}  // namespace qrv::drivercraft::testing
