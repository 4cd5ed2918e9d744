/*
 * Applies bulk edits to the tags of one branch, working on a private copy of it. The constructor
 * copies the branch through JSON and fills items_, ticked_ and originals_, which run parallel by
 * index. Apply changes the ticked copies and flags the kind of change; WriteBack then carries the
 * flagged keys into the real tree. Copies find their originals through AbsoluteIndex, read as a
 * position in the tree's traversal order, so that order must not change in between.
 */
#include "tree/GroupOperations.h"

#include <algorithm>

#include "model/NodeKinds.h"
#include "model/NodeNames.h"
#include "package/NodeJson.h"

namespace qrv::drivercraft {
namespace {

struct Coded {
    const char* Name;
    uint32_t Code;
};
// The position in the table is the index the choice lists use, and it does not follow the code:
// index 13 is tdByteString with code 4096. Reordering entries changes what a stored index means.
constexpr Coded DataTypes[] = {{"tdBool", 1},     {"tdInt32", 2},     {"tdUint32", 4},     {"tdFloat", 8},
                               {"tdDouble", 16},  {"tdString", 32},   {"tdInt64", 128},    {"tdUInt64", 256},
                               {"tdByte", 512},   {"tdSByte", 1024},  {"tdInt16", 8192},   {"tdUInt16", 16384},
                               {"tdDateTime", 2048}, {"tdByteString", 4096}};
constexpr Coded Accesses[] = {{"taReadWrite", 1}, {"taRead", 2}, {"taWrite", 4}};

std::vector<std::string> NamesOf(const Coded* begin, const Coded* end) {
    std::vector<std::string> names;
    for (const Coded* c = begin; c != end; ++c) names.push_back(c->Name);
    return names;
}

// The name of exactly that code; the number itself for any other value.
std::string NameOfCode(const Coded* begin, const Coded* end, const std::string& value) {
    // Compared as text, so "2" gives tdInt32 while a sum of codes such as "3" comes back as "3".
    for (const Coded* c = begin; c != end; ++c)
        if (value == std::to_string(c->Code)) return c->Name;
    return value;
}

std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement) {
    // An empty search is found at every position, so the loop would never end.
    if (search.empty()) return text;
    // The search resumes behind the inserted text, so a replacement containing the search text is
    // not replaced again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
    return text;
}

// Gives -1 when stoi cannot read the value; callers treat that as having no original.
int PositionOf(const TreeNode* item) {
    try {
        return std::stoi(item->Properties().Value("AbsoluteIndex"));
    } catch (...) {
        return -1;
    }
}

// An empty value removes the key's line.
void CopyKey(const TPropertyList& from, TPropertyList& to, const char* key) { to.SetValue(key, from.Value(key)); }

}  // namespace

// One object for the whole run, returned by reference, so what one caller changes the next one
// finds.
GroupOperationSettings& GroupOperationMemory() {
    static GroupOperationSettings settings;
    return settings;
}

const std::vector<std::string>& GroupDataTypeNames() {
    static const std::vector<std::string> names = NamesOf(std::begin(DataTypes), std::end(DataTypes));
    return names;
}
// An index outside the table, such as -1 for no selection, falls back to the first entry, here
// code 1.
uint32_t GroupDataTypeCode(int index) {
    return index >= 0 && size_t(index) < std::size(DataTypes) ? DataTypes[index].Code : DataTypes[0].Code;
}
const std::vector<std::string>& GroupAccessNames() {
    static const std::vector<std::string> names = NamesOf(std::begin(Accesses), std::end(Accesses));
    return names;
}
uint32_t GroupAccessCode(int index) {
    return index >= 0 && size_t(index) < std::size(Accesses) ? Accesses[index].Code : Accesses[0].Code;
}

// A null node leaves every list empty, and the other methods then find nothing to do. originals_
// points into the given tree, so its nodes must outlive this object's name checks.
GroupOperationsWork::GroupOperationsWork(const ProtocolTree& tree, const TreeNode* node) {
    if (!node) return;
    config::JsonPtr tags = BuildTagsJson(tree, node);
    // The copies hang below a holder node of their own, which is no item.
    TreeNode* holder = AppendNodeWithRecord(copy_, nullptr);
    AddNodesFromJson(copy_, holder, tags.get());
    for (TreeNode* n = copy_.Tree.GetNext(holder); n; n = copy_.Tree.GetNext(n)) items_.push_back(n);
    ticked_.assign(items_.size(), false);
    std::vector<TreeNode*> byPosition;
    // Node number n of the traversal lands at index n: an AbsoluteIndex of "3" means the fourth
    // node.
    for (TreeNode* n = tree.Tree.GetFirst(); n; n = tree.Tree.GetNext(n)) byPosition.push_back(n);
    for (const TreeNode* item : items_) {
        // Only tags get an original; other items store null to keep the lists parallel.
        const int position = IsTag(item) ? PositionOf(item) : -1;
        originals_.push_back(position >= 0 && size_t(position) < byPosition.size() ? byPosition[size_t(position)]
                                                                                  : nullptr);
    }
}

TreeNode* GroupOperationsWork::OriginalOf(const TreeNode* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return originals_[i];
    return nullptr;
}

// Checks the siblings in the real tree, since some may lie outside the copied branch. A sibling
// that was copied counts with its name in the copy: once T1 has become T2 there, another tag may
// take T1.
bool GroupOperationsWork::SiblingHasName(const TreeNode* item, const std::string& name) const {
    const TreeNode* original = OriginalOf(item);
    const TreeNode* parent = original ? original->Parent() : nullptr;
    if (!parent) return false;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const TreeNode* sibling = parent->Child(i);
        if (sibling == original) continue;
        std::string current = sibling->Properties().Value("NameInTree");
        for (size_t j = 0; j < originals_.size(); ++j)
            if (originals_[j] == sibling) current = items_[j]->Properties().Value("NameInTree");
        if (current == name) return true;
    }
    return false;
}

bool GroupOperationsWork::IsTag(const TreeNode* item) const { return IsCategory(item, CategoryTag); }

// A tag reports its own tick. A group is checked only if every tag below it is ticked, and one
// without tags is unchecked.
bool GroupOperationsWork::IsChecked(const TreeNode* item) const {
    bool anyTag = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        const TreeNode* n = items_[i];
        bool below = false;
        for (const TreeNode* p = n; p; p = p->Parent())
            if (p == item) below = true;
        if (!below || !IsTag(n)) continue;
        anyTag = true;
        if (!ticked_[i]) return false;
    }
    return anyTag;
}

// Sets the item and everything below it by walking up from each item. Ticks on groups are stored
// too, but IsChecked and TickedTags look only at tags.
void GroupOperationsWork::SetChecked(TreeNode* item, bool checked) {
    for (size_t i = 0; i < items_.size(); ++i)
        for (const TreeNode* p = items_[i]; p; p = p->Parent())
            if (p == item) {
                ticked_[i] = checked;
                break;
            }
}

std::vector<TreeNode*> GroupOperationsWork::TickedTags() const {
    std::vector<TreeNode*> tags;
    for (size_t i = 0; i < items_.size(); ++i)
        if (ticked_[i] && IsTag(items_[i])) tags.push_back(items_[i]);
    return tags;
}

std::string GroupOperationsWork::ColumnText(const TreeNode* item, int operation) const {
    if (!IsTag(item)) return {};
    const TPropertyList& list = item->Properties();
    switch (operation) {
        case OpRename: return list.Value("NameInTree");
        case OpComments: return list.Value("Help");
        case OpDataType: return NameOfCode(std::begin(DataTypes), std::end(DataTypes), list.Value("DataType"));
        case OpAccess: return NameOfCode(std::begin(Accesses), std::end(Accesses), list.Value("Access"));
        case OpEditType: {
            uint32_t bits = 0;
            // A value that is no number counts as no permissions and gives an empty text. A value
            // of 5 has bits 0 and 2 set and joins those two names with a comma.
            try {
                bits = uint32_t(std::stoul(list.Value("EditType")));
            } catch (...) {
                bits = 0;
            }
            std::string text;
            for (int i = 0; i < 4; ++i)
                if (bits & (1u << i)) text += (text.empty() ? "" : ",") + std::string(GroupEditNames[i]);
            return text;
        }
        default: return {};
    }
}

void GroupOperationsWork::Apply(int operation, const GroupOperationSettings& s) {
    if (operation < OpRename || operation > OpEditType) return;
    // OpEditType shares the flag of OpAccess, which is why WriteBack copies both keys for it.
    applied_[size_t(std::min(operation, int(OpAccess)))] = true;
    for (TreeNode* tag : TickedTags()) {
        TPropertyList& list = tag->Properties();
        switch (operation) {
            case OpRename: {
                // The search text is the same for all tags, so none could change.
                if (s.RenameSearch.empty()) return;
                const std::string name = ReplaceAll(list.Value("NameInTree"), s.RenameSearch, s.RenameReplace);
                // An emptied name would lose the tag's name, one the server
                // refuses would break the package: it stays as it was.
                if (name.empty() || NodeNameRefusal(CategoryTag, name) || SiblingHasName(tag, name)) break;
                // Both keys get the new name, and WriteBack copies them as a pair.
                list.SetValue("NameInTree", name);
                list.SetValue("Name", name);
                break;
            }
            case OpComments: {
                const std::string help = list.Value("Help");
                // Modes 1 and 2 use the search field as the text to add: "x" on "ab" gives "xab"
                // or "abx". Any other mode replaces.
                if (s.CommentMode == 1) list.SetValue("Help", s.CommentSearch + help);
                else if (s.CommentMode == 2) list.SetValue("Help", help + s.CommentSearch);
                else list.SetValue("Help", ReplaceAll(help, s.CommentSearch, s.CommentReplace));
                break;
            }
            case OpDataType: list.SetValue("DataType", std::to_string(GroupDataTypeCode(s.DataTypeIndex))); break;
            case OpAccess: list.SetValue("Access", std::to_string(GroupAccessCode(s.AccessIndex))); break;
            case OpEditType: {
                // Builds the whole value anew instead of merging it with the old one; permissions
                // 0 and 3 give 1 + 8 = 9.
                uint32_t bits = 0;
                for (int i = 0; i < 4; ++i)
                    if (s.EditPermissions[size_t(i)]) bits |= 1u << i;
                list.SetValue("EditType", std::to_string(bits));
                break;
            }
            default: break;
        }
    }
}

// After either OpAccess or OpEditType both report true, as they share a flag.
bool GroupOperationsWork::Applied(int operation) const {
    return operation >= OpRename && operation <= OpEditType && applied_[size_t(std::min(operation, int(OpAccess)))];
}

// Goes over all tags, not just the ticked ones, because ticks may have changed since Apply. Tags
// that were not edited write back the value they were copied with.
void GroupOperationsWork::WriteBack(ProtocolTree& tree) const {
    // Rows are indexed by the flag's slot in applied_, so their order must match the operations.
    static const std::vector<std::vector<const char*>> keys = {
        {"Name", "NameInTree"}, {"Help"}, {"DataType"}, {"Access", "EditType"}};
    std::vector<TreeNode*> byPosition;
    for (TreeNode* n = tree.Tree.GetFirst(); n; n = tree.Tree.GetNext(n)) byPosition.push_back(n);
    for (size_t flag = 0; flag < applied_.size(); ++flag) {
        if (!applied_[flag]) continue;
        for (const TreeNode* item : items_) {
            if (!IsTag(item)) continue;
            const int position = PositionOf(item);
            // A copy whose position is unreadable or beyond the tree is skipped.
            if (position < 0 || size_t(position) >= byPosition.size()) continue;
            for (const char* key : keys[flag]) CopyKey(item->Properties(), byPosition[size_t(position)]->Properties(), key);
        }
    }
}

}  // namespace qrv::drivercraft
