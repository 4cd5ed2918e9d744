#pragma once
// The working tree of the bulk settings dialog: one working item per row
// (a copy of the element's list and a reference to the list itself) in
// tree order, the rows' check states, images and column texts, and the
// commit of the copies into the elements. Every change before the commit
// goes to the copies. User-interface thread only.
#include <string>
#include <vector>

#include "config/ObjectTree.h"
#include "config/PropertyList.h"

namespace qrv::dialogs {

enum class BulkMode : int {
    TagVisibility = 0,
    TagsInWork = 1,
    HdaSettings = 2,
    Iec104Settings = 3,
    DevicesInWork = 4,
    NodesInWork = 5,
    MqttSettings = 6,
};

bool IsBulkMode(int mode);

// A value column of tag rows: its key is shown there and written by "Да".
struct TBulkValueColumn {
    const char* Title;  // untranslated literal
    int Width;
    const char* Key;
    // The flag key that must be true for the value to show; null: always.
    const char* ShownWhen;
};

// Everything a mode is: its texts, columns and keys, and the panels it
// shows. A panel is shown only by a mode whose "Да" writes what it edits.
struct TBulkModeInfo {
    const char* Caption;      // untranslated literal
    const char* RowCategory;  // rows of it have a plain check box
    const char* FirstColumn;
    std::vector<TBulkValueColumn> Columns;
    bool SettingsPanel;  // the settings grid and "Применить"
    bool TagEditor;      // a press on a tag row opens the per-tag MQTT editor
    bool TopicFiles;     // "Export" and "Import"
};
// Null for a mode outside 0 to 6.
const TBulkModeInfo* BulkModeInfo(int mode);

// Untranslated literals; empty for a mode outside 0 to 6.
std::string BulkCaption(int mode);
std::string BulkRowCategory(int mode);

struct TBulkColumn {
    std::string Title;  // untranslated literal
    int Width = 0;
};
// Column 0 first; none for a mode outside 0 to 6.
std::vector<TBulkColumn> BulkColumns(int mode);
// The help topic below the program folder for the mode.
std::string BulkHelpTopic(int mode);
// The image of a row by its element's list.
int BulkImageIndex(const config::TPropertyList& list);

enum class TCheckState { Unchecked, Mixed, Checked };

struct TWorkingItem {
    config::TPropertyList Copy;
    config::TPropertyList* Own = nullptr;
    int ImageIndex = -1;
    int Parent = -1;  // index in the items, -1 for the root row
    std::vector<int> Children;
    // Rows not of the mode's category follow their children.
    bool FollowsChildren = false;
    TCheckState State = TCheckState::Unchecked;

    std::string Category() const { return Copy.Value("Category"); }
    bool IsTag() const { return Category() == "Teg"; }
    // Only the plain checked state counts.
    bool Checked() const { return State == TCheckState::Checked; }
};

class TBulkWorkingTree {
public:
    // The rows below the node (the node's row first, then depth first), with
    // their images and initial check states. A mode outside 0 to 6 leaves
    // the tree empty.
    void Build(config::TreeNode& node, int mode);
    int Mode() const { return mode_; }

    std::vector<TWorkingItem> Items;

    // A row that follows its children sets every row below it; afterwards
    // the rows above take the state of their children.
    void SetChecked(size_t item, bool checked);
    // A state taken from a view, without propagation.
    void SetState(size_t item, TCheckState state) { Items.at(item).State = state; }

    std::string CellText(size_t item, int column) const;

    // Writes the mode's keys of every row into the element's own list.
    void Commit() const;
    void Clear() { Items.clear(); }

private:
    void AddChildren(int parent, config::TreeNode& node);
    void InitRow(TWorkingItem& item) const;
    void SetBelow(int item, TCheckState state);
    TCheckState StateOfChildren(const TWorkingItem& item) const;
    void UpdateAncestors(int item);
    void SettleAll();

    int mode_ = -1;
};

}  // namespace qrv::dialogs
