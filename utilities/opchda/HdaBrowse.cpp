/*
 * Reads the items of an OPC HDA server into a check-box tree and turns the ticked tags into CSV
 * rows. btnConnectClick clears the old state, connects and calls ReadItems, which feeds each item
 * ID to THdaElementList, adds the attributes and hands the finished list to BuildTree. Elements
 * refer to their parents just by level and order, so the list must not be reordered on the way.
 * Export is a separate path: collect the ticked tags, build the rows, write the file.
 */
#include "HdaBrowse.h"

#include "HdaValues.h"
#include "ImportTreeDepth.h"
#include "ServerNotFound.h"
#include "core/SplitText.h"
#include "win/TextCodec.h"

namespace qrv::hdaimport {
namespace {

using util::NodeValue;
using util::TCheckType;
using util::TImportNode;

constexpr int kUndoSlots = 256;
constexpr int kPauseMs = 1000;
constexpr int kProgressEvery = 200;
constexpr int kRootImage = 0;
constexpr int kGroupImage = 3;
constexpr uint32_t kDataTypeAttribute = 1;
constexpr uint32_t kDescriptionAttribute = 2;
// Joins the fields of an element's record and of its Variables text. Fields are read back by
// position, so writer and reader must keep the same order.
const char* const kSeparator = "{###}";

// A missing field reads as empty, so a short record does not index past the end.
std::string Field(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : ""; }

// The value of the first "key=" line.
std::string LineValue(const std::vector<std::string>& lines, const std::string& key) {
    for (const auto& line : lines)
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    return "";
}

// Item ids nest as deep as their dots: the walks keep their own stack.
void Collect(const util::TImportTree& tree, std::vector<THdaCollectedTag>& tags) {
    tree.ForEach([&tags](TImportNode* node) {
        // The category test is needed besides TypeNode: MarkGroups turns a tag with children into
        // a group but leaves its TypeNode filled.
        if (NodeValue(node, "TypeNode").empty() || util::NodeCategory(node) != "Tag" ||
            node->CheckState() != util::TCheckState::Checked)
            return;
        std::vector<std::string> names{NodeValue(node, "NameInTree")};
        // The walk stops before the node directly below the root, so the tag of "Plant.Line.Temp"
        // is named "Line.Temp". The complete ID travels separately as the item ID.
        for (const TImportNode* a = node->Parent(); a && a->Parent() && a->Parent()->Parent(); a = a->Parent())
            names.push_back(NodeValue(a, "NameInTree"));
        std::string name;
        // The names were gathered from the tag upwards, hence the reversed walk.
        for (auto part = names.rbegin(); part != names.rend(); ++part) name += (name.empty() ? "" : ".") + *part;
        tags.push_back({NodeValue(node, "TypeNode"), name, NodeValue(node, "Variables")});
    });
}

}  // namespace

std::pair<std::string, std::string> SplitHdaServerText(const std::string& text) {
    const size_t slash = text.find('\\');
    if (slash == std::string::npos) return {"localhost", text};
    return {text.substr(0, slash), text.substr(slash + 1)};
}

// Compares the ID with the path cached from the previous one and adds only what is new. "A.B.T1"
// gives groups A and B and tag T1 at levels 0, 1 and 2; a following "A.B.T2" adds just T2 at level
// 2. The returned index stays valid as the list grows, which a reference would not.
size_t THdaElementList::AddItem(const std::string& itemId) {
    const auto segments = SplitTextToList(itemId, ".");
    if (segments_.size() < segments.size()) segments_.resize(segments.size());
    // The segments after the first that differs are cleared once: they are
    // all new then, however many there are.
    bool cleared = false;
    for (size_t i = 0; i < segments.size(); ++i) {
        const bool last = i + 1 == segments.size();
        const std::string& segment = segments[i];
        if (last) {
            // The last segment gets an element even when it equals the cached one. It is cached
            // too, so "A.B" followed by "A.B.C" adds no group B: C lands below the tag B, which
            // MarkGroups later makes a group.
            segments_[i] = segment;
        } else {
            if (segments_[i] == segment) continue;
            // Without clearing, "X.B.T2" after "A.B.T1" would find the old B still cached and add
            // no group B below X.
            if (!cleared)
                for (size_t k = i; k < segments_.size(); ++k) segments_[k].clear();
            cleared = true;
            segments_[i] = segment;
        }
        THdaElement e;
        e.level = int(i);
        const std::string id = last ? itemId : "";
        e.record = std::string(last ? "Variable" : "Object") + kSeparator + id + kSeparator + segment + kSeparator +
                   segment + kSeparator + "none" + kSeparator;
        elements_.push_back(std::move(e));
    }
    return elements_.size() - 1;
}

// Has to run before BuildTree, since AddNode copies these fields into the node's record. With
// nothing read, variables becomes "float{###}ReadOnly{###}{###}": the empty description keeps its
// place.
void SetHdaItemAttributes(THdaElement& tag, const std::vector<std::string>& lines) {
    tag.dataType = LineValue(lines, "Data Type");
    if (tag.dataType.empty()) tag.dataType = "float";
    tag.description = LineValue(lines, "Description");
    tag.variables = tag.dataType + kSeparator + "ReadOnly" + kSeparator + tag.description + kSeparator;
}

int HdaKindImageIndex(const std::string& kind, const std::string& dataType) {
    if (kind == "View") return 18;
    if (kind == "Object") return 2;
    if (kind == "Variable") return dataType == "string" ? 6 : dataType == "bool" ? 5 : 4;
    if (kind == "Method") return 21;
    if (kind == "ObjectType") return 22;
    if (kind == "VariableType") return 23;
    if (kind == "ReferenceType") return 24;
    if (kind == "DataType") return 25;
    return 3;
}

int HdaTagImageIndex(const std::string& dataType) {
    return dataType == "bool" ? 5 : dataType == "string" ? 6 : 4;
}

std::vector<THdaCollectedTag> CollectCheckedHdaTags(const util::TImportTree& tree) {
    std::vector<THdaCollectedTag> tags;
    Collect(tree, tags);
    return tags;
}

THdaImportRows BuildHdaImportRows(const std::vector<THdaCollectedTag>& tags) {
    THdaImportRows result;
    for (const auto& tag : tags) {
        // A character that Windows-1251 lacks does not survive the round trip, so any difference
        // means the file could not hold this ID. Only the ID is tested, not the name or the
        // description.
        if (win::Windows1251ToUtf8(win::Utf8ToWindows1251(tag.itemId)) != tag.itemId) {
            result.leftOut.push_back(tag.name);
            continue;
        }
        const auto variables = SplitTextToList(tag.variables, kSeparator);
        result.rows.push_back({tag.name, Field(variables, 0), Field(variables, 1), Field(variables, 2), tag.itemId});
    }
    return result;
}

util::TResultWrite WriteHdaImportCsv(const std::string& path, const std::vector<util::TImportRow>& rows,
                                     const util::TUtilityContext& context) {
    // The column titles must stay in the order in which BuildHdaImportRows fills a row.
    const util::TResultFilePolicy policy{{"Name", "DataType", "Access", "Comment", "NameOpcTag"},
                                         true,
                                         false,
                                         "Не определен файл для сохранения",
                                         "Не удвлось сохранить в"};
    return util::WriteImportResultFile(path, rows, policy, context.showMessage);
}

// Keeps references to the library, the context and the view, which must outlive this object.
// Nothing called here touches view_, so a form may pass itself while it is still being
// constructed.
THdaBrowse::THdaBrowse(IHdaLibrary& library, const util::TUtilityContext& context, util::ITagImportView& view,
                       std::function<uint64_t()> now)
    : library_(library), context_(context), view_(view), now_(std::move(now)) {
    ResetSourceTree();
    InitUndoRing();
}

void THdaBrowse::InitUndoRing() { undo_.InitImportUndoRing(kUndoSlots); }

void THdaBrowse::ResetSourceTree() {
    // The nodes point to entries of records_, so the tree is emptied before the records. elements_
    // and tagCount_ are left alone; btnConnectClick resets them.
    tree_.Clear();
    records_.Clear();
    root_ = tree_.AddChild(nullptr,
                           records_.Add({"Category=Main", "NameInTree=" + T("Импортируемые теги")}, kRootImage));
    tree_.SetFocused(root_);
    tree_.SetHasChildren(root_, false);
}

void THdaBrowse::ShowReadProgress(int count) {
    view_.ShowProgressText(T("Чтение тегов") + (count == 0 ? "" : " " + std::to_string(count)));
    view_.ProcessMessages();
}

// Adds one node and its record below the parent. Groups get a tri-state box and no TypeNode; tags
// get a plain check box, carry the item ID as TypeNode and are counted for the progress text.
TImportNode* THdaBrowse::AddNode(TImportNode* parent, const THdaElement& e) {
    const auto fields = SplitTextToList(e.record, kSeparator);
    const std::string kind = Field(fields, 0), itemId = Field(fields, 1), segment = Field(fields, 2);
    const int image = HdaKindImageIndex(kind, e.dataType);
    if (kind != "Variable") {
        TImportNode* node = tree_.AddChild(
            parent, records_.Add({"Category=Group", "NameInTree=" + segment, "TypeNode=", "Description=",
                                  "FullName=" + segment, "ImageIndex=" + std::to_string(image)},
                                 image));
        tree_.SetCheckType(node, TCheckType::TriState);
        return node;
    }
    TImportNode* node = tree_.AddChild(
        parent, records_.Add({"Category=Tag", "NameInTree=" + segment, "TypeNode=" + itemId, "BrowseName=" + segment,
                              "Description=" + e.description, "DataType=" + e.dataType, "FullName=" + itemId,
                              "Variables=" + e.variables, "ImageIndex=" + std::to_string(image)},
                             image));
    tree_.SetCheckType(node, TCheckType::CheckBox);
    // Refreshing at 200, 400 and so on keeps the form responsive without a redraw for each tag.
    if (++tagCount_ % kProgressEvery == 0) ShowReadProgress(tagCount_);
    return node;
}

// Needs at least one element, which BuildTree checks. For levels 0, 1, 2, 2, 1 the second 2
// becomes a sibling of the first, and the final 1 closes the deeper branch and joins the earlier
// 1. A jump from 0 to 2 opens a single branch, so tree depth is the size of the stack, not the
// element's level.
void THdaBrowse::AddHdaBranches() {
    // The branches open from the root to the element last added: its parent,
    // its level and the last node added at that level.
    struct TBranch {
        TImportNode* parent;
        int level;
        TImportNode* last;
    };
    std::vector<TBranch> open{{root_, elements_[0].level, AddNode(root_, elements_[0])}};
    for (size_t i = 1; i < elements_.size(); ++i) {
        const THdaElement& next = elements_[i];
        while (!open.empty() && next.level < open.back().level) open.pop_back();
        // An element above the level of the first one has no branch to join; the build ends there.
        if (open.empty()) return;
        TBranch& branch = open.back();
        // Below the deepest level an import tree holds nothing is added.
        if (next.level > branch.level && util::AtDeepestImportLevel(open.size())) {
            // The branch stays as it is, so further deeper elements are dropped as well until the
            // level comes back up. Only the first affected node is remembered for the message.
            if (leftOut_.empty()) leftOut_ = NodeValue(branch.last, "NameInTree");
        } else if (next.level > branch.level) {
            // The push may reallocate the stack, so branch must not be used after it.
            open.push_back({branch.last, next.level, AddNode(branch.last, next)});
        } else {
            branch.last = AddNode(branch.parent, next);
        }
    }
}

// Runs once the whole tree stands, because only then are the child counts final. A tag that gained
// children stops being exportable here, as Collect accepts only the category "Tag".
void THdaBrowse::MarkGroups() {
    tree_.ForEach([this](TImportNode* node) {
        if (node->ChildCount() == 0) return;
        node->Record()->SetValue("Category", "Group");
        node->Record()->imageIndex = kGroupImage;
        tree_.SetCheckType(node, TCheckType::TriState);
        tree_.NodeChanged(node);
    });
}

void THdaBrowse::BuildTree(std::vector<THdaElement> elements) {
    elements_ = std::move(elements);
    leftOut_.clear();
    if (!elements_.empty()) AddHdaBranches();
    MarkGroups();
}

// Reads all items over an open connection, builds the tree and closes the connection. The
// attributes are complete before BuildTree runs, since nodes are not updated from the elements
// afterwards.
void THdaBrowse::ReadItems(int handle) {
    const int attributeCount = library_.AttributeCount(handle);
    const int itemCount = library_.ItemCount(handle);
    view_.Wait(kPauseMs);
    view_.ShowProgressText(T("Соединение установлено") + ". " + T("Чтение тегов"));
    if (itemCount > 0) {
        view_.SetEnabled(util::TImportControl::Select1, true);
        view_.SetEnabled(util::TImportControl::Select2, true);
    }
    ShowReadProgress(0);
    THdaElementList list;
    for (int index = 0; index < itemCount; ++index) {
        const auto itemId = library_.ItemId(handle, index);
        // An item without a readable ID is passed over and gives neither node nor count.
        if (!itemId) continue;
        const size_t tag = list.AddItem(*itemId);
        const int itemHandle = library_.ItemHandle(handle, *itemId, index);
        std::vector<std::string> lines;
        for (int k = 0; k < attributeCount; ++k) {
            const uint64_t now = now_();
            const uint32_t id = library_.AttributeId(handle, k);
            // Each attribute has its own try block: a failed read falls back to a default line and
            // the item's other attributes are still read.
            try {
                com::VARIANT value;
                const bool read = library_.ReadAttribute(handle, itemHandle, id, now, now, value);
                if (read && id == kDataTypeAttribute) lines.push_back("Data Type=" + FormatAttributeValue(value, true));
                if (read && id == kDescriptionAttribute)
                    lines.push_back("Description=" + FormatAttributeValue(value, false));
                com::VariantClear(&value);
            } catch (const std::exception&) {
                if (id == kDataTypeAttribute) lines.push_back("Data Type=float");
                if (id == kDescriptionAttribute) lines.push_back("Description=");
            }
        }
        // The element is reached by index because AddItem may have moved the list's storage.
        SetHdaItemAttributes(list.Elements()[tag], lines);
    }
    // The list is moved away here; what follows works with elements_.
    BuildTree(std::move(list.Elements()));
    if (!leftOut_.empty())
        context_.showMessage(util::ImportTreeDepthMessage(context_, leftOut_));
    ShowReadProgress(tagCount_);
    const bool any = !elements_.empty();
    view_.SetEnabled(util::TImportControl::Yes, any);
    view_.Wait(kPauseMs);
    view_.SetStatusText(T("Соединение с сервером") + " " + view_.ServerText() + " " + T("установлено"));
    view_.SetEnabled(util::TImportControl::AddAll, any);
    view_.SetEnabled(util::TImportControl::DelAll, any);
    library_.Disconnect(handle);
    view_.Wait(kPauseMs);
}

// Runs one complete connection attempt, whatever state the last one left. Both outcomes come
// together at the end, where the progress text is hidden and the Connect and No buttons return.
void THdaBrowse::btnConnectClick() {
    view_.SetStatusText("");
    view_.SetBusyCursor(true);
    ResetSourceTree();
    InitUndoRing();
    elements_.clear();
    tagCount_ = 0;
    // Connect is disabled before messages are processed, so a second click handled during the read
    // cannot start another one on the same tree.
    view_.SetEnabled(util::TImportControl::Connect, false);
    view_.SetEnabled(util::TImportControl::Yes, false);
    view_.SetEnabled(util::TImportControl::No, false);
    view_.ShowProgressText(T("Попытка установления соединения"));
    view_.ProcessMessages();
    // The library is initialized on the first attempt only and stays so for later ones.
    if (!initialized_) {
        library_.Initialize();
        initialized_ = true;
    }
    view_.SetEnabled(util::TImportControl::Select1, false);
    view_.SetEnabled(util::TImportControl::Select2, false);
    const auto [host, progId] = SplitHdaServerText(view_.ServerText());
    const int handle = library_.Connect(host, progId);
    // Both 0 and -1 count as no connection; no items are read and Disconnect is not called.
    if (handle == 0 || handle == -1) {
        view_.SetStatusText(opcclient::ServerNotFoundText(context_));
        view_.SetEnabled(util::TImportControl::AddAll, false);
        view_.SetEnabled(util::TImportControl::DelAll, false);
    } else {
        ReadItems(handle);
    }
    view_.HideProgress();
    view_.SetEnabled(util::TImportControl::No, true);
    view_.SetEnabled(util::TImportControl::Connect, true);
    view_.SetBusyCursor(false);
}

}  // namespace qrv::hdaimport
