/*
 * Moves tags from a source tree to an export tree and back, keeping both in step. A move copies
 * the source node's data into an export record that remembers the node, then takes away the node's
 * check box but leaves it checked, which marks it as moved. Deleting export nodes follows that
 * link back and restores the box. The editing commands act on currentExportNode and
 * currentCategory, which are set together, and record a change as an undo snapshot. Restore
 * rebuilds both trees from a snapshot, so node pointers held from before it are stale.
 */
#include "SiemensTrees.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "ProtocolNodeJson.h"

namespace qrv::siemens {
namespace {

using util::NodeCategory;
using util::NodeValue;
using util::TCheckState;
using util::TCheckType;
using util::TImportNode;

// Names are compared exactly and with case, so "Bool" counts as unsupported although "bool" is in
// the list.
constexpr const char* kSupportedTypes[] = {"bool",   "byte",  "sbyte", "int16",  "uint16",     "uint32",   "int32",
                                           "uint64", "int64", "float", "double", "bytestring", "datetime", "string"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The categories that may hold tags and groups. The export root is itself a "Device", so it
// accepts new nodes just as a group does.
bool IsContainer(const std::string& category) { return category == "Device" || category == "Group"; }

// The tree component's numbers of check types and states, as the records
// keep them.
std::string CheckTypeNumber(TCheckType type) {
    switch (type) {
        case TCheckType::None: return "0";
        case TCheckType::TriState: return "1";
        case TCheckType::CheckBox: return "2";
    }
    return "0";
}

// CheckStateOf reads these numbers back by ranges, so a change here has to be matched there.
std::string CheckStateNumber(TCheckState state) {
    switch (state) {
        case TCheckState::Unchecked: return "0";
        case TCheckState::Checked: return "2";
        case TCheckState::Mixed: return "4";
    }
    return "0";
}

// Reads the number at the start and ignores what follows it, so "2x" gives 2. Empty text, a
// leading space or a number too large for int gives nothing, which lets callers tell a missing
// value from a stored 0.
std::optional<int> LeadingNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

// The way back from CheckTypeNumber; a number other than 1 or 2 means no check box.
TCheckType CheckTypeOf(int number) {
    return number == 2 ? TCheckType::CheckBox : number == 1 ? TCheckType::TriState : TCheckType::None;
}

// Works by ranges, not exact values: up to 1 is unchecked, 2 and 3 are checked, 4 and above are
// mixed.
TCheckState CheckStateOf(int number) {
    if (number >= 4) return TCheckState::Mixed;
    return number >= 2 ? TCheckState::Checked : TCheckState::Unchecked;
}

// Both tests are needed: a tag already moved is still checked but has lost its box, and must not
// be moved a second time.
bool IsTickedCheckBox(const TImportNode* node) {
    return node->HasCheckBox() && node->CheckState() == TCheckState::Checked;
}

bool IsUnsupportedTag(const TImportNode* node) {
    return NodeCategory(node) == "Tag" && !IsSupportedDataType(NodeValue(node, "DataType")).first;
}

// A first child has no previous sibling, and neither does a node without a parent; both give null.
TImportNode* PreviousSibling(TImportNode* node) {
    const int i = node->Index();
    return node->Parent() && i > 0 ? node->Parent()->Child(i - 1) : nullptr;
}

// Children before their parent, with a stack of our own: an export tree
// nests as deep as the source it was moved from.
void CollectPostOrder(TImportNode* node, std::vector<TImportNode*>& nodes) {
    // Each entry holds a node and the index of its next child to visit, so a node is listed only
    // after that index has passed its last child.
    std::vector<std::pair<TImportNode*, int>> open{{node, 0}};
    while (!open.empty()) {
        auto& [current, next] = open.back();
        if (next < current->ChildCount()) {
            // The index is advanced before emplace_back, because growing the vector may move its
            // entries and leave `current` and `next` dangling. The next pass binds them afresh.
            TImportNode* child = current->Child(next++);
            open.emplace_back(child, 0);
            continue;
        }
        nodes.push_back(current);
        open.pop_back();
    }
}

}  // namespace

// Gives both answers in one lookup: InitSourceNode uses the flag to decide on a check box, and the
// source tree's builder uses the image.
std::pair<bool, int32_t> IsSupportedDataType(const std::string& dataType) {
    for (const char* t : kSupportedTypes)
        if (dataType == t) return {true, kSupportedTagImage};
    return {false, kUnsupportedTagImage};
}

// "Tag12" becomes "Tag", and a name made of digits only becomes empty.
std::string TrimTrailingNumber(const std::string& name) {
    size_t end = name.size();
    while (end > 0 && IsDigit(name[end - 1])) --end;
    return name.substr(0, end);
}

// "Tag12" gives 12 and "Tag007" gives 7. Digits too long for 64 bits give 1, the same as no digits
// at all.
int64_t ParseTrailingNumber(const std::string& name) {
    const std::string digits = name.substr(TrimTrailingNumber(name).size());
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return digits.empty() || error != std::errc() ? 1 : value;
}

TSiemensTrees::TSiemensTrees() {
    // The callback keeps the address of this object, so the object must stay where it was built
    // for as long as the tree may call it.
    source.checking = [this](const TImportNode* node, TCheckState) { return SourceChecking(node); };
    ResetImportForm();
}

// The record goes into the list first, since the node is created around a pointer to it. The name
// "Root" is what SourceDragAllowed tests for.
TImportNode* TSiemensTrees::AddRoot(util::TImportTree& tree, util::TImportRecordList& list, const char* category) {
    auto* record = list.Add({std::string("Category=") + category, "NameInTree=Root", "TypeNode=", ""}, 0);
    TImportNode* root = tree.AddChild(nullptr, record);
    tree.SetFocused(root);
    return root;
}

// The trees are emptied before the record lists because their nodes point at those records. The
// undo ring is left alone, which Restore depends on: it calls this while still holding a step of
// the ring.
void TSiemensTrees::ResetImportTrees() {
    source.Clear();
    exportTree.Clear();
    sourceRecords.Clear();
    exportRecords.Clear();
    sourceRoot = AddRoot(source, sourceRecords, "Main");
    exportRoot = AddRoot(exportTree, exportRecords, "Device");
    // The former current node went with the old tree, so the new root takes its place.
    SetCurrentExportNode(exportRoot);
}

void TSiemensTrees::ResetImportForm() {
    ResetImportTrees();
    undo.InitImportUndoRing(256);
}

// The single place that changes the current node, so that the cached category cannot drift from
// it; the commands test the category without looking at the node.
void TSiemensTrees::SetCurrentExportNode(TImportNode* node) {
    currentExportNode = node;
    currentCategory = NodeCategory(node);
}

// Counts up from the name's own number until a name is free. With "Tag5" and "Tag6" taken, "Tag5"
// becomes "Tag7"; a taken "Group" becomes "Group1". Leading zeros are lost, so a taken "Tag007" is
// tried as "Tag7". Only direct children count, and without a parent the name is returned as it is.
std::string TSiemensTrees::MakeUniqueChildName(const TImportNode* parent, const std::string& name) const {
    const auto taken = [parent](const std::string& candidate) {
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->Child(i)->Record() && NodeValue(parent->Child(i), "NameInTree") == candidate) return true;
        return false;
    };
    if (!parent || !taken(name)) return name;
    const std::string base = TrimTrailingNumber(name);
    for (int64_t n = ParseTrailingNumber(name);; ++n)
        if (!taken(base + std::to_string(n))) return base + std::to_string(n);
}

// With `sibling` the name is compared with the other children of the node's parent, as a rename
// needs; without it, with the node's own children, as a new group needs. A missing node or one
// without a parent gives false with no report.
bool TSiemensTrees::IsUniqueChildName(const TImportNode* node, const std::string& name, bool report,
                                      bool sibling) const {
    if (!node || !node->Parent()) return false;
    const TImportNode* parent = sibling ? node->Parent() : node;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const TImportNode* child = parent->Child(i);
        // The node may keep its own name, so that a rename can change the comment alone.
        if (sibling && child == node) continue;
        if (NodeValue(child, "NameInTree") != name) continue;
        if (report && reportNameClash) reportNameClash();
        return false;
    }
    return true;
}

// Climbs to the nearest "Device" and puts each name in front: tag T in group G below the export
// root gives "G.T". The root itself gives an empty path.
std::string TSiemensTrees::BuildExportPath(const TImportNode* node) const {
    std::string path;
    for (; node && node->Record() && NodeCategory(node) != "Device"; node = node->Parent())
        path = path.empty() ? NodeValue(node, "NameInTree") : NodeValue(node, "NameInTree") + "." + path;
    return path;
}

// Gives the node next to which a new group belongs: the last child if it is no tag, otherwise the
// first tag of the run of tags that ends the list. Null means there are no children.
TImportNode* TSiemensTrees::FindGroupInsertPosition(const TImportNode* parent) const {
    if (!parent || parent->ChildCount() == 0) return nullptr;
    int i = parent->ChildCount() - 1;
    if (NodeCategory(parent->Child(i)) != "Tag") return parent->Child(i);
    while (i > 0 && NodeCategory(parent->Child(i - 1)) == "Tag") --i;
    return parent->Child(i);
}

TImportNode* TSiemensTrees::CreateExportGroup(TImportNode* parent, const std::string& name,
                                              const std::string& comment) {
    const std::string parentPath = BuildExportPath(parent);
    const std::string path = parentPath.empty() ? name : parentPath + "." + name;
    auto* record = exportRecords.Add(
        {"Category=Group", "NameInTree=" + name, "Description=" + comment, "FullName=" + path}, kExportGroupImage);
    const TImportNode* reference = FindGroupInsertPosition(parent);
    int row = parent->ChildCount();
    // A new group goes before a tag but after anything else. For children G1, T1, T2 the reference
    // is T1 at index 1, so the row is 1 and the group lands between G1 and T1.
    if (reference) row = reference->Index() + (NodeCategory(reference) == "Tag" ? 0 : 1);
    return exportTree.InsertChild(parent, row, record);
}

// For a drop, where no dialog can ask again: a clash is settled by numbering the name instead of
// refusing it.
TImportNode* TSiemensTrees::AddUniqueGroupNode(TImportNode* parent, const std::string& name,
                                               const std::string& comment) {
    if (!parent) return nullptr;
    return CreateExportGroup(parent, MakeUniqueChildName(parent, name), comment);
}

void TSiemensTrees::AddExportTagFromJson(const cJSON* snapshot, TImportNode* target, TImportNode* sourceNode) {
    const cJSON* first = snapshot ? snapshot->child : nullptr;
    // A tag is recognised only when "Category" is the first member of the snapshot, so the order
    // of members matters here.
    const bool isTag = first && first->string && std::strcmp(first->string, "Category") == 0 &&
                       cJSON_IsString(first) && std::strcmp(first->valuestring, "Tag") == 0;
    std::vector<std::string> lines;
    int32_t image = 0;
    bool named = false;
    for (const cJSON* m = first; m; m = m->next) {
        // Nested objects are not fields of the node itself, so they make no line in the record.
        if (cJSON_IsObject(m) || !m->string) continue;
        std::string value = cJSON_IsString(m) ? m->valuestring : "";
        const std::string key = m->string;
        // Only a tag's first "NameInTree" is made unique among the children of the target; the
        // other values are copied unchanged.
        if (isTag && !named && key == "NameInTree") {
            value = MakeUniqueChildName(target, value);
            named = true;
        }
        if (key == "ImageIndex") image = LeadingNumber(value).value_or(0);
        lines.push_back(key + "=" + value);
    }
    auto* record = exportRecords.Add(std::move(lines), image);
    // This link is what lets ReturnGroupTags find the source node again when the export tag is
    // deleted.
    record->sourceNode = sourceNode;
    exportTree.AddChild(target, record);
}

// Tags and unknown categories get -1 and keep their image. The tree is told only of nodes whose
// image really changed.
void TSiemensTrees::RefreshExportImageKinds() {
    exportTree.ForEach([this](TImportNode* node) {
        const std::string category = NodeCategory(node);
        const int32_t image = category == "Main" ? 0 : category == "Device" ? 2 : category == "Group" ? 3 : -1;
        if (!node->Record() || image < 0 || node->Record()->imageIndex == image) return;
        node->Record()->imageIndex = image;
        exportTree.NodeChanged(node);
    });
}

void TSiemensTrees::CopyToExport(TImportNode* sourceNode, TImportNode* target) {
    const util::JsonPtr snapshot = util::BuildProtocolNodeJson(sourceNode);
    AddExportTagFromJson(snapshot.get(), target, sourceNode);
}

// Only the box goes; the node stays checked, and ApplyMovedFilter knows moved nodes by that pair.
// Both values are also written to the record, because ReapplySourceCheckStates sets the tree from
// there and would otherwise bring the box back.
void TSiemensTrees::MarkMoved(const std::vector<TImportNode*>& nodes) {
    for (TImportNode* node : nodes) {
        source.SetCheckType(node, TCheckType::None);
        if (!showMoved) source.SetHidden(node, true);
        node->Record()->SetValue("CheckType", CheckTypeNumber(node->CheckType()));
        node->Record()->SetValue("CheckState", CheckStateNumber(node->CheckState()));
    }
}

// The current node is used only when nothing has the focus. If a tag is focused the answer is
// null, even when the current node is a group.
TImportNode* TSiemensTrees::MoveTarget() const {
    TImportNode* target = exportTree.Focused() ? exportTree.Focused() : currentExportNode;
    return target && IsContainer(NodeCategory(target)) ? target : nullptr;
}

// The current category and the target are tested separately, as the focused node and the current
// node may differ.
bool TSiemensTrees::CanMoveCheckedTags() const {
    if (!IsContainer(currentCategory) || !MoveTarget()) return false;
    bool any = false;
    source.ForEach([&any](TImportNode* node) { any = any || IsTickedCheckBox(node); });
    return any;
}

void TSiemensTrees::MoveCheckedTagsToExport() {
    TImportNode* target = MoveTarget();
    if (!target) return;
    std::vector<TImportNode*> moved;
    // The ticked nodes are gathered before anything is changed, as marking them takes away the box
    // this test looks for.
    source.ForEach([&](TImportNode* node) {
        if (IsTickedCheckBox(node)) moved.push_back(node);
    });
    for (TImportNode* node : moved) CopyToExport(node, target);
    MarkMoved(moved);
    exportTree.SetExpanded(target, true);
    UpdateImportUndoFocus();
    SaveImportUndoSnapshot();
}

// A group may be dragged without a tick, a tag only while it is ticked, so neither a moved nor an
// unsupported tag can be dragged.
bool TSiemensTrees::SourceDragAllowed(const TImportNode* node) const {
    if (!node || !node->Record() || NodeValue(node, "NameInTree") == "Root") return false;
    const std::string category = NodeCategory(node);
    return category == "Group" || (category == "Tag" && IsTickedCheckBox(node));
}

bool TSiemensTrees::DropAccepted(const TImportNode* dragged, const TImportNode* target) const {
    if (!SourceDragAllowed(dragged) || !target) return false;
    return IsContainer(NodeCategory(target));
}

bool TSiemensTrees::DropOnExport(TImportNode* dragged, TImportNode* target) {
    if (!DropAccepted(dragged, target)) return false;
    // A dropped group creates only an empty export group with its name and comment. Its tags stay
    // in the source tree, and the source group is not marked, so it can be dropped again and then
    // gets a numbered name.
    if (NodeCategory(dragged) == "Group") {
        TImportNode* group = AddUniqueGroupNode(target, NodeValue(dragged, "NameInTree"), NodeValue(dragged, "Description"));
        exportTree.SetFocused(group);
        exportTree.SetExpanded(group, true);
    } else {
        TImportNode* parent = dragged->Parent();
        source.SetFocused(parent);
        std::vector<TImportNode*> moved;
        // Dragging one ticked tag takes along every ticked child of the same parent, but no ticked
        // tags from other groups.
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (IsTickedCheckBox(parent->Child(i))) moved.push_back(parent->Child(i));
        for (TImportNode* node : moved) CopyToExport(node, target);
        exportTree.SetFocused(target);
        exportTree.SetExpanded(target, true);
        MarkMoved(moved);
    }
    UpdateImportUndoFocus();
    SaveImportUndoSnapshot();
    return true;
}

// The tree's permission to change a check mark: refused for tags of an unsupported type, granted
// to everything else.
bool TSiemensTrees::SourceChecking(const TImportNode* node) const { return !IsUnsupportedTag(node); }

// Works in both directions: with `hide` false it shows the unsupported tags again. Other nodes are
// not touched.
void TSiemensTrees::ApplyUnsupportedFilter(bool hide) {
    source.ForEach([&](TImportNode* node) {
        if (IsUnsupportedTag(node)) source.SetHidden(node, hide);
    });
}

// Unchecked nodes are skipped. Hiding needs the missing box as well, so a tag that is ticked but
// not yet moved stays visible.
void TSiemensTrees::ApplyMovedFilter(bool show) {
    source.ForEach([&](TImportNode* node) {
        if (node->CheckState() != TCheckState::Checked) return;
        if (show && node->Hidden()) source.SetHidden(node, false);
        if (!show && !node->HasCheckBox()) source.SetHidden(node, true);
    });
}

void TSiemensTrees::ReapplySourceCheckStates() {
    source.ForEach([&](TImportNode* node) {
        if (!node->Record()) return;
        // A record without a stored value leaves the node as it is, so a new tag keeps the box
        // InitSourceNode gave it.
        if (const auto type = LeadingNumber(node->Record()->Value("CheckType")))
            source.SetCheckType(node, CheckTypeOf(*type));
        if (const auto state = LeadingNumber(node->Record()->Value("CheckState")))
            source.SetCheckState(node, CheckStateOf(*state));
    });
    // The filter for unsupported tags runs last, so its choice stands for any node that both
    // filters touch.
    ApplyMovedFilter(showMoved);
    ApplyUnsupportedFilter(hideUnsupported);
}

// Asks until the name is free among the parent's children or the operator cancels. A clashing name
// comes back as the next proposal, so it can be corrected instead of typed anew.
TImportNode* TSiemensTrees::AddExportGroupNode(TImportNode* parent, IGroupDialogs& dialogs) {
    if (!parent) return nullptr;
    std::string proposal = MakeUniqueChildName(parent, "Group");
    while (true) {
        const auto answer = dialogs.RunAddGroupDialog(proposal);
        if (!answer) return nullptr;
        if (IsUniqueChildName(parent, answer->first, true, false))
            return CreateExportGroup(parent, answer->first, answer->second);
        proposal = answer->first;
    }
}

bool TSiemensTrees::AddGroupCommand(IGroupDialogs& dialogs) {
    if (!IsContainer(currentCategory)) return false;
    // Kept in a local because the new group becomes the current node before the work is done,
    // while the parent still has to be expanded.
    TImportNode* parent = currentExportNode;
    TImportNode* group = AddExportGroupNode(parent, dialogs);
    if (!group) return false;
    SaveImportUndoSnapshot();
    RefreshExportImageKinds();
    exportTree.SetExpanded(parent, true);
    SetCurrentExportNode(group);
    exportTree.SetExpanded(group, true);
    exportTree.SetFocused(group);
    return true;
}

// Returns true only for a real change. Cancelling, or confirming the old name and comment, changes
// nothing and adds no undo step.
bool TSiemensTrees::RenameCommand(IGroupDialogs& dialogs) {
    if (currentCategory != "Tag" && currentCategory != "Group") return false;
    TImportNode* node = currentExportNode;
    const std::string oldName = NodeValue(node, "NameInTree");
    const std::string oldComment = NodeValue(node, "Description");
    if (oldName.empty()) return false;
    std::string name = oldName;
    while (true) {
        const auto answer = dialogs.RunRenameGroupDialog(name, oldComment);
        if (!answer) return false;
        if (IsUniqueChildName(node, answer->first, true, true)) {
            if (answer->first == oldName && answer->second == oldComment) return false;
            node->Record()->SetValue("NameInTree", answer->first);
            node->Record()->SetValue("Description", answer->second);
            exportTree.NodeChanged(node);
            SaveImportUndoSnapshot();
            return true;
        }
        name = answer->first;
    }
}

// The node to focus once this one is deleted. With children A, B, C, deleting B gives A, and
// deleting A gives B; an only child gives its parent.
TImportNode* TSiemensTrees::NeighbourForFocus(TImportNode* node) {
    if (TImportNode* previous = PreviousSibling(node)) return previous;
    if (TImportNode* next = node->NextSibling()) return next;
    return node->Parent();
}

// Undoes MarkMoved, in the tree and in the record alike, since ReturnGroupTags reapplies the
// recorded values right after. The null test matters for groups made by CreateExportGroup, which
// links no source node.
void TSiemensTrees::ReturnToSource(TImportNode* sourceNode) {
    if (!sourceNode || !sourceNode->Record()) return;
    sourceNode->Record()->SetValue("CheckType", "2");
    sourceNode->Record()->SetValue("CheckState", "0");
    source.SetCheckType(sourceNode, TCheckType::CheckBox);
    source.SetCheckState(sourceNode, TCheckState::Unchecked);
    source.SetHidden(sourceNode, false);
}

void TSiemensTrees::ReturnGroupTags(TImportNode* group) {
    std::vector<TImportNode*> subtree;
    CollectPostOrder(group, subtree);
    // The records are noted while the nodes still exist, because after DeleteNode there is no node
    // left to ask for them.
    std::vector<util::ImportNodeRecord*> records;
    for (TImportNode* node : subtree) {
        if (!node->Record()) continue;
        ReturnToSource(node->Record()->sourceNode);
        records.push_back(node->Record());
    }
    ReapplySourceCheckStates();
    exportTree.DeleteNode(group);
    // Removed only after the nodes that pointed at them are gone.
    for (const auto* record : records) exportRecords.Remove(record);
}

bool TSiemensTrees::DeleteCommand() {
    TImportNode* node = currentExportNode;
    if (!node || (currentCategory != "Group" && currentCategory != "Tag")) return false;
    // Must be found before the deletion, as it is read from the siblings of the node being
    // deleted.
    TImportNode* candidate = NeighbourForFocus(node);
    ReturnGroupTags(node);
    exportTree.SetFocused(candidate);
    SaveImportUndoSnapshot();
    // The old current node no longer exists; without this the next command would work on a
    // dangling pointer.
    SetCurrentExportNode(candidate);
    return true;
}

void TSiemensTrees::RestoreTree(util::TImportTree& tree, TImportNode* root, util::TImportRecordList& list,
                                const util::TImportTreeSnapshot& snapshot, int32_t focusIndex) {
    util::RestoreImportSnapshot(tree, snapshot, root, list);
    TImportNode* focus = util::GetNodeByAbsoluteIndex(tree, focusIndex);
    // An index that matches no node falls back to the first top-level node, so the focus is not
    // left on nothing.
    tree.SetFocused(focus ? focus : tree.FirstTopLevel());
}

bool TSiemensTrees::Restore(bool redo) {
    const util::SAVE_STATE_ST3* step = redo ? undo.StepImportRedo() : undo.StepImportUndo();
    // Leaves before anything is cleared, so a failed step keeps both trees as they are.
    if (!step) return false;
    ResetImportTrees();
    RestoreTree(source, sourceRoot, sourceRecords, step->snapshot1, step->focusIndex1);
    source.ForEach([this](TImportNode* node) {
        if (node != sourceRoot) InitSourceNode(node);
    });
    RestoreTree(exportTree, exportRoot, exportRecords, step->snapshot2, step->focusIndex2);
    // Follows the restored focus, replacing the root that ResetImportTrees had made current.
    SetCurrentExportNode(exportTree.Focused());
    RefreshExportImageKinds();
    util::SetExpandedStates(source, step->expanded1);
    util::SetExpandedStates(exportTree, step->expanded2);
    // Has to come after InitSourceNode, which gives every supported tag a box; the recorded values
    // then take it away again from the tags already moved.
    ReapplySourceCheckStates();
    return true;
}

TCommandStates TSiemensTrees::CommandStates(bool fileLoaded) const {
    TCommandStates s;
    s.undo = undo.CanUndoImport();
    s.redo = undo.CanRedoImport();
    s.addGroup = IsContainer(currentCategory);
    s.rename = currentCategory == "Tag" || currentCategory == "Group";
    s.remove = s.rename;
    s.move = CanMoveCheckedTags();
    const bool filled = sourceRoot && sourceRoot->ChildCount() > 0;
    // A loaded file or a filled source tree is enough to enable the command; the hint names which
    // of the two it would clear, and is empty when neither is there.
    s.disconnect = fileLoaded || filled;
    s.disconnectHint = fileLoaded && filled ? "Разорвать соединение и очистить дерево экспорта"
                       : fileLoaded         ? "Разорвать соединение"
                       : filled             ? "Очистить дерево экспорта"
                                            : "";
    return s;
}

// A tag of an unsupported type gets neither a check box nor an expand button.
void TSiemensTrees::InitSourceNode(TImportNode* node) {
    if (NodeCategory(node) != "Tag")
        source.SetHasChildren(node, true);
    else if (IsSupportedDataType(NodeValue(node, "DataType")).first)
        source.SetCheckType(node, TCheckType::CheckBox);
}

}  // namespace qrv::siemens
