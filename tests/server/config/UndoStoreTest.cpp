/*
 * Checks that edits of a configuration tree can be undone and redone, and that the SQLite file
 * behind the undo store holds just the rows it should. The fixture builds a small tree, opens a
 * store in a temporary folder and saves a first snapshot, the base for the edits that follow.
 * Tests record edits through the store, fetch a state with UndoState or RedoState, pass it to
 * ReplayUndoState and compare text dumps of the tree. A second connection to the same file lets
 * them count, delete or drop rows without the store taking part.
 */
#include "config/UndoStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "FakeHooks.h"
#include "support/TempFolder.h"
#include "TreeBuilder.h"
#include "config/TreeAccess.h"
#include "config/TreeEditing.h"
#include "config/UndoReplay.h"
#include "config/ZipReader.h"

namespace qrv::config {
namespace {

using namespace testing;

class Database {
public:
    explicit Database(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~Database() { sqlite3_close(db_); }
    // Gives the first column of the first row. SQL that does not compile gives "error" and a
    // result without rows an empty string. SQLite turns numbers into text here, so a count of two
    // reads "2".
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return "error";
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            // The length comes from SQLite and not from a closing zero, so a zip with zero bytes
            // inside arrives whole. A null column has a null pointer and length 0.
            result.assign(data ? data : "", size_t(sqlite3_column_bytes(statement, 0)));
        }
        // A statement left open would make sqlite3_close in the destructor refuse to close the
        // connection.
        sqlite3_finalize(statement);
        return result;
    }
    void Exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

class Undo : public ::testing::Test {
protected:
    void SetUp() override {
        root = AddElement(tree, nullptr,
                          Server({Node("N", {Device("D", {Group("G", {Tag("T1"), Tag("T2"), Tag("T3")})})}),
                                  Node("M")}));
        store.SetUndoStoreParams(256, folder.Path() + "/");
        store.OpenUndoStore();
        // This base snapshot alone gives nothing to undo; the first edit after it does.
        store.SaveUndoSnapshot(tree);
    }
    // Callers look a node up anew for each step instead of keeping its pointer, because an element
    // that replay removes and puts back need not have the same address.
    TreeNode* Find(const std::string& name) {
        for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (GetNodeName(n) == name) return n;
        return nullptr;
    }
    TreeNode* Replay(SAVE_STATE* state, bool undo) {
        return state ? ReplayUndoState(*state, undo, paste, window) : nullptr;
    }
    // Records one edit, then checks that undo gives back the tree before
    // it and redo the tree after it.
    void CheckUndoRedo(const std::string& label, const std::function<void()>& edit) {
        const std::vector<std::string> before = Dump(tree);
        edit();
        const std::vector<std::string> after = Dump(tree);
        // If the edit left the dump as it was, the comparisons below would pass even when replay
        // did nothing.
        ASSERT_NE(before, after) << label;
        // Twice, so that a record replays again after its first round.
        for (int round = 0; round < 2; ++round) {
            // A failed ASSERT leaves only this helper, so CheckEveryKind still goes on to its next
            // kind of edit.
            ASSERT_TRUE(store.CanUndo()) << label;
            Replay(store.UndoState(), true);
            EXPECT_EQ(Dump(tree), before) << label << " round " << round;
            ASSERT_TRUE(store.CanRedo()) << label;
            Replay(store.RedoState(), false);
            EXPECT_EQ(Dump(tree), after) << label << " round " << round;
        }
    }
    void SnapshotEdit(const std::string& name) {
        store.SaveUndoSnapshot(tree);
        AddElement(tree, Find("G"), Tag(name));
        store.SaveUndoSnapshotAfter(tree);
    }
    // Every check ends on a redo, so the edits add up: S1 and New stay in the tree and T1 stays
    // deleted for the steps that follow.
    void CheckEveryKind() {
        CheckUndoRedo("snapshot", [&] { SnapshotEdit("S1"); });
        CheckUndoRedo("insert", [&] {
            // An insert is recorded after the fact, with the focus on the new element to tell the
            // store which one it was.
            tree.SetFocusedNode(AddElement(tree, Find("G"), Tag("New")));
            store.SaveInsertUndo(tree);
        });
        CheckUndoRedo("delete first", [&] {
            tree.SetFocusedNode(Find("T1"));
            // A delete has to be recorded while the element still exists, since undo must bring it
            // back.
            store.SaveDeleteUndo(tree);
            DeleteTreeNode(tree, Find("T1"), window);
        });
        CheckUndoRedo("delete middle", [&] {
            tree.SetFocusedNode(Find("T2"));
            store.SaveDeleteUndo(tree);
            DeleteTreeNode(tree, Find("T2"), window);
        });
        CheckUndoRedo("change", [&] {
            tree.SetFocusedNode(Find("D"));
            // A change needs both calls, one on each side of the edit: undo takes the old
            // properties and redo the new ones.
            store.SaveChangeUndo(tree);
            Find("D")->Properties().SetValue("Comment", "changed");
            store.SaveChangeUndoAfter(tree);
        });
        CheckUndoRedo("move up", [&] {
            TreeNode* last = Find("G")->LastChild();
            // The neighbour is read before the move, because afterwards PrevSibling would name a
            // different node.
            TreeNode* prev = last->PrevSibling();
            tree.MoveBefore(last, prev);
            store.SaveMoveUpUndo(tree, last, prev);
        });
        CheckUndoRedo("move down", [&] {
            TreeNode* n = Find("N");
            TreeNode* next = n->NextSibling();
            tree.MoveAfter(n, next);
            store.SaveMoveDownUndo(tree, n, next);
        });
    }

    // Members are built in this order and destroyed in reverse, so the folder, the tree and the
    // window exist before the store and outlast it.
    TTempFolder folder;
    ObjectTree tree;
    RecordingWindow window;
    PastePosition paste;
    UndoStore store{window};
    TreeNode* root = nullptr;
};

TEST_F(Undo, StoreFileHasTheBlobsTable) {
    Database db(store.DatabasePath());
    EXPECT_EQ(db.Text("SELECT sql FROM sqlite_master WHERE name = 'blobs'"),
              "CREATE TABLE blobs(key TEXT PRIMARY KEY, value BLOB)");
    EXPECT_FALSE(store.CanUndo());
    EXPECT_FALSE(store.CanRedo());
    // Closing also deletes the file, while DatabasePath still gives its name.
    store.CloseUndoStore();
    EXPECT_FALSE(std::filesystem::exists(store.DatabasePath()));
}

TEST_F(Undo, TheStoreFileIsTheOwnersAloneWhateverAnEarlierRunLeft) {
    namespace fs = std::filesystem;
    const std::string path = store.DatabasePath();
    const std::string elsewhere = folder / "elsewhere";
    const struct {
        const char* left;
        std::function<void()> leave;
    } cases[] = {
        {"nothing", [] {}},
        {"a file of mode 0644", [&] { WriteWholeFile(path, "old"); fs::permissions(path, fs::perms(0644)); }},
        {"a file of mode 0666", [&] { WriteWholeFile(path, "old"); fs::permissions(path, fs::perms(0666)); }},
        {"a link to another file", [&] {
             WriteWholeFile(elsewhere, "kept");
             fs::permissions(elsewhere, fs::perms(0644));
             fs::create_symlink(elsewhere, path);
         }},
    };
    // With an empty mask the system removes no permission bits, so a result of 0600 can come only
    // from the store itself.
    const mode_t savedMask = ::umask(0);
    for (const auto& c : cases) {
        store.CloseUndoStore();
        // No error if the file is already gone, as after a close that deleted it.
        fs::remove(path);
        c.leave();
        store.OpenUndoStore();
        store.SaveUndoSnapshot(tree);
        SnapshotEdit(std::string("X") + c.left);
        // lstat looks at the link itself, where stat would follow it and report the regular file
        // behind it.
        struct stat made {};
        ASSERT_EQ(::lstat(path.c_str(), &made), 0) << c.left;
        EXPECT_TRUE(S_ISREG(made.st_mode)) << c.left;
        EXPECT_EQ(made.st_mode & 07777, 0600u) << c.left;
        EXPECT_EQ(Database(path).Text("SELECT count(*) FROM blobs"), "2") << c.left;
    }
    ::umask(savedMask);
    // Had the store opened its file through the link, this text would have been overwritten.
    EXPECT_EQ(ReadWholeFile(elsewhere), "kept");
    EXPECT_EQ(fs::status(elsewhere).permissions(), fs::perms(0644));
}

TEST_F(Undo, SnapshotIsAZipWithOneEntry) {
    SnapshotEdit("X");
    Database db(store.DatabasePath());
    EXPECT_EQ(db.Text("SELECT count(*) FROM blobs"), "2");
    std::unique_ptr<ZipReader> zip = ZipReader::Open(db.Text("SELECT value FROM blobs LIMIT 1"));
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->Count(), 1u);
    ASSERT_TRUE(zip->GoToFirst());
    EXPECT_EQ(zip->CurrentName(), "subdir\\file.dat");
    EXPECT_TRUE(ParseJson(zip->ReadCurrent(1 << 20).data));
}

TEST_F(Undo, EveryChangeKindUndoesAndRedoes) { CheckEveryKind(); }

TEST_F(Undo, EveryChangeKindAcrossTheWrappedRing) {
    // 300 edits overrun a ring of 256 states. The live ones own 256 * 2 = 512 rows, while keeping
    // the rows of every edit would give 600.
    for (int i = 0; i < 300; ++i) SnapshotEdit("W" + std::to_string(i));
    EXPECT_EQ(store.CurrentState(), 255);
    EXPECT_EQ(store.NewestState(), 255);
    EXPECT_EQ(store.OldestState(), 0);
    // Each live snapshot state owns two rows; dropped states left none.
    Database db(store.DatabasePath());
    EXPECT_EQ(db.Text("SELECT count(*) FROM blobs"), "512");
    CheckEveryKind();
    // SQLite allows null in a text primary key and count(DISTINCT key) skips nulls, so the two
    // counts also differ when a row has no key.
    EXPECT_EQ(db.Text("SELECT count(DISTINCT key) FROM blobs"), db.Text("SELECT count(*) FROM blobs"));
}

TEST_F(Undo, RingHoldsAtMost255StepsBack) {
    // The base snapshot and 256 edits make 257 states, one more than the ring holds. The base
    // drops out, and 255 steps lead from the last edit back to R0.
    for (int i = 0; i < 256; ++i) SnapshotEdit("R" + std::to_string(i));
    EXPECT_EQ(store.CurrentState(), 255);
    int steps = 0;
    while (store.CanUndo()) {
        Replay(store.UndoState(), true);
        ++steps;
    }
    EXPECT_EQ(steps, 255);
    // The oldest reachable state is the tree after the first edit.
    EXPECT_NE(Find("R0"), nullptr);
    EXPECT_EQ(Find("R1"), nullptr);
    EXPECT_TRUE(window.serverMessages.empty());
}

TEST_F(Undo, NewEditAfterUndoDropsRedo) {
    SnapshotEdit("A");
    SnapshotEdit("B");
    Replay(store.UndoState(), true);
    Replay(store.UndoState(), true);
    EXPECT_TRUE(store.CanRedo());
    SnapshotEdit("C");
    EXPECT_FALSE(store.CanRedo());
    Database db(store.DatabasePath());
    // The rows of A and B went with their redo states; had they stayed, three edits would own 6
    // rows.
    EXPECT_EQ(db.Text("SELECT count(*) FROM blobs"), "2");
}

TEST_F(Undo, TheFocusGoesIntoTheCurrentStateOfItsOwnTree) {
    SnapshotEdit("A");
    tree.SetFocusedNode(Find("G"));
    tree.SetExpanded(Find("G"), true);
    store.SaveUndoFocus(tree);
    ObjectTree other;
    other.SetFocusedNode(AddElement(other, nullptr, Server()));
    // The store was last given a snapshot of the other tree object, so this call must leave the
    // saved focus on G.
    store.SaveUndoFocus(other);
    SAVE_STATE* state = store.UndoState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->FocusIndex, tree.AbsoluteIndex(Find("G")));
    EXPECT_TRUE(state->FocusExpanded);
}

// A record of one element names the element its undo and redo act on: a
// click on another element afterwards must not move it there.
TEST_F(Undo, AClickAfterAnEditLeavesTheElementItsStepActsOn) {
    // Runs inside the edit, after the record is made, so both rounds of CheckUndoRedo replay a
    // record whose focus was saved again.
    const auto clickM = [&] {
        tree.SetFocusedNode(Find("M"));
        store.SaveUndoFocus(tree);
    };
    CheckUndoRedo("insert", [&] {
        tree.SetFocusedNode(AddElement(tree, Find("G"), Tag("New")));
        store.SaveInsertUndo(tree);
        clickM();
    });
    CheckUndoRedo("delete", [&] {
        tree.SetFocusedNode(Find("T3"));
        store.SaveDeleteUndo(tree);
        DeleteTreeNode(tree, Find("T3"), window);
        clickM();
    });
    CheckUndoRedo("change", [&] {
        tree.SetFocusedNode(Find("D"));
        store.SaveChangeUndo(tree);
        Find("D")->Properties().SetValue("Comment", "changed");
        store.SaveChangeUndoAfter(tree);
        clickM();
    });
}

TEST_F(Undo, GateOffRecordsNothing) {
    store.SetEditorUndoRedo(false);
    SnapshotEdit("A");
    EXPECT_EQ(store.UndoState(), nullptr);
    EXPECT_FALSE(store.CanUndo());
    // Opening the gate again does not bring back the edit made while it was shut.
    store.SetEditorUndoRedo(true);
    EXPECT_FALSE(store.CanUndo());
}

TEST_F(Undo, MissingSnapshotRowLeavesTheTreeUnchanged) {
    SnapshotEdit("A");
    // The temporary connection closes at the end of this statement, before the store reads the
    // table.
    Database(store.DatabasePath()).Exec("DELETE FROM blobs");
    const std::vector<std::string> now = Dump(tree);
    SAVE_STATE* state = store.UndoState();
    ASSERT_NE(state, nullptr);
    // The state itself survives without its row; only the snapshot it should carry is null, and
    // replay has to cope with that.
    EXPECT_EQ(state->Before, nullptr);
    Replay(state, true);
    EXPECT_EQ(Dump(tree), now);
}

TEST_F(Undo, FailedInsertIsReported) {
    Database(store.DatabasePath()).Exec("DROP TABLE blobs");
    SnapshotEdit("A");
    // One message for the snapshot before the edit and one for the snapshot after it.
    EXPECT_EQ(window.serverMessages.size(), 2u);
    EXPECT_EQ(window.serverMessages[0], "Error save blob to database");
}

}  // namespace
}  // namespace qrv::config
