#pragma once
// The two trees of the Siemens import form without a window: the source
// tree of the loaded file and the export tree the operator builds from it,
// their records, the undo ring, and every rule of moving tags and groups
// between them (tick permission, which ticked tags move, unique names,
// where a new group goes, refused drops, the two source filters, returning
// tags). The form shows both trees and calls these operations.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ImportTree.h"
#include "ImportUndoRing.h"
#include "JsonPtr.h"

namespace qrv::siemens {

constexpr int32_t kSupportedTagImage = 20;
constexpr int32_t kUnsupportedTagImage = 27;
constexpr int32_t kExportGroupImage = 3;
constexpr int32_t kSourceGroupImage = 26;

// Supported flag and the tag's image (20 or 27).
std::pair<bool, int32_t> IsSupportedDataType(const std::string& dataType);

// The base of a name without its trailing digits, and their number (1 when
// there are none).
std::string TrimTrailingNumber(const std::string& name);
int64_t ParseTrailingNumber(const std::string& name);

// The add-group and rename dialogs: the accepted name and comment, nothing
// on cancel. The name rules are the dialog's own.
class IGroupDialogs {
public:
    virtual ~IGroupDialogs() = default;
    virtual std::optional<std::pair<std::string, std::string>> RunAddGroupDialog(const std::string& proposal) = 0;
    virtual std::optional<std::pair<std::string, std::string>> RunRenameGroupDialog(const std::string& name,
                                                                                     const std::string& comment) = 0;
};

// What Timer1 enables, from the state of the trees.
struct TCommandStates {
    bool undo = false, redo = false, addGroup = false, rename = false, remove = false, move = false;
    bool disconnect = false;
    const char* disconnectHint = "";  // a literal to translate, or empty
};

class TSiemensTrees {
public:
    TSiemensTrees();

    util::TImportTree source;
    util::TImportTree exportTree;
    util::TImportRecordList sourceRecords;
    util::TImportRecordList exportRecords;
    util::TImportUndoRing undo;
    util::TImportNode* sourceRoot = nullptr;
    util::TImportNode* exportRoot = nullptr;
    // The export node the commands work on and its Category.
    util::TImportNode* currentExportNode = nullptr;
    std::string currentCategory;
    bool showMoved = false;
    bool hideUnsupported = false;
    // The name of the first node whose content the last fill of the
    // source tree left out for its depth; empty when it left out nothing.
    std::string sourceLeftOut;
    // Called when IsUniqueChildName reports a clash: the form shows "Такое
    // имя уже есть" and stays on top from then on.
    std::function<void()> reportNameClash;

    void ResetImportTrees();
    void ResetImportForm();
    void SaveImportUndoSnapshot() { undo.SaveImportUndoSnapshot(source, exportTree); }
    void UpdateImportUndoFocus() { undo.UpdateImportUndoFocus(source, exportTree); }
    void SetCurrentExportNode(util::TImportNode* node);

    // Names and groups of the export tree.
    std::string MakeUniqueChildName(const util::TImportNode* parent, const std::string& name) const;
    bool IsUniqueChildName(const util::TImportNode* node, const std::string& name, bool report, bool sibling) const;
    std::string BuildExportPath(const util::TImportNode* node) const;
    util::TImportNode* FindGroupInsertPosition(const util::TImportNode* parent) const;
    util::TImportNode* CreateExportGroup(util::TImportNode* parent, const std::string& name, const std::string& comment);
    util::TImportNode* AddUniqueGroupNode(util::TImportNode* parent, const std::string& name,
                                          const std::string& comment);
    void AddExportTagFromJson(const cJSON* snapshot, util::TImportNode* target, util::TImportNode* sourceNode);
    void RefreshExportImageKinds();

    // Moving and dragging. The move goes under the export tree's focused
    // node, however the focus got there, and only when it may hold tags.
    util::TImportNode* MoveTarget() const;
    bool CanMoveCheckedTags() const;
    void MoveCheckedTagsToExport();
    bool SourceDragAllowed(const util::TImportNode* node) const;
    bool DropAccepted(const util::TImportNode* dragged, const util::TImportNode* target) const;
    // A drop of a source node onto an export node; false when refused.
    bool DropOnExport(util::TImportNode* dragged, util::TImportNode* target);

    // The source tree's rules.
    bool SourceChecking(const util::TImportNode* node) const;
    // A new source node: a check box for a tag of a supported type, the
    // expand button for everything but tags.
    void InitSourceNode(util::TImportNode* node);
    void ApplyMovedFilter(bool show);
    void ApplyUnsupportedFilter(bool hide);
    void ReapplySourceCheckStates();

    // The editing commands; true when they changed the tree (and took a
    // snapshot).
    util::TImportNode* AddExportGroupNode(util::TImportNode* parent, IGroupDialogs& dialogs);
    bool AddGroupCommand(IGroupDialogs& dialogs);
    bool RenameCommand(IGroupDialogs& dialogs);
    bool DeleteCommand();
    static util::TImportNode* NeighbourForFocus(util::TImportNode* node);

    // Undo and redo: false when there is no step to go to.
    bool Restore(bool redo);

    TCommandStates CommandStates(bool fileLoaded) const;

private:
    util::TImportNode* AddRoot(util::TImportTree& tree, util::TImportRecordList& list, const char* category);
    void MarkMoved(const std::vector<util::TImportNode*>& nodes);
    void CopyToExport(util::TImportNode* sourceNode, util::TImportNode* target);
    void ReturnToSource(util::TImportNode* sourceNode);
    // Returns the tags of the node's subtree (the node itself for a tag) to
    // the source tree and removes the subtree with its records.
    void ReturnGroupTags(util::TImportNode* group);
    void RestoreTree(util::TImportTree& tree, util::TImportNode* root, util::TImportRecordList& list,
                     const util::TImportTreeSnapshot& snapshot, int32_t focusIndex);
};

}  // namespace qrv::siemens
