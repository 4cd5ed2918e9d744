#pragma once
// The undo and redo store of the configuration editor: a ring of states,
// each a pair of whole-tree snapshots kept zipped in a SQLite file
// (QRVUndoRedoFile.db, table blobs) or a change record of one subtree kept
// in memory. Used on the main window's thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/JsonDocument.h"
#include "config/ObjectTree.h"

struct sqlite3;

namespace qrv::config {

enum UndoKind : int32_t {
    kUndoSnapshot = 0,
    kUndoEdit = 1,
    kUndoInsert = 2,
    kUndoDelete = 3,
    kUndoChange = 4,
    kUndoMoveUp = 5,
    kUndoMoveDown = 6,
};

struct SAVE_STATE {
    int32_t Kind = kUndoSnapshot;
    int32_t ParentIndex = -1;  // absolute indexes in the tree as it then stands
    int32_t PrevIndex = -1;    // for a move: the moved node
    int32_t NextIndex = -1;    // for a move: the sibling it was moved past
    int32_t FocusIndex = -1;
    std::string BeforeKey;     // blob keys of a snapshot pair
    std::string AfterKey;
    bool FocusExpanded = false;
    JsonPtr Before;            // change records: the subtree before and after;
    JsonPtr After;             // snapshot pairs: loaded only for a replay
    std::vector<std::string> BeforeLines;  // an edit: the element's lines before and after
    std::vector<std::string> AfterLines;
    ObjectTree* Tree = nullptr;
    uint64_t Serial = 0;       // makes the blob keys unique for the store's life
};

class UndoStore {
public:
    static constexpr const char* kFileName = "QRVUndoRedoFile.db";

    explicit UndoStore(MainWindowCalls& window);
    ~UndoStore();
    UndoStore(const UndoStore&) = delete;
    UndoStore& operator=(const UndoStore&) = delete;

    // The folder ends with "/". Opens nothing.
    void SetUndoStoreParams(int depth, std::string folder);
    // EditorUndoRedo: while off, nothing is recorded and nothing replayed.
    void SetEditorUndoRedo(bool on) { enabled_ = on; }
    bool EditorUndoRedo() const { return enabled_; }

    // Starts empty with a new database file (an old one is deleted).
    void OpenUndoStore();
    // Frees everything and deletes the database file.
    void CloseUndoStore();

    void SaveUndoSnapshot(ObjectTree& tree);
    void SaveUndoSnapshotAfter(ObjectTree& tree);
    void SaveInsertUndo(ObjectTree& tree);
    void SaveDeleteUndo(ObjectTree& tree);
    void SaveChangeUndo(ObjectTree& tree);
    void SaveChangeUndoAfter(ObjectTree& tree);
    void SaveMoveUpUndo(ObjectTree& tree, TreeNode* moved, TreeNode* other);
    void SaveMoveDownUndo(ObjectTree& tree, TreeNode* moved, TreeNode* other);
    // Renames and property edits are not undone one by one.
    void SaveRenameUndo(ObjectTree&) {}
    // An edit of one element's own lines, from `before` to what it holds
    // now; its subtree is not part of the step.
    void SaveEditUndo(ObjectTree& tree, const TreeNode* node, std::vector<std::string> before);
    // The tree's focused node and its expanded state, into the current state
    // when it is a snapshot pair recorded about that tree.
    void SaveUndoFocus(ObjectTree& tree);

    bool CanUndo() const;
    bool CanRedo() const;
    // The state to replay, or null; it stays the store's.
    SAVE_STATE* UndoState();
    SAVE_STATE* RedoState();

    int CurrentState() const { return current_; }
    int OldestState() const { return oldest_; }
    int NewestState() const { return newest_; }
    int Depth() const { return depth_; }
    std::string DatabasePath() const { return folder_ + kFileName; }

private:
    void CloseDatabase();
    void FreeSlot(size_t index);
    SAVE_STATE& AdvanceUndoState(SAVE_STATE record);
    void StoreSnapshot(ObjectTree& tree, const std::string& key);
    bool WriteBlob(const std::string& key, const std::string& bytes);
    void DeleteBlob(const std::string& key);
    bool ReadBlob(const std::string& key, std::string& bytes);
    SAVE_STATE* LoadUndoState(int index, bool after);
    SAVE_STATE ChangeRecord(ObjectTree& tree, int32_t kind, bool withNext);

    MainWindowCalls& window_;
    bool enabled_ = true;
    int depth_ = 256;
    std::string folder_;
    std::vector<SAVE_STATE> slots_;
    int current_ = -1;
    int oldest_ = -1;
    int newest_ = -1;
    uint64_t nextSerial_ = 0;
    sqlite3* db_ = nullptr;
};

}  // namespace qrv::config
