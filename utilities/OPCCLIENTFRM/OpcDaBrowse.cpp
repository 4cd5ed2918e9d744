/*
 * Walks an OPC DA server's address space and turns its branches and items into records and tree
 * nodes. The base class holds the COM interfaces, the name listing, the item validation and the
 * guarded moves, and the two derived browsers decide which levels are visited. At each level
 * branches become group nodes first, then leaf names are resolved to item IDs, validated in one
 * batch and added as tag nodes. The counter, the bad groups, the validate mode and the watchdogs
 * live in the shared state, so they outlast a single browser. A move must first succeed in the
 * watchdog, and path_ follows the browser's own position.
 */
#include "OpcDaBrowse.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "ImportTreeDepth.h"
#include "OpcDaNames.h"
#include "com/TaskAllocator.h"
#include "win/TextCodec.h"

namespace qrv::opcclient {

using namespace com;
using util::TCheckType;
using util::TImportNode;

namespace {

std::string Join(const std::vector<std::string>& list, const char* separator) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) text += (i ? separator : "") + list[i];
    return text;
}

std::string Text(const char16_t* text) { return text ? win::Utf16ToUtf8(text) : std::string(); }

// A steady clock does not jump when the system time is set, so the time differences taken in Guard
// stay valid.
uint64_t SteadyMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

std::u16string GroupName(uint64_t ticks) { return win::Utf8ToUtf16("Group" + std::to_string(ticks)); }

// Accepts null for either array. The blobs go first, because their pointers can be reached only
// through the results array.
void FreeResults(OPCITEMRESULT* results, HRESULT* errors, DWORD count) {
    if (results)
        for (DWORD i = 0; i < count; ++i) CoTaskMemFree(results[i].pBlob);
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
}

}  // namespace

// The item ID is written twice, under NameTagForQRV and under FullNameTag, while the name shown in
// the tree is the short browse name.
std::vector<std::string> TagRecordLines(const std::string& name, size_t index, const std::string& id,
                                        const std::string& type, const std::string& access,
                                        const std::string& comment) {
    return {"NameInTree=" + name,    "indexinlist=" + std::to_string(index), "Category=Tag",
            "NameTagForQRV=" + id,   "STypeTag=" + type,                     "SDataAccess=" + access,
            "Comment=" + comment,    "FullNameTag=" + id};
}

// The one-based First becomes a zero-based start, and a First of 0 counts as 1. With First 1001
// and Count 1000, first_ is 1000 and the window covers the numbers 1000 to 1999.
TOpcBrowserBase::TOpcBrowserBase(util::TImportRecordList& records, util::TImportTree& tree, TBrowseShared& shared,
                                 TBrowseHost host, TBrowseOptions options, IOPCServer* server, bool syncIo)
    : records_(records),
      tree_(tree),
      shared_(shared),
      host_(std::move(host)),
      limit_(options.Limit),
      count_(options.Count),
      first_(options.First ? options.First - 1 : 0),
      useGroups_(options.UseGroups),
      syncIo_(syncIo),
      server_(server) {
    // The defaults must be in place before AddTemporaryGroup below, which calls Ticks without
    // testing it.
    if (!host_.Ticks) host_.Ticks = SteadyMs;
    if (!host_.Sleep) host_.Sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    if (!server_ || FAILED(server_->QueryInterface(IOPCBrowseServerAddressSpace::Iid, browse_.OutVoid())) || !browse_)
        throw TBrowseError("QueryInterface(IID_IOPCBrowseServerAddressSpace)");
    if (!AddTemporaryGroup(group_, items_, groupHandle_)) throw TBrowseError("AddGroup");
    if (syncIo_ && (FAILED(group_->QueryInterface(IOPCSyncIO::Iid, sync_.OutVoid())) || !sync_)) {
        // Without IOPCSyncIO the browser keeps none of its interfaces: its
        // first server call ends the browse.
        server_->RemoveGroup(groupHandle_, FALSE);
        items_.Reset();
        group_.Reset();
        browse_.Reset();
    } else if (FAILED(server_->QueryInterface(IOPCItemProperties::Iid, properties_.OutVoid())) || !properties_) {
        throw TBrowseError("QueryInterface(IID_IOPCItemProperties)");
    }
    // The slot belongs to the shared state and may still hold the watchdog of an earlier browser.
    // That one is abandoned before its place is taken.
    auto& slot = Slot();
    if (slot) slot->Abandon();
    slot = std::make_unique<TTHROPCBrowser>(host_.ServerText ? host_.ServerText() : std::string());
}

TOpcBrowserBase::~TOpcBrowserBase() {
    items_.Reset();
    // An empty group_ means that the constructor has already removed the group, so it is not
    // removed a second time.
    if (server_ && group_) server_->RemoveGroup(groupHandle_, FALSE);
}

// On success the caller owns the group and must remove it by its handle. On failure nothing is
// left on the server and there is nothing to undo.
bool TOpcBrowserBase::AddTemporaryGroup(TComPtr<IUnknown>& group, TComPtr<IOPCItemMgt>& items, OPCHANDLE& handle) {
    float deadband = 0;
    DWORD revised = 0;
    // Two groups made in the same millisecond would share a name, which the
    // server refuses: each name takes a later tick than the one before.
    static uint64_t lastTick = 0;
    // If the clock reads 5000 on two calls in a row, the names are built from 5000 and then 5001.
    lastTick = std::max(host_.Ticks(), lastTick + 1);
    const std::u16string name = GroupName(lastTick);
    if (FAILED(server_->AddGroup(name.c_str(), TRUE, 100, 0, nullptr, &deadband, 0, &handle, &revised,
                                 IUnknown::Iid, group.Out())) ||
        !group)
        return false;
    revisedRate_ = revised;
    if (FAILED(group->QueryInterface(IOPCItemMgt::Iid, items.OutVoid())) || !items) {
        // The server already holds the group here, and the caller gets only false, so it has to be
        // removed at this point.
        server_->RemoveGroup(handle, FALSE);
        group.Reset();
        return false;
    }
    return true;
}

void TOpcBrowserBase::Log(const std::string& text) const {
    if (host_.AddMessage) host_.AddMessage(text);
}

void TOpcBrowserBase::Progress(uint32_t n) const {
    if (host_.ShowReadProgress) host_.ShowReadProgress(n);
}

// Turns a browse interface dropped by the constructor into an error that carries the name of the
// call about to be made.
void TOpcBrowserBase::Browse(const char* call) const {
    if (!browse_) throw TBrowseError(call);
}

// Replaces the list with the names at the current browse position. With window set, each name also
// takes a number from the shared counter, and only names whose number lies in the window are kept.
void TOpcBrowserBase::List(OPCBROWSETYPE type, std::vector<std::string>& list, bool window) {
    list.clear();
    Browse("BrowseOPCItemIDs");
    TComPtr<IEnumString> names;
    if (FAILED(browse_->BrowseOPCItemIDs(type, u"", VT_EMPTY, 0, names.Out())))
        throw TBrowseError("BrowseOPCItemIDs");
    // A successful call may come without an enumerator, which is taken as an empty list.
    if (!names) return;
    for (;;) {
        LPOLESTR text = nullptr;
        ULONG fetched = 0;
        // Names are fetched one at a time. Any result other than S_OK ends the listing and keeps
        // what was read so far.
        if (names->Next(1, &text, &fetched) != S_OK) {
            CoTaskMemFree(text);
            break;
        }
        const std::string name = Text(text);
        CoTaskMemFree(text);
        if (!window) {
            list.push_back(name);
            continue;
        }
        // The number runs on across levels, and names outside the window use one up too. With
        // first_ 1000 and count_ 1000, the name numbered 999 is dropped but reports progress, as
        // the counter is then 1000; those numbered 1000 to 1999 are kept.
        const uint32_t at = shared_.Counter++;
        if (!limit_ || (first_ <= at && at < first_ + count_))
            list.push_back(name);
        else if (at < first_ && shared_.Counter % 200 == 0)
            Progress(shared_.Counter);
    }
}

void TOpcBrowserBase::ListBranches(std::vector<std::string>& list) { List(OPC_BRANCH, list, false); }
void TOpcBrowserBase::ListLeaves(std::vector<std::string>& list) { List(OPC_LEAF, list, true); }
void TOpcBrowserBase::ListFlatItems(std::vector<std::string>& list) { List(OPC_FLAT, list, false); }

// Resolves a browse name against the current position, so it must be called while the browser
// stands in the branch that lists the name. An empty result means that the item has no usable ID,
// and callers leave it out.
std::string TOpcBrowserBase::GetFullItemId(const std::string& name) {
    Log("GetItemID " + name);
    Browse("GetItemID");
    std::u16string wide = win::Utf8ToUtf16(name);
    LPWSTR id = nullptr;
    if (FAILED(browse_->GetItemID(wide.data(), &id)) || !id) {
        CoTaskMemFree(id);
        Log("error GetItemID " + name);
        return {};
    }
    std::string result = Text(id);
    CoTaskMemFree(id);
    // The limit is measured in UTF-16 units and not in UTF-8 bytes, so a Cyrillic letter counts
    // once, not twice.
    if (win::Utf8ToUtf16(result).size() > kMaxItemIdLength) {
        Log("Skip too long item ID " + result);
        return {};
    }
    return result;
}

// Asks for two properties in one call: the first becomes the comment, the second the canonical
// type. Either may fail on its own, which leaves the comment empty or the type at -1.
void TOpcBrowserBase::ReadItemProperties(const std::string& id, std::string& comment, int& canonical) {
    comment.clear();
    canonical = -1;
    if (!properties_) return;
    std::u16string wide = win::Utf8ToUtf16(id);
    DWORD ids[] = {101, 1};
    VARIANT* values = nullptr;
    HRESULT* errors = nullptr;
    if (SUCCEEDED(properties_->GetItemProperties(wide.data(), 2, ids, &values, &errors)) && values && errors) {
        if (SUCCEEDED(errors[0]) && values[0].vt == VT_BSTR) {
            comment = Text(values[0].bstrVal);
            // Comments leave this method without semicolons: "Pump; north" becomes "Pump_ north".
            std::replace(comment.begin(), comment.end(), ';', '_');
        }
        if (SUCCEEDED(errors[1])) {
            VARIANT& v = values[1];
            // The cast to 16 unsigned bits keeps a type with its top bit set from turning
            // negative, so -1 can only mean that no type was read.
            if (v.vt == VT_I2 || v.vt == VT_UI2) canonical = uint16_t(v.uiVal);
            else if (v.vt == VT_I4 || v.vt == VT_UI4 || v.vt == VT_INT || v.vt == VT_UINT) canonical = uint16_t(v.lVal);
        }
        // The variants may own strings, so they are cleared before the array that holds them is
        // freed.
        VariantClear(&values[0]);
        VariantClear(&values[1]);
    }
    CoTaskMemFree(values);
    CoTaskMemFree(errors);
}

namespace {

// The canonical types the type-name table holds.
bool InTypeTable(int type) {
    // Array types fall through to false: an array of VT_I2 has the value 8194, not 2, and matches
    // no case.
    switch (type) {
        case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_DATE: case VT_BSTR: case VT_BOOL:
        case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
            return true;
        default: return false;
    }
}

}  // namespace

// The five vectors run in parallel and must all have the size of ids on entry. An item that is
// refused gets its ID cleared and keeps its place, so the caller can still match positions. False
// means that the call failed for the whole batch.
bool TOpcBrowserBase::ValidateItemBatch(std::vector<std::string>& ids, std::vector<VARTYPE>& types,
                                        std::vector<std::string>& names, std::vector<std::string>& access,
                                        std::vector<std::string>& comments) {
    const DWORD n = DWORD(ids.size());
    // Nothing is asked of the server in this mode. The types are left as the caller set them, and
    // AddLeaves sets VT_R4, in line with "float".
    if (shared_.ValidateMode == 2) {
        Log("No Validate " + std::to_string(n));
        for (DWORD i = 0; i < n; ++i) {
            names[i] = "float";
            access[i] = "ReadOnly";
            comments[i].clear();
        }
        return true;
    }
    if (!server_ || !browse_) throw TBrowseError("AddGroup");
    // The batch gets a group of its own, apart from group_, so items added in AddItems mode go
    // away with it.
    TComPtr<IUnknown> group;
    TComPtr<IOPCItemMgt> items;
    OPCHANDLE handle = 0;
    if (!AddTemporaryGroup(group, items, handle)) throw TBrowseError("AddGroup");
    std::vector<std::u16string> wide(n);
    std::vector<OPCITEMDEF> defs(n);
    for (DWORD i = 0; i < n; ++i) {
        // The definitions only point into these strings. The vector has its full size from the
        // start, so the buffers stay where they are until the server call is over.
        wide[i] = win::Utf8ToUtf16(ids[i]);
        defs[i].szItemID = wide[i].data();
        defs[i].bActive = TRUE;
    }
    const std::string listed = Join(ids, "|");
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    HRESULT hr = S_OK;
    if (shared_.ValidateMode == 0) {
        Log("Validate " + std::to_string(n) + " " + listed);
        hr = items->ValidateItems(n, defs.data(), FALSE, &results, &errors);
        // If ValidateItems refuses every item, the mode switches to AddItems for this batch and,
        // being shared, for later ones too. One accepted item out of many is enough to stay with
        // ValidateItems. An empty batch would also pass this test, but AddLeaves never sends one.
        if (SUCCEEDED(hr) && errors && std::all_of(errors, errors + n, [](HRESULT e) { return e != S_OK; })) {
            shared_.ValidateMode = 1;
            FreeResults(results, errors, n);
            results = nullptr;
            errors = nullptr;
        }
    }
    // A separate test, not an else, so that the batch just refused is sent again through AddItems.
    // The old arrays were freed and set to null for this.
    if (shared_.ValidateMode == 1) {
        Log("AddItems " + std::to_string(n) + " " + listed);
        hr = items->AddItems(n, defs.data(), &results, &errors);
    }
    if (FAILED(hr) || !results || !errors) {
        FreeResults(results, errors, n);
        items.Reset();
        server_->RemoveGroup(handle, FALSE);
        return false;
    }
    for (DWORD i = 0; i < n; ++i) {
        if (errors[i] != S_OK) {
            ids[i].clear();
            continue;
        }
        types[i] = results[i].vtCanonicalDataType;
        names[i] = TypeNameOfVarType(types[i]);
        access[i] = AccessText(results[i].dwAccessRights);
        int canonical = -1;
        ReadItemProperties(ids[i], comments[i], canonical);
        // A type read from the item properties overrides the one from validation. If it is not in
        // the table, say 8194 for an array, the item is dropped by clearing its ID. Without a
        // property type the validated one stands and is not checked against the table.
        if (canonical >= 0) {
            types[i] = VARTYPE(canonical);
            names[i] = TypeNameOfVarType(types[i]);
            if (!InTypeTable(canonical)) ids[i].clear();
        }
    }
    FreeResults(results, errors, n);
    // The item interface is released before its group is removed from the server.
    items.Reset();
    server_->RemoveGroup(handle, FALSE);
    return true;
}

bool TOpcBrowserBase::IsEmptyGroup(const TImportNode* group) const {
    return group->ChildCount() == 0 && !unwalked_.count(group);
}

// Names are compared without their path, so an entry matches a branch of that name at any level.
bool TOpcBrowserBase::IsBadGroup(const std::string& name) const {
    return std::find(shared_.BadGroups.begin(), shared_.BadGroups.end(), name) != shared_.BadGroups.end();
}

bool TOpcBrowserBase::IsUsedGroup(const std::string& name) const {
    // The list of used groups filters only the top level, where depth_ is 1. Everything below a
    // used group counts as used. With no list set, no top-level group does.
    if (depth_ >= 2) return true;
    return shared_.UseGroups && std::find(shared_.UseGroups->begin(), shared_.UseGroups->end(), name) !=
                                    shared_.UseGroups->end();
}

// Polls about once a millisecond and lets the form handle its messages in between, so the window
// stays responsive during the wait. Done is tested before the clock, so a command that has
// finished succeeds however long it took.
bool TOpcBrowserBase::Guard(int command, const std::string& name) {
    TTHROPCBrowser* watchdog = Slot().get();
    watchdog->Post(command, name);
    const uint64_t start = host_.Ticks();
    while (!watchdog->Done(command)) {
        if (host_.Ticks() - start >= host_.GuardMs) return false;
        host_.Sleep(1);
        if (host_.ProcessMessages) host_.ProcessMessages();
    }
    return true;
}

// False means that the watchdog ran out of time; this browser has then not moved, and path_ still
// holds the branch. A refusal by the server itself is thrown instead.
bool TOpcBrowserBase::MoveUpGuarded(const std::string& name) {
    if (!Guard(TTHROPCBrowser::kUp, name)) {
        shared_.BadGroups.push_back(name);
        Log("Bad group : " + name);
        return false;
    }
    Browse("ChangeBrowsePosition");
    if (FAILED(browse_->ChangeBrowsePosition(OPC_BROWSE_UP, u""))) throw TBrowseError("ChangeBrowsePosition");
    if (!path_.empty()) path_.pop_back();
    return true;
}

TImportNode* TOpcBrowserBase::AddGroupNode(TImportNode* parent, std::vector<std::string> lines) {
    // Groups have the fixed image index 2, where tags get one derived from their type.
    util::ImportNodeRecord* record = records_.Add(std::move(lines), 2);
    TImportNode* node = tree_.AddChild(parent, record);
    tree_.SetCheckType(node, TCheckType::TriState);
    return node;
}

// Works on all leaves of one level at once. The names must come from the current browse position,
// because their IDs are resolved here.
void TOpcBrowserBase::AddLeaves(TImportNode* node, const std::vector<std::string>& leaves) {
    const size_t n = leaves.size();
    std::vector<std::string> ids(n), names(n, "float"), access(n, "ReadOnly"), comments(n);
    std::vector<VARTYPE> types(n, VT_R4);
    for (size_t i = 0; i < n; ++i) ids[i] = GetFullItemId(leaves[i]);
    // Items without an ID are not sent to the server.
    std::vector<size_t> sent;
    for (size_t i = 0; i < n; ++i)
        if (!ids[i].empty()) sent.push_back(i);
    if (sent.empty()) return;
    std::vector<std::string> bIds, bNames, bAccess, bComments;
    std::vector<VARTYPE> bTypes;
    // The batch holds only items with an ID, and sent maps its positions back. For leaves A, B and
    // C where B has no ID, sent is {0, 2}, so batch entry 1 is C and its record keeps index 2 from
    // the full list.
    for (size_t i : sent) {
        bIds.push_back(ids[i]);
        bNames.push_back(names[i]);
        bAccess.push_back(access[i]);
        bComments.push_back(comments[i]);
        bTypes.push_back(types[i]);
    }
    if (!ValidateItemBatch(bIds, bTypes, bNames, bAccess, bComments)) return;
    for (size_t k = 0; k < sent.size(); ++k) {
        // Validation cleared this ID, so the item gets no node.
        if (bIds[k].empty()) continue;
        const size_t i = sent[k];
        util::ImportNodeRecord* record =
            records_.Add(TagRecordLines(leaves[i], i, bIds[k], bNames[k], bAccess[k], bComments[k]),
                         TagImageIndex(bTypes[k]));
        TImportNode* tag = tree_.AddChild(node, record);
        tree_.SetCheckType(tag, TCheckType::CheckBox);
    }
}

// ---- TOPCBrowser

TOPCBrowser::TOPCBrowser(util::TImportRecordList& records, util::TImportTree& tree, TBrowseShared& shared,
                         TBrowseHost host, TBrowseOptions options, IOPCServer* server)
    : TOpcBrowserBase(records, tree, shared, std::move(host), options, server, false) {}

// The name is added to path_ only after the server has accepted the move, so path_ matches the
// real position even when the move times out or throws.
bool TOPCBrowser::MoveDownGuarded(const std::string& name) {
    if (!Guard(TTHROPCBrowser::kDown, name)) {
        shared_.BadGroups.push_back(name);
        Log("Bad group : " + name);
        return false;
    }
    if (FAILED(browse_->ChangeBrowsePosition(OPC_BROWSE_DOWN, win::Utf8ToUtf16(name).c_str())))
        throw TBrowseError("ChangeBrowsePosition");
    path_.push_back(name);
    return true;
}

// Checks an item of a flat address space through the browser's long-lived group, without making a
// temporary one. The outputs for type, name and access are written only on success.
bool TOPCBrowser::ValidateOneItem(const std::string& id, VARTYPE& type, std::string& name, std::string& access,
                                  std::string& comment) {
    std::u16string wide = win::Utf8ToUtf16(id);
    OPCITEMDEF def;
    def.szItemID = wide.data();
    def.bActive = TRUE;
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    const HRESULT hr = items_->ValidateItems(1, &def, FALSE, &results, &errors);
    const bool ok = SUCCEEDED(hr) && results && errors && errors[0] == S_OK;
    if (ok) {
        type = results[0].vtCanonicalDataType;
        name = TypeNameOfVarType(type);
        access = AccessText(results[0].dwAccessRights);
    }
    FreeResults(results, errors, 1);
    if (!ok) return false;
    int canonical = -1;
    // Only the comment is used here; the canonical type from the properties is read and ignored.
    ReadItemProperties(id, comment, canonical);
    // The flat listing does not count names, so accepted items are counted here and in the skip
    // branch of BrowseServerTree.
    if (++shared_.Counter % 200 == 0) Progress(shared_.Counter);
    return true;
}

void TOPCBrowser::BrowseServerTree(TImportNode* parent) {
    Browse("QueryOrganization");
    OPCNAMESPACETYPE organization = OPC_NS_HIERARCHIAL;
    if (FAILED(browse_->QueryOrganization(&organization))) throw TBrowseError("QueryOrganization");
    // A flat server has no branches to enter, so all its items go directly below the parent. Any
    // other organization is walked level by level.
    if (organization != OPC_NS_FLAT) return BrowseBranchLevel(parent);
    std::vector<std::string> names;
    ListFlatItems(names);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string id = GetFullItemId(names[i]);
        if (id.empty()) continue;
        // Items outside the window are counted but not validated, which spares a server call for
        // each. An item without an ID, or one refused by validation, does not move the counter.
        if (limit_ && !(first_ <= shared_.Counter && shared_.Counter < first_ + count_)) {
            if (++shared_.Counter % 200 == 0) Progress(shared_.Counter);
            continue;
        }
        VARTYPE type = VT_R4;
        std::string typeName, access, comment;
        if (!ValidateOneItem(id, type, typeName, access, comment)) continue;
        util::ImportNodeRecord* record =
            records_.Add(TagRecordLines(names[i], i, id, typeName, access, comment), TagImageIndex(type));
        tree_.SetCheckType(tree_.AddChild(parent, record), TCheckType::CheckBox);
    }
}

// The walk of the branch levels, with the levels on a stack of our own: a
// server's address space nests as deep as the server makes it. Each level
// lists its branches, goes down into each usable one and up again, then
// adds its leaves; a reinit ends every level at once.
void TOPCBrowser::BrowseBranchLevel(TImportNode* top) {
    struct TLevel {
        TImportNode* node = nullptr;
        std::vector<std::string> list;
        // Serves both as the position in the list and as the index written into the group's
        // record.
        size_t next = 0;
        TImportNode* lastGroup = nullptr;
        // Cleared when the window is used up, so that the level closes without asking for its
        // leaves.
        bool leaves = true;
        bool inGroup = false;  // the branch at `next` is being walked
    };
    std::vector<TLevel> levels;
    // Pushing a level may move the others in memory, so references into the stack must not be used
    // after this call. The walk therefore sets inGroup first and enters last.
    const auto enter = [&](TImportNode* node) {
        ++depth_;
        TLevel level;
        level.node = node;
        ListBranches(level.list);
        Log("Received groups: " + Join(level.list, " | "));
        levels.push_back(std::move(level));
    };
    // Restores depth_ but makes no move up: the browse position stays wherever the walk stopped.
    const auto leaveAll = [&] {
        depth_ -= int(levels.size());
        levels.clear();
    };
    enter(top);
    while (!levels.empty()) {
        TLevel& level = levels.back();
        // The level below has been popped, so this one resumes at the branch it went into and
        // first moves back up.
        if (level.inGroup) {
            level.inGroup = false;
            const std::string& name = level.list[level.next];
            if (shared_.Reinit == 1) return leaveAll();
            Log("Go Up: " + name);
            if (!IsBadGroup(name) && !MoveUpGuarded(name)) shared_.Reinit = 1;
            // With a window set, a group whose items all fell outside it would stay as an empty
            // node, so it is taken out of the tree.
            if (limit_ && IsEmptyGroup(level.lastGroup)) {
                tree_.DeleteNode(level.lastGroup);
                level.lastGroup = nullptr;
            }
            if (shared_.Reinit) return leaveAll();
            ++level.next;
            continue;
        }
        // Leaves come after all branches, so the numbers of the window go to the deeper items
        // first.
        if (level.next >= level.list.size()) {
            if (level.leaves) AddLevelLeaves(level.node, level.lastGroup);
            --depth_;
            levels.pop_back();
            continue;
        }
        const std::string& name = level.list[level.next];
        // The window has been filled. Jumping to the end of the list lets each open level close in
        // the usual way, with its moves up.
        if (limit_ && shared_.Counter >= first_ + count_) {
            level.leaves = false;
            level.next = level.list.size();
            continue;
        }
        level.lastGroup = AddGroupNode(
            level.node, {"NameInTree=" + name, "indexinlist=" + std::to_string(level.next), "Category=Group"});
        if (shared_.Reinit) return leaveAll();
        // The node has already been added, so an unused or bad group still appears in the tree,
        // but without content.
        if (useGroups_ && !IsUsedGroup(name)) {
            Log("Skip unused group : " + name);
            ++level.next;
            continue;
        }
        if (IsBadGroup(name)) {
            Log("Skip bad group : " + name);
            ++level.next;
            continue;
        }
        // The group stands at the deepest level an import tree holds.
        if (util::AtDeepestImportLevel(levels.size())) {
            // Only the first name is kept for the caller, while every such group goes into
            // unwalked_, so that IsEmptyGroup does not take it for empty and have it deleted.
            if (leftOut_.empty()) leftOut_ = name;
            unwalked_.insert(level.lastGroup);
            ++level.next;
            continue;
        }
        Log("Go Down: " + name);
        // A branch that hangs on the way down ends the whole walk; Reinit tells the caller why.
        // The name is in the bad groups by then, so a new walk passes it by.
        if (!MoveDownGuarded(name)) {
            Log("Received bad group : " + name + ". Reinit connection");
            shared_.Reinit = 1;
            return leaveAll();
        }
        level.inGroup = true;
        enter(level.lastGroup);
    }
}

void TOPCBrowser::AddLevelLeaves(TImportNode* node, TImportNode* lastGroup) {
    std::vector<std::string> list;
    ListLeaves(list);
    Log("Received tags: " + Join(list, " | "));
    // The list is also empty when the level has leaves but all of them lie outside the window.
    if (!list.empty())
        AddLeaves(node, list);
    else if (lastGroup && IsEmptyGroup(lastGroup))
        tree_.DeleteNode(lastGroup);
}

// ---- TINTOPCBrowser

TINTOPCBrowser::TINTOPCBrowser(util::TImportRecordList& records, util::TImportTree& tree, TBrowseShared& shared,
                               TBrowseHost host, TBrowseOptions options, IOPCServer* server)
    : TOpcBrowserBase(records, tree, shared, std::move(host), options, server, true) {}

// Unlike the full walk, a time-out here does not end the browse: the stuck watchdog is replaced,
// so later guarded moves, such as those back up, have a working one to ask.
bool TINTOPCBrowser::MoveDownGuarded(const std::string& name) {
    if (!Guard(TTHROPCBrowser::kDown, name)) {
        shared_.BadGroups.push_back(name);
        Log("Bad group : " + name);
        // The replacement starts where this browser stands.
        Slot()->Abandon();
        // path_ does not contain the refused name, so the new watchdog gets the last position that
        // was really reached.
        Slot() = std::make_unique<TTHROPCBrowser>(host_.ServerText ? host_.ServerText() : std::string(), path_);
        return false;
    }
    Browse("ChangeBrowsePosition");
    if (FAILED(browse_->ChangeBrowsePosition(OPC_BROWSE_DOWN, win::Utf8ToUtf16(name).c_str())))
        throw TBrowseError("ChangeBrowsePosition");
    path_.push_back(name);
    return true;
}

// Splits the path at its dots and goes down part by part, then lists the branches found there. If
// a part is bad or times out, stopIndex_ holds its index and the list gets nothing. For "A.B.C"
// with B bad, only A is entered and stopIndex_ is 1.
size_t TINTOPCBrowser::EnterPath(const std::string& path, std::vector<std::string>& list) {
    parts_.clear();
    stopIndex_ = -1;
    if (!path.empty()) {
        size_t start = 0;
        for (;;) {
            // At the last part dot is npos, and the length then reaches beyond the end, which
            // substr cuts to the rest of the text.
            const size_t dot = path.find('.', start);
            parts_.push_back(path.substr(start, dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (IsBadGroup(parts_[i])) {
            Log("Skip bad group : " + parts_[i]);
            stopIndex_ = int(i);
            return list.size();
        }
        Log("Go Down: " + parts_[i]);
        if (!MoveDownGuarded(parts_[i])) {
            stopIndex_ = int(i);
            return list.size();
        }
    }
    ListBranches(list);
    return list.size();
}

// Lists a single level and returns to the starting position, so each call can begin from the same
// place. The groups get nodes but are not entered.
void TINTOPCBrowser::BrowseNodeLevel(const std::string& path, TImportNode* node) {
    ++depth_;
    std::vector<std::string> list;
    EnterPath(path, list);
    Log("Received groups: " + Join(list, " | "));
    bool leaves = true;
    for (size_t k = 0; k < list.size(); ++k) {
        const std::string& name = list[k];
        if (limit_ && shared_.Counter >= first_ + count_) {
            leaves = false;
            break;
        }
        // The full name joins the parts with dots, the form in which EnterPath takes a path.
        AddGroupNode(node, {"FullNameInTree=" + (path.empty() ? name : path + "." + name), "NameInTree=" + name,
                            "indexinlist=" + std::to_string(k), "Category=Group"});
        if (useGroups_ && !IsUsedGroup(name))
            Log("Skip unused group : " + name);
        else if (IsBadGroup(name))
            Log("Skip bad group : " + name);
    }
    std::vector<std::string> tags;
    // Leaves are listed only when the whole path was entered, and not for the empty path, so items
    // directly at the root get no nodes here.
    if (leaves && stopIndex_ == -1 && !path.empty()) ListLeaves(tags);
    Log("Received tags: " + Join(tags, " | "));
    if (!tags.empty()) AddLeaves(node, tags);
    // Only the parts really entered are left again, the deepest first. With "A.B.C" stopped at
    // index 1, entered is 1 and the one move up is for A.
    const size_t entered = stopIndex_ == -1 ? parts_.size() : size_t(stopIndex_);
    for (size_t i = entered; i-- > 0;) {
        Log("Go Up: " + parts_[i]);
        MoveUpGuarded(parts_[i]);
    }
    // stopIndex_ is not reset with the parts, so StopIndex still tells how this call ended.
    parts_.clear();
    --depth_;
}

}  // namespace qrv::opcclient
