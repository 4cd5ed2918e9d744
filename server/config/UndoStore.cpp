/*
 * Keeps the undo history as a bounded row of slots and hands out the state to replay next. A save
 * routine builds a record and AdvanceUndoState puts it after the current slot; UndoState and
 * RedoState move current_ and return the record. Records of one element hold their data in memory,
 * while whole-tree snapshots are zipped JSON in a SQLite file that lasts for the run.
 * OpenUndoStore comes before any save, since without slots nothing is recorded. Slot 0 is the
 * baseline that undo never applies.
 */
#include "config/UndoStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/StructuredTreeJson.h"
#include "config/SubtreeJson.h"
#include "config/TreeAccess.h"
#include "config/ZipReader.h"
#include "config/ZipWriter.h"

namespace qrv::config {
namespace {

// LoadUndoState opens the first entry whatever its name, so an archive holds the snapshot alone.
constexpr const char* kEntryName = "subdir\\file.dat";
constexpr uint64_t kMaxSnapshotBytes = uint64_t(1) << 31;
constexpr int kSchemaRetries = 8;

// Runs one statement with text and blob parameters, again while SQLite
// reports that the schema changed under it.
bool RunStatement(sqlite3* db, const char* sql, const std::string& key, const std::string* blob) {
    // Each try prepares the statement anew. Only SQLITE_DONE counts as success, so a query that
    // returns rows does not belong here.
    for (int attempt = 0; attempt < kSchemaRetries; ++attempt) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
        sqlite3_bind_text(statement, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        // SQLITE_STATIC makes SQLite read the caller's buffer without a copy; that holds because
        // the statement is finalized before the return.
        if (blob) sqlite3_bind_blob64(statement, 2, blob->data(), blob->size(), SQLITE_STATIC);
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_SCHEMA) return false;
    }
    return false;
}

std::optional<std::string> ZipSnapshot(const std::string& text) {
    std::unique_ptr<ZipWriter> zip = ZipWriter::CreateInMemory();
    if (!zip || !zip->AddEntry(kEntryName, text) || !zip->Close()) return std::nullopt;
    return zip->TakeBytes();
}

// The snapshots hold the project's passwords, so the file is the owner's
// alone as the project file is; SQLite keeps the mode of a file it finds.
// A file left by an earlier run goes first, whatever its mode.
bool CreatePrivateFile(const std::string& path) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The umask can take bits away from the mode given to open; fchmod sets exactly 0600.
    const bool made = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return made;
}

}  // namespace

UndoStore::UndoStore(MainWindowCalls& window) : window_(window) {}

UndoStore::~UndoStore() { CloseUndoStore(); }

// Call it before OpenUndoStore, which sizes slots_ by depth_; AdvanceUndoState takes depth_ - 1 as
// the last slot. The floor of 2 leaves the baseline and one state that can be undone.
void UndoStore::SetUndoStoreParams(int depth, std::string folder) {
    depth_ = depth < 2 ? 2 : depth;
    folder_ = std::move(folder);
}

void UndoStore::CloseDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void UndoStore::OpenUndoStore() {
    current_ = oldest_ = newest_ = -1;
    nextSerial_ = 0;
    slots_.clear();
    slots_.resize(size_t(depth_));
    CloseDatabase();
    const std::string path = DatabasePath();
    // A store without its file keeps working; snapshots just cannot be kept.
    if (!CreatePrivateFile(path) || sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // sqlite3_open_v2 can leave a handle even when it fails, and that must be closed too.
        CloseDatabase();
        return;
    }
    // The file never outlives the run, so it needs no crash safety.
    sqlite3_exec(db_, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr,
                 nullptr);
    if (sqlite3_exec(db_, "CREATE TABLE blobs(key TEXT PRIMARY KEY, value BLOB)", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        CloseDatabase();
}

void UndoStore::CloseUndoStore() {
    slots_.clear();
    current_ = oldest_ = newest_ = -1;
    const bool hadDatabase = db_ != nullptr;
    CloseDatabase();
    if (hadDatabase) ::unlink(DatabasePath().c_str());
}

void UndoStore::DeleteBlob(const std::string& key) {
    if (db_ && !key.empty()) RunStatement(db_, "DELETE FROM blobs WHERE key = ?1", key, nullptr);
}

bool UndoStore::WriteBlob(const std::string& key, const std::string& bytes) {
    if (!db_) return false;
    DeleteBlob(key);
    return RunStatement(db_, "INSERT INTO blobs(key, value) VALUES(?1, ?2)", key, &bytes);
}

// Needs an open db_, which LoadUndoState checks first. Returns false when the key has no row.
bool UndoStore::ReadBlob(const std::string& key, std::string& bytes) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM blobs WHERE key = ?1", -1, &statement,
                           nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(statement, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    if (found) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        // SQLite gives a null pointer for an empty blob, and the data lives only until the
        // finalize, hence the copy.
        bytes.assign(data ? data : "", size_t(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return found;
}

// The blobs go with the record, as it holds their keys.
void UndoStore::FreeSlot(size_t index) {
    SAVE_STATE& slot = slots_[index];
    DeleteBlob(slot.BeforeKey);
    DeleteBlob(slot.AfterKey);
    slot = SAVE_STATE{};
}

// Example: with current_ 1 and newest_ 3 the record lands in slot 2, the old contents of slots 2
// and 3 go with their blobs, and newest_ becomes 2. The returned reference lasts until the slots
// next shift or are cleared.
SAVE_STATE& UndoStore::AdvanceUndoState(SAVE_STATE record) {
    if (oldest_ < 0) oldest_ = 0;
    if (newest_ < 0) newest_ = 0;
    if (current_ < 0) {
        current_ = 0;
    } else if (current_ < depth_ - 1) {
        ++current_;
        newest_ = current_;
        // States that redo could still have reached are gone.
        for (size_t i = size_t(current_); i < slots_.size(); ++i) FreeSlot(i);
    } else {
        // The row is full, so slot 0 falls out and the rest move down: with depth 3, old slots 1
        // and 2 become 0 and 1 and the new record takes 2.
        FreeSlot(0);
        slots_.erase(slots_.begin());
        slots_.emplace_back();
    }
    FreeSlot(size_t(current_));
    // The serial stays with the record while slots shift, so blob keys are built from it and not
    // from the slot index.
    record.Serial = nextSerial_++;
    slots_[size_t(current_)] = std::move(record);
    return slots_[size_t(current_)];
}

void UndoStore::StoreSnapshot(ObjectTree& tree, const std::string& key) {
    JsonPtr json = TreeToJson(tree);
    std::optional<std::string> text = json ? PrintJson(json.get()) : std::nullopt;
    json.reset();
    if (!text) {
        window_.ShowServerMessage("Error save blob to database");
        return;
    }
    std::optional<std::string> archive = ZipSnapshot(*text);
    if (!archive) {
        window_.ShowServerMessage("Error save blob to database (undo-redo)");
        return;
    }
    if (!WriteBlob(key, *archive)) window_.ShowServerMessage("Error save blob to database");
}

void UndoStore::SaveUndoSnapshot(ObjectTree& tree) {
    if (!enabled_ || slots_.empty()) return;
    SAVE_STATE record;
    record.Tree = &tree;
    // The first record after opening is the baseline in slot 0; it gets no before snapshot, since
    // undo stops there.
    if (current_ < 0) {
        AdvanceUndoState(std::move(record));
        return;
    }
    TreeNode* focused = tree.FocusedNode();
    record.FocusIndex = focused ? tree.AbsoluteIndex(focused) : -1;
    record.FocusExpanded = focused && focused->Expanded();
    SAVE_STATE& state = AdvanceUndoState(std::move(record));
    // Serial 5 gives key "10" for the before and "11" for the after snapshot, so no two share a
    // key.
    state.BeforeKey = std::to_string(state.Serial * 2);
    StoreSnapshot(tree, state.BeforeKey);
}

// Completes the record of the preceding SaveUndoSnapshot, so no other save may come between them.
void UndoStore::SaveUndoSnapshotAfter(ObjectTree& tree) {
    if (!enabled_ || current_ < 0) return;
    SAVE_STATE& state = slots_[size_t(current_)];
    state.AfterKey = std::to_string(state.Serial * 2 + 1);
    StoreSnapshot(tree, state.AfterKey);
}

// Callers have checked that a node is focused. Before takes the element's JSON as it stands now,
// so a delete or change is saved ahead of the action and an insert after it.
SAVE_STATE UndoStore::ChangeRecord(ObjectTree& tree, int32_t kind, bool withNext) {
    TreeNode* node = tree.FocusedNode();
    SAVE_STATE record;
    record.Kind = kind;
    record.Tree = &tree;
    record.FocusIndex = tree.AbsoluteIndex(node);
    record.FocusExpanded = node->Expanded();
    record.ParentIndex = node->Parent() ? tree.AbsoluteIndex(node->Parent()) : -1;
    record.PrevIndex = node->PrevSibling() ? tree.AbsoluteIndex(node->PrevSibling()) : -1;
    if (withNext) record.NextIndex = node->NextSibling() ? tree.AbsoluteIndex(node->NextSibling()) : -1;
    record.Before = NodeToJson(node);
    return record;
}

void UndoStore::SaveInsertUndo(ObjectTree& tree) {
    if (!enabled_ || slots_.empty() || !tree.FocusedNode()) return;
    tree.ExpandAncestors(tree.FocusedNode());
    AdvanceUndoState(ChangeRecord(tree, kUndoInsert, true));
}

void UndoStore::SaveDeleteUndo(ObjectTree& tree) {
    if (!enabled_ || slots_.empty() || !tree.FocusedNode()) return;
    AdvanceUndoState(ChangeRecord(tree, kUndoDelete, false));
}

void UndoStore::SaveChangeUndo(ObjectTree& tree) {
    if (!enabled_ || slots_.empty() || !tree.FocusedNode()) return;
    AdvanceUndoState(ChangeRecord(tree, kUndoChange, true));
}

void UndoStore::SaveChangeUndoAfter(ObjectTree& tree) {
    if (!enabled_ || current_ < 0) return;
    SAVE_STATE& state = slots_[size_t(current_)];
    if (TreeNode* node = GetNodeByAbsoluteIndex(tree, state.FocusIndex))
        state.After = NodeToJson(node);
}

// Called after the edit: the new lines are read from the node, so the old ones must come from the
// caller.
void UndoStore::SaveEditUndo(ObjectTree& tree, const TreeNode* node, std::vector<std::string> before) {
    if (!enabled_ || slots_.empty() || !node) return;
    SAVE_STATE record;
    record.Kind = kUndoEdit;
    record.Tree = &tree;
    record.FocusIndex = tree.AbsoluteIndex(node);
    record.FocusExpanded = node->Expanded();
    record.BeforeLines = std::move(before);
    record.AfterLines = node->Properties().Lines();
    AdvanceUndoState(std::move(record));
}

// Replay looks the two up in the tree as the move left it, so the indexes are to be taken after
// the move. PrevIndex holds the moved node here, not a previous sibling.
void UndoStore::SaveMoveUpUndo(ObjectTree& tree, TreeNode* moved, TreeNode* other) {
    if (!enabled_ || slots_.empty() || !moved || !other) return;
    SAVE_STATE record;
    record.Kind = kUndoMoveUp;
    record.Tree = &tree;
    record.PrevIndex = tree.AbsoluteIndex(moved);
    record.NextIndex = tree.AbsoluteIndex(other);
    AdvanceUndoState(std::move(record));
}

void UndoStore::SaveMoveDownUndo(ObjectTree& tree, TreeNode* moved, TreeNode* other) {
    SaveMoveUpUndo(tree, moved, other);
    // The test repeats the conditions of SaveMoveUpUndo, so an older record keeps its kind when
    // nothing was saved.
    if (enabled_ && current_ >= 0 && moved && other) slots_[size_t(current_)].Kind = kUndoMoveDown;
}

void UndoStore::SaveUndoFocus(ObjectTree& tree) {
    if (!enabled_ || current_ < 0) return;
    SAVE_STATE& state = slots_[size_t(current_)];
    // A record of one element keeps the index of that element: its undo and
    // redo act there, wherever the operator clicked since.
    if (state.Tree != &tree || state.Kind != kUndoSnapshot) return;
    TreeNode* focused = tree.FocusedNode();
    state.FocusIndex = focused ? tree.AbsoluteIndex(focused) : -1;
    state.FocusExpanded = focused && focused->Expanded();
}

bool UndoStore::CanUndo() const { return enabled_ && current_ != oldest_; }

bool UndoStore::CanRedo() const { return enabled_ && current_ != newest_; }

// With current_ 2 it returns slot 2 and steps to 1; RedoState then loads slot 2 again and stays
// there.
SAVE_STATE* UndoStore::UndoState() {
    if (!CanUndo()) return nullptr;
    SAVE_STATE* state = LoadUndoState(current_, false);
    current_ = current_ > 0 ? current_ - 1 : 0;
    return state;
}

SAVE_STATE* UndoStore::RedoState() {
    if (!CanRedo()) return nullptr;
    int next = current_ + 1;
    if (next > depth_ - 1) next = depth_ - 1;
    if (next > newest_) next = newest_;
    return LoadUndoState(next, true);
}

SAVE_STATE* UndoStore::LoadUndoState(int index, bool after) {
    current_ = index;
    SAVE_STATE& state = slots_[size_t(index)];
    // Other kinds carry their data in the record itself. A snapshot that cannot be read is
    // returned without JSON, and replay then leaves the tree's content as it is.
    if (state.Kind != kUndoSnapshot || !db_) return &state;
    std::string bytes;
    if (!ReadBlob(after ? state.AfterKey : state.BeforeKey, bytes)) return &state;
    std::unique_ptr<ZipReader> zip = ZipReader::Open(std::move(bytes));
    if (!zip || !zip->GoToFirst()) return &state;
    ZipEntry entry = zip->ReadCurrent(kMaxSnapshotBytes);
    if (entry.error == ZipReadError::NoMemory) {
        window_.ShowMessageBox("error read blob (undo-redo)");
        return &state;
    }
    if (entry.error != ZipReadError::None) return &state;
    (after ? state.After : state.Before) = ParseJson(entry.data);
    return &state;
}

}  // namespace qrv::config
