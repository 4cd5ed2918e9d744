/*
 * Implements the COM object that one OPC client talks to: its groups, status, locale, browse
 * position and item properties. The object may be aggregated, so the interface methods count
 * through a controlling unknown, while the inner unknown owns the lifetime and deletes the object.
 * State lives in the client record and the shared core, both guarded by the core mutex; methods
 * whose names end in Locked expect the caller to hold it. Calls that use groups or the browse
 * position return E_FAIL once the client is marked disconnected. Work that may release a group or
 * end the client is done after the mutex is free.
 */
#include "lightopc/DaServer.h"

#include <algorithm>

#include "com/Bstr.h"
#include "com/Enumerators.h"
#include "com/TaskAllocator.h"
#include "lightopc/DaGroup.h"
#include "win/TextCodec.h"
#include "win/Time.h"

namespace lightopc {

using namespace com;

namespace {

// One table serves both the check in SetLocaleID and the list from QueryAvailableLocaleIDs, so the
// two can't disagree.
constexpr LCID kLocales[] = {0x0409, 0x0800, 0x0400, 0x0000};

// Shared by the GetErrorString of both interfaces; the locale passed to the IOPCServer one does
// not change the text.
HRESULT ErrorText(HRESULT error, LPWSTR* text) {
    if (!text) return E_INVALIDARG;
    *text = nullptr;
    std::string message = HResultText(error);
    // An empty message means there is no text for this code, which is reported as a bad argument
    // and leaves *text null.
    if (message.empty()) return E_INVALIDARG;
    *text = TaskAllocText(win::Utf8ToUtf16(message));
    return *text ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// Only IUnknown yields the inner object itself. The other interfaces belong to the outer class,
// whose reference calls go to the controlling unknown, so an aggregating object sees them as its
// own.
HRESULT TDaServer::TInner::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown) *object = static_cast<IUnknown*>(this);
    else if (riid == IOPCServer::Iid) *object = static_cast<IOPCServer*>(&self_);
    else if (riid == IOPCCommon::Iid) *object = static_cast<IOPCCommon*>(&self_);
    else if (riid == IOPCBrowseServerAddressSpace::Iid) *object = static_cast<IOPCBrowseServerAddressSpace*>(&self_);
    else if (riid == IOPCItemProperties::Iid) *object = static_cast<IOPCItemProperties*>(&self_);
    else if (riid == IConnectionPointContainer::Iid) *object = static_cast<IConnectionPointContainer*>(&self_);
    if (!*object) return E_NOINTERFACE;
    // Counts through the pointer just handed out: the inner unknown raises count_, while the
    // others go through controlling_. Calling the inner AddRef directly would leave the
    // aggregator's count too low.
    static_cast<IUnknown*>(*object)->AddRef();
    return S_OK;
}

ULONG TDaServer::TInner::AddRef() { return ++self_.count_; }

ULONG TDaServer::TInner::Release() {
    // The result is kept in a local because the inner object is a part of self_ and is gone after
    // the delete.
    ULONG left = --self_.count_;
    if (left == 0) delete &self_;
    return left;
}

// Takes a reference only while the count is above zero. At zero the destructor is already due or
// running, and raising the count could not stop it. A failed exchange reloads count, so the loop
// tests the fresh value before trying again.
bool TDaServer::TryAddRefInner() {
    ULONG count = count_.load();
    while (count > 0)
        if (count_.compare_exchange_weak(count, count + 1)) return true;
    return false;
}

// Dropping a hold may be the last release, which runs ~TDaServer, and that locks the core mutex.
// Holds must therefore end when the mutex is free.
TClientHolds::~TClientHolds() {
    for (auto* object : objects_) object->Inner()->Release();
}

// Needs the core mutex. The destructor clears Object under the same mutex, so a non-null Object
// still points to existing memory here, even if its count has already reached zero; in that case
// the hold is refused.
bool TClientHolds::HoldLocked(loClient* client) {
    if (!client->Object || !client->Object->TryAddRefInner()) return false;
    clients_.push_back(client);
    objects_.push_back(client->Object);
    return true;
}

// Without an outer object the inner unknown controls the lifetime. shutdown_ is built from
// controlling_, so controlling_ must be declared before it in the class.
TDaServer::TDaServer(std::shared_ptr<TServiceCore> core, std::shared_ptr<loClient> client, IUnknown* outer)
    : core_(std::move(core)),
      client_(std::move(client)),
      controlling_(outer ? outer : &inner_),
      shutdown_(*controlling_, *this, 4) {
    // Once listed, the client can be reached from other threads, so its pointers are set in the
    // same hold as the listing.
    std::lock_guard lock(core_->Mutex);
    client_->Shutdown = &shutdown_;
    client_->Object = this;
    core_->Clients.push_back(client_.get());
}

// The client stays listed until its end is done, so that a closing service
// waits for it.
TDaServer::~TDaServer() {
    {
        // Cuts off the paths to this object first: after this block HoldLocked refuses the client,
        // and no one finds the shutdown point through it.
        std::lock_guard lock(core_->Mutex);
        client_->Shutdown = nullptr;
        client_->Object = nullptr;
    }
    // Runs with the mutex free, while client_ still keeps the record alive and listed.
    core_->EndClient(*client_, true);
    core_->ReleaseClient(client_.get());
    {
        std::lock_guard lock(core_->Mutex);
        auto& clients = core_->Clients;
        clients.erase(std::remove(clients.begin(), clients.end(), client_.get()), clients.end());
    }
    // Comes after the removal from the list, so whoever reacts to it no longer finds this client
    // there.
    core_->ClientGone();
}

// Without aggregation these three lead back to inner_; with it they go to the outer object, which
// keeps one count and one identity for the whole.
HRESULT TDaServer::QueryInterface(REFIID riid, void** object) { return controlling_->QueryInterface(riid, object); }
ULONG TDaServer::AddRef() { return controlling_->AddRef(); }
ULONG TDaServer::Release() { return controlling_->Release(); }

// Creates a group and lists it with the client in one hold of the mutex, so two calls can't take
// the same name. A null name counts as empty and gets a generated one.
HRESULT TDaServer::AddGroup(LPCWSTR name, BOOL active, DWORD requestedRate, OPCHANDLE clientGroup, LONG* timeBias,
                            float* deadband, DWORD lcid, OPCHANDLE* serverGroup, DWORD* revisedRate, REFIID riid,
                            IUnknown** group) {
    if (!serverGroup || !revisedRate || !group) return E_INVALIDARG;
    *group = nullptr;
    // The deadband is a percentage; 0 and 100 are both accepted, and a null pointer stands for 0.
    if (deadband && (*deadband < 0 || *deadband > 100)) return E_INVALIDARG;
    TDaGroup* created = nullptr;
    OPCHANDLE handle;
    HRESULT hr;
    {
        std::lock_guard lock(core_->Mutex);
        if (client_->Disconnected) return E_FAIL;
        std::u16string groupName = name ? name : u"";
        auto taken = [&](const std::u16string& n) {
            return std::any_of(client_->Groups.begin(), client_->Groups.end(),
                               [&](const auto& g) { return g.second->SettingsLocked().Name == n; });
        };
        if (!groupName.empty() && taken(groupName)) return OPC_E_DUPLICATENAME;
        // Handles count up and are not reused after a removal. A call that fails later in
        // ListLocked still uses one up.
        handle = ++client_->LastGroupHandle;
        // Does nothing for a name the client gave. Otherwise it tries numbers from the handle
        // upwards: if handle 3 finds the name for 3 taken and the one for 4 free, the group is
        // named for 4 but keeps handle 3.
        for (OPCHANDLE n = handle; groupName.empty() || taken(groupName); ++n) groupName = DefaultGroupName(n);
        *revisedRate = core_->ReviseRate(requestedRate);
        TGroupSettings settings{groupName, *revisedRate, active != FALSE, timeBias ? *timeBias : 0,
                                deadband ? *deadband : 0.0f, lcid, clientGroup};
        created = new TDaGroup(core_, client_, handle, settings);
        // On success the creating reference stays with the client's group list, and RemoveGroup
        // releases it later.
        hr = created->ListLocked(riid, group);
    }
    if (FAILED(hr)) {
        // The group was not listed, so this gives up the creating reference, and does so outside
        // the mutex.
        created->Release();
        return hr;
    }
    *serverGroup = handle;
    core_->Wake();
    // A changed rate is still success: asking for 10 and getting 100 returns
    // OPC_S_UNSUPPORTEDRATE, with 100 in *revisedRate.
    return *revisedRate == requestedRate ? S_OK : OPC_S_UNSUPPORTEDRATE;
}

HRESULT TDaServer::GetErrorString(HRESULT error, LCID, LPWSTR* text) { return ErrorText(error, text); }

HRESULT TDaServer::GetGroupByName(LPCWSTR name, REFIID riid, IUnknown** group) {
    if (!name || !group) return E_INVALIDARG;
    *group = nullptr;
    // Declared outside the locked block so that the group stays alive for QueryInterface even if
    // RemoveGroup runs meanwhile, and so that a last release happens with the mutex free.
    TComPtr<IOPCItemMgt> found;
    {
        std::lock_guard lock(core_->Mutex);
        if (client_->Disconnected) return E_FAIL;
        for (const auto& [handle, g] : client_->Groups)
            if (g->SettingsLocked().Name == name) found = static_cast<IOPCItemMgt*>(g);
    }
    // An unknown name is reported as a bad argument; the comparison is exact, including case.
    if (!found) return E_INVALIDARG;
    return found->QueryInterface(riid, reinterpret_cast<void**>(group));
}

// Mixes two sources: the start and update times come from the shared core, while state, group
// count, version and vendor text belong to this client. It also answers after a disconnect.
HRESULT TDaServer::GetStatus(OPCSERVERSTATUS** status) {
    if (!status) return E_INVALIDARG;
    *status = nullptr;
    auto* out = TaskAllocArray<OPCSERVERSTATUS>(1);
    if (!out) return E_OUTOFMEMORY;
    // The allocator returns raw memory, so the structure is constructed in place before its fields
    // are set.
    new (out) OPCSERVERSTATUS();
    std::lock_guard lock(core_->Mutex);
    out->szVendorInfo = TaskAllocText(client_->VendorText);
    if (!out->szVendorInfo) {
        // Frees the block itself because *status is still null and the caller has nothing to free.
        CoTaskMemFree(out);
        return E_OUTOFMEMORY;
    }
    out->ftStartTime = core_->StartTime;
    out->ftCurrentTime = win::GetSystemTimeAsFileTime();
    out->ftLastUpdateTime = core_->LastUpdateTime;
    out->dwServerState = client_->State;
    out->dwGroupCount = DWORD(client_->Groups.size());
    out->dwBandWidth = 0xFFFFFFFF;
    out->wMajorVersion = client_->Vendor.lviMajor;
    out->wMinorVersion = client_->Vendor.lviMinor;
    out->wBuildNumber = client_->Vendor.lviBuild;
    out->wReserved = client_->Vendor.lviReserved;
    *status = out;
    return S_OK;
}

// Takes the group off the list under the mutex, so of two calls with the same handle one gets the
// group and its reference, and the other gets E_INVALIDARG.
HRESULT TDaServer::RemoveGroup(OPCHANDLE serverGroup, BOOL force) {
    TDaGroup* group = nullptr;
    {
        std::lock_guard lock(core_->Mutex);
        if (client_->Disconnected) return E_FAIL;
        auto it = client_->Groups.find(serverGroup);
        if (it == client_->Groups.end()) return E_INVALIDARG;
        group = it->second;
        client_->Groups.erase(it);
    }
    // Must come before the Release below, which may delete the group. Without force, a client that
    // still holds an interface keeps a working group that is no longer listed.
    if (force) group->Kill();
    // Gives up the list's reference. If the client still holds one interface, the count drops from
    // 2 to 1 and the result is OPC_S_INUSE.
    return group->Release() == 0 ? S_OK : OPC_S_INUSE;
}

HRESULT TDaServer::CreateGroupEnumerator(OPCENUMSCOPE scope, REFIID riid, IUnknown** enumerator) {
    if (!enumerator) return E_INVALIDARG;
    *enumerator = nullptr;
    if (scope < OPC_ENUM_PRIVATE_CONNECTIONS || scope > OPC_ENUM_ALL) return E_INVALIDARG;
    // The two purely public scopes give an empty result; the other scopes in the range list the
    // client's groups.
    bool privateGroups = scope != OPC_ENUM_PUBLIC_CONNECTIONS && scope != OPC_ENUM_PUBLIC;
    std::vector<TComPtr<IUnknown>> groups;
    std::vector<std::u16string> names;
    {
        std::lock_guard lock(core_->Mutex);
        if (client_->Disconnected) return E_FAIL;
        if (privateGroups)
            for (const auto& [handle, g] : client_->Groups) {
                // Each entry holds a reference, so the groups outlive the mutex and a later
                // removal while the enumerator is in use.
                groups.emplace_back(static_cast<IOPCItemMgt*>(g));
                names.push_back(g->SettingsLocked().Name);
            }
    }
    // Read before the vectors are moved into an enumerator, since a moved-from vector no longer
    // tells the size.
    bool empty = groups.empty();
    if (riid == IEnumUnknown::Iid)
        *enumerator = static_cast<IEnumUnknown*>(new TUnknownEnumerator(std::move(groups)));
    else if (riid == IEnumString::Iid)
        *enumerator = static_cast<IEnumString*>(new TStringEnumerator(std::move(names)));
    else
        return E_NOINTERFACE;
    // S_FALSE still comes with a valid, empty enumerator that the caller must release.
    return empty ? S_FALSE : S_OK;
}

HRESULT TDaServer::SetLocaleID(LCID lcid) {
    // The table is constant, so it is searched before the mutex is taken; an unlisted locale
    // leaves the current one unchanged.
    if (std::find(std::begin(kLocales), std::end(kLocales), lcid) == std::end(kLocales)) return E_INVALIDARG;
    std::lock_guard lock(core_->Mutex);
    client_->Locale = lcid;
    return S_OK;
}

HRESULT TDaServer::GetLocaleID(LCID* lcid) {
    if (!lcid) return E_INVALIDARG;
    std::lock_guard lock(core_->Mutex);
    *lcid = client_->Locale;
    return S_OK;
}

HRESULT TDaServer::QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) {
    if (!count || !lcids) return E_INVALIDARG;
    *count = 0;
    *lcids = TaskAllocArray<LCID>(std::size(kLocales));
    if (!*lcids) return E_OUTOFMEMORY;
    std::copy(std::begin(kLocales), std::end(kLocales), *lcids);
    *count = DWORD(std::size(kLocales));
    return S_OK;
}

HRESULT TDaServer::GetErrorString(HRESULT error, LPWSTR* text) { return ErrorText(error, text); }

HRESULT TDaServer::SetClientName(LPCWSTR name) {
    std::lock_guard lock(core_->Mutex);
    client_->Name = name ? name : u"";
    return S_OK;
}

HRESULT TDaServer::QueryOrganization(OPCNAMESPACETYPE* type) {
    if (!type) return E_INVALIDARG;
    *type = OPC_NS_HIERARCHIAL;
    return S_OK;
}

// Moves the client's place in the tag tree. The new path is built as a copy and checked against
// the tree first, so a failed move leaves the position as it was.
HRESULT TDaServer::ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR name) {
    std::lock_guard lock(core_->Mutex);
    if (client_->Disconnected) return E_FAIL;
    const auto& names = core_->Names();
    auto& position = client_->BrowsePosition;
    std::u16string text = name ? name : u"";
    switch (direction) {
        case OPC_BROWSE_UP:
            // An empty position is the root, which has nothing above it.
            if (position.empty()) return E_FAIL;
            position.pop_back();
            return S_OK;
        case OPC_BROWSE_DOWN: {
            if (text.empty()) return E_INVALIDARG;
            auto path = position;
            path.push_back(text);
            if (!names.Find(path)) return E_INVALIDARG;
            position = std::move(path);
            return S_OK;
        }
        case OPC_BROWSE_TO: {
            // Going to an empty name means going back to the root.
            if (text.empty()) {
                position.clear();
                return S_OK;
            }
            auto path = names.Split(text);
            if (!names.Find(path)) return E_INVALIDARG;
            position = std::move(path);
            return S_OK;
        }
    }
    // Reached for a direction that is none of the three cases.
    return E_INVALIDARG;
}

// Lists names below the client's browse position. Branches are filtered by name alone; leaves and
// flat lists also by data type and access rights.
HRESULT TDaServer::BrowseOPCItemIDs(OPCBROWSETYPE type, LPCWSTR filter, VARTYPE dataTypeFilter,
                                    DWORD accessRightsFilter, IEnumString** names) {
    if (!names) return E_INVALIDARG;
    *names = nullptr;
    if (type != OPC_BRANCH && type != OPC_LEAF && type != OPC_FLAT) return E_INVALIDARG;
    std::u16string pattern = filter ? filter : u"";
    std::vector<std::u16string> found;
    {
        std::lock_guard lock(core_->Mutex);
        if (client_->Disconnected) return E_FAIL;
        const auto& space = core_->Names();
        const auto* branch = space.Find(client_->BrowsePosition);
        // The stored position no longer leads to a branch in the tree.
        if (!branch) return E_FAIL;
        auto accepted = [&](loTagId ti) {
            const auto& tag = core_->Tag(ti);
            if (dataTypeFilter != VT_EMPTY && tag.Type != dataTypeFilter) return false;
            // Each requested right must be present: a filter of 3 against a tag with 1 gives 1,
            // not 3, and rejects it. A filter of 0 accepts any tag.
            return (tag.Access & accessRightsFilter) == accessRightsFilter;
        };
        if (type == OPC_BRANCH) {
            for (const auto& [name, child] : branch->Branches)
                if (MatchesFilter(name, pattern)) found.push_back(name);
        } else if (type == OPC_LEAF) {
            for (const auto& [name, ti] : branch->Leaves)
                if (MatchesFilter(name, pattern) && accepted(ti)) found.push_back(name);
        } else {
            std::vector<std::pair<std::u16string, loTagId>> leaves;
            std::u16string prefix = space.Join(client_->BrowsePosition);
            // The separator goes through unsigned char so that codes above 127 keep their value:
            // where char is signed, 0xB7 would otherwise widen to 0xFFB7. At the root the prefix
            // stays empty and no separator is added.
            if (!prefix.empty()) prefix += char16_t(static_cast<unsigned char>(core_->Driver.ldBranchSep));
            space.CollectLeaves(*branch, prefix, leaves);
            // In a flat listing the pattern is matched against the full id, not just the leaf's
            // own name.
            for (const auto& [id, ti] : leaves)
                if (MatchesFilter(id, pattern) && accepted(ti)) found.push_back(id);
        }
    }
    bool empty = found.empty();
    *names = new TStringEnumerator(std::move(found));
    return empty ? S_FALSE : S_OK;
}

// Turns a name from the current position into a full item id. Null or empty text gives the id of
// the position itself.
HRESULT TDaServer::GetItemID(LPWSTR itemDataId, LPWSTR* itemId) {
    if (!itemId) return E_INVALIDARG;
    *itemId = nullptr;
    std::u16string full;
    {
        std::lock_guard lock(core_->Mutex);
        if (client_->Disconnected) return E_FAIL;
        const auto& space = core_->Names();
        auto path = client_->BrowsePosition;
        if (itemDataId && itemDataId[0]) path.push_back(itemDataId);
        full = space.Join(path);
        const auto* branch = space.Find(client_->BrowsePosition);
        // Leaves are not found by Find(path), which knows branches, so the name is looked up among
        // the current branch's leaves first.
        bool isLeaf = branch && itemDataId && branch->Leaves.count(itemDataId);
        if (!isLeaf && !space.Find(path)) return E_INVALIDARG;
    }
    *itemId = TaskAllocText(full);
    return *itemId ? S_OK : E_OUTOFMEMORY;
}

HRESULT TDaServer::BrowseAccessPaths(LPCWSTR, IEnumString** paths) {
    if (paths) *paths = nullptr;
    return E_NOTIMPL;
}

// Lists the six properties that each tag has, then the tag's own. The types given here must match
// what PropertyValueLocked returns for the same ids.
std::vector<TDaServer::TProperty> TDaServer::PropertiesLocked(const TKitTag& tag) const {
    std::vector<TProperty> list{{OPC_PROPERTY_DATATYPE, VT_I2, u"Item Canonical DataType"},
                                {OPC_PROPERTY_VALUE, tag.Type, u"Item Value"},
                                {OPC_PROPERTY_QUALITY, VT_I2, u"Item Quality"},
                                {OPC_PROPERTY_TIMESTAMP, VT_DATE, u"Item Timestamp"},
                                {OPC_PROPERTY_ACCESS_RIGHTS, VT_I4, u"Item Access Rights"},
                                {OPC_PROPERTY_SCAN_RATE, VT_R4, u"Server Scan Rate"}};
    // Properties is an index counted from 1, with 0 for none: a tag with 3 uses PropertyLists[2].
    if (tag.Properties == 0) return list;
    for (const auto& [id, value] : core_->PropertyLists[tag.Properties - 1]) {
        // The digits are plain ASCII, so they can be widened one by one: id 5001 becomes "Property
        // 5001".
        std::string digits = std::to_string(id);
        std::u16string description = id == int(OPC_PROPERTY_DESCRIPTION)
                                         ? u"Item Description"
                                         : u"Property " + std::u16string(digits.begin(), digits.end());
        list.push_back({DWORD(id), value.vt, description});
    }
    return list;
}

// Fills value for one id, trying the built-in properties before the tag's own list. An unknown id
// returns OPC_E_INVALID_PID with value left as VT_EMPTY.
HRESULT TDaServer::PropertyValueLocked(const TKitTag& tag, DWORD id, VARIANT& value) const {
    VariantInit(&value);
    switch (id) {
        case OPC_PROPERTY_DATATYPE: value.vt = VT_I2, value.iVal = int16_t(tag.Type); return S_OK;
        // A deep copy, so the caller owns any string or array and later updates of the tag don't
        // touch it.
        case OPC_PROPERTY_VALUE: return VariantCopy(&value, &tag.Row.tvValue);
        case OPC_PROPERTY_QUALITY: value.vt = VT_I2, value.iVal = int16_t(tag.Row.tvQuality); return S_OK;
        case OPC_PROPERTY_TIMESTAMP:
            value.vt = VT_DATE;
            value.date = win::FileTimeToOleDate(win::FileTimeToUInt64(tag.Row.tvTime));
            return S_OK;
        case OPC_PROPERTY_ACCESS_RIGHTS: value.vt = VT_I4, value.lVal = int32_t(tag.Access); return S_OK;
        // The rate is the driver's, so it is the same for all tags.
        case OPC_PROPERTY_SCAN_RATE: value.vt = VT_R4, value.fltVal = float(core_->Driver.ldRefreshRate_min); return S_OK;
    }
    if (tag.Properties == 0) return OPC_E_INVALID_PID;
    for (const auto& [pid, stored] : core_->PropertyLists[tag.Properties - 1])
        if (DWORD(pid) == id) return VariantCopy(&value, &stored);
    return OPC_E_INVALID_PID;
}

// Copies the list under the mutex and does the task allocations after it. The three arrays run in
// parallel, and the caller receives all of them or none.
HRESULT TDaServer::QueryAvailableProperties(LPWSTR itemId, DWORD* count, DWORD** propertyIds,
                                            LPWSTR** descriptions, VARTYPE** dataTypes) {
    if (!itemId || !count || !propertyIds || !descriptions || !dataTypes) return E_INVALIDARG;
    *count = 0;
    *propertyIds = nullptr;
    *descriptions = nullptr;
    *dataTypes = nullptr;
    std::vector<TProperty> list;
    {
        std::lock_guard lock(core_->Mutex);
        loTagId ti = core_->FindTag(itemId);
        if (!ti) return OPC_E_UNKNOWNITEMID;
        list = PropertiesLocked(core_->Tag(ti));
    }
    auto* ids = TaskAllocArray<DWORD>(list.size());
    auto* texts = TaskAllocArray<LPWSTR>(list.size());
    auto* types = TaskAllocArray<VARTYPE>(list.size());
    bool ok = ids && texts && types;
    for (size_t i = 0; ok && i < list.size(); ++i) {
        ids[i] = list[i].Id;
        types[i] = list[i].Type;
        texts[i] = TaskAllocText(list[i].Description);
        // Frees the texts made so far, counting down from the failed index: a failure at 2 frees 1
        // and 0. Clearing ok then ends the outer loop.
        if (!texts[i]) {
            while (i > 0) CoTaskMemFree(texts[--i]);
            ok = false;
        }
    }
    if (!ok) {
        CoTaskMemFree(ids);
        CoTaskMemFree(texts);
        CoTaskMemFree(types);
        return E_OUTOFMEMORY;
    }
    *count = DWORD(list.size());
    *propertyIds = ids;
    *descriptions = texts;
    *dataTypes = types;
    return S_OK;
}

// Reads several properties in one hold of the mutex, so the values belong to the same state of the
// tag.
HRESULT TDaServer::GetItemProperties(LPWSTR itemId, DWORD count, DWORD* propertyIds, VARIANT** values,
                                     HRESULT** errors) {
    if (!itemId || !propertyIds || !values || !errors || count == 0) return E_INVALIDARG;
    *values = nullptr;
    *errors = nullptr;
    auto* out = TaskAllocArray<VARIANT>(count);
    auto* codes = TaskAllocArray<HRESULT>(count);
    if (!out || !codes) {
        CoTaskMemFree(out);
        CoTaskMemFree(codes);
        return E_OUTOFMEMORY;
    }
    HRESULT hr = S_OK;
    {
        std::lock_guard lock(core_->Mutex);
        loTagId ti = core_->FindTag(itemId);
        if (ti)
            for (DWORD k = 0; k < count; ++k) {
                // The array is raw memory, so each VARIANT is constructed before it is filled.
                new (&out[k]) VARIANT();
                codes[k] = PropertyValueLocked(core_->Tag(ti), propertyIds[k], out[k]);
                // A bad id does not fail the call: one good and one unknown id give S_OK and
                // OPC_E_INVALID_PID in the codes and S_FALSE overall.
                if (codes[k] != S_OK) hr = S_FALSE;
            }
        else
            hr = OPC_E_UNKNOWNITEMID;
    }
    // Reached only for an unknown item, when no VARIANT was filled, so the arrays are freed
    // without clearing their elements.
    if (FAILED(hr)) {
        CoTaskMemFree(out);
        CoTaskMemFree(codes);
        return hr;
    }
    *values = out;
    *errors = codes;
    return hr;
}

HRESULT TDaServer::LookupItemIDs(LPWSTR itemId, DWORD count, DWORD* propertyIds, LPWSTR** newItemIds,
                                 HRESULT** errors) {
    if (!itemId || !propertyIds || !newItemIds || !errors || count == 0) return E_INVALIDARG;
    *newItemIds = nullptr;
    *errors = nullptr;
    {
        std::lock_guard lock(core_->Mutex);
        // The item is checked before anything is allocated, so an unknown id leaves nothing to
        // free.
        if (!core_->FindTag(itemId)) return OPC_E_UNKNOWNITEMID;
    }
    auto* ids = TaskAllocArray<LPWSTR>(count);
    auto* codes = TaskAllocArray<HRESULT>(count);
    if (!ids || !codes) {
        CoTaskMemFree(ids);
        CoTaskMemFree(codes);
        return E_OUTOFMEMORY;
    }
    // No property of this server is an item of its own.
    for (DWORD k = 0; k < count; ++k) {
        ids[k] = nullptr;
        codes[k] = OPC_E_INVALID_PID;
    }
    *newItemIds = ids;
    *errors = codes;
    // The call succeeds, but with an error code for each id; the caller frees both arrays.
    return S_FALSE;
}

HRESULT TDaServer::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = new TConnectionPointEnumerator({TComPtr<IConnectionPoint>(&shutdown_)});
    return S_OK;
}

HRESULT TDaServer::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    // The server offers a single connection point, the shutdown one; data callbacks are found on
    // the groups instead.
    if (!(riid == IOPCShutdown::Iid)) return CONNECT_E_NOCONNECTION;
    // The point is a member of this object rather than a separate allocation; the reference taken
    // here is the caller's to release.
    shutdown_.AddRef();
    *point = &shutdown_;
    return S_OK;
}

}  // namespace lightopc
