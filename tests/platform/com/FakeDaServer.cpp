/*
 * Parses the model lines into one item list and serves it as an OPC DA class with browsing, item
 * validation and two item properties. Start registers a factory; each instance it creates has its
 * own browse position and groups, while the parsed model is shared by all of them and no longer
 * changes. A client moves through the groups, lists names, turns a leaf name into an item ID and
 * then validates it through a group or reads its properties. Moves into a group marked as hanging
 * wait on a process-wide flag that Stop sets.
 */
#include "FakeDaServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/Enumerators.h"
#include "com/Guid.h"
#include "com/OpcDa.h"
#include "com/TaskAllocator.h"
#include "win/Registry.h"
#include "win/TextCodec.h"

using namespace com;

namespace {

constexpr CLSID kFakeClass{0x5A1E0C3B, 0x2D4F, 0x4E61, {0x9B, 0x70, 0x18, 0x29, 0x3A, 0x4B, 0x5C, 0x6D}};

// Trivially destructible: a move still hanging at exit reads it safely.
std::atomic<bool> released{false};

// Parts is Id split at the dots and drives browsing, while Id itself is what lookups compare. Type
// and PropertyType are independent, so validation and the data type property can disagree about
// the same item.
struct TItem {
    std::string Id;
    std::vector<std::string> Parts;
    VARTYPE Type = VT_R8;
    int PropertyType = -1;  // not readable
    std::string Description;
};

// Written only while Start parses, then handed on as a pointer to const. That is why the servers
// and groups read it without a lock, and why pointers returned by Find stay good as long as the
// model is held.
struct TModel {
    bool Flat = false;
    std::vector<TItem> Items;
    std::set<std::string> Hanging;

    const TItem* Find(const std::u16string& id) const {
        const std::string text = win::Utf16ToUtf8(id);
        for (const auto& item : Items)
            if (item.Id == text) return &item;
        return nullptr;
    }
    // True only for items strictly deeper than the position: with `at` = {A}, the item A.B.T is
    // below but an item named just A is not. The length test also keeps the indexing in the loop
    // within Parts.
    static bool Below(const TItem& item, const std::vector<std::string>& at) {
        if (item.Parts.size() <= at.size()) return false;
        for (size_t i = 0; i < at.size(); ++i)
            if (item.Parts[i] != at[i]) return false;
        return true;
    }
    // The groups directly below `at`, in the order of their first item.
    std::vector<std::string> Branches(const std::vector<std::string>& at) const {
        // An item counts here only if at least one more level follows the name taken. With items
        // A.B.T, A.B.U and A.V at position {A}, the first gives B, the second repeats it and is
        // dropped, and A.V has only 2 parts, so the result is {B}. Leaves gives {V} for the same
        // position.
        std::vector<std::string> names;
        for (const auto& item : Items)
            if (Below(item, at) && item.Parts.size() > at.size() + 1 &&
                std::find(names.begin(), names.end(), item.Parts[at.size()]) == names.end())
                names.push_back(item.Parts[at.size()]);
        return names;
    }
    std::vector<std::string> Leaves(const std::vector<std::string>& at) const {
        std::vector<std::string> names;
        for (const auto& item : Items)
            if (Below(item, at) && item.Parts.size() == at.size() + 1) names.push_back(item.Parts.back());
        return names;
    }
};

std::vector<std::string> Split(const std::string& id) {
    std::vector<std::string> parts;
    std::istringstream in(id);
    for (std::string part; std::getline(in, part, '.');) parts.push_back(part);
    return parts;
}

IEnumString* Enumerator(const std::vector<std::string>& names) {
    std::vector<std::u16string> wide;
    for (const auto& n : names) wide.push_back(win::Utf8ToUtf16(n));
    return new TStringEnumerator(std::move(wide));
}

// Supports just adding and validating items; the other calls answer E_NOTIMPL. Added items are not
// stored, only numbered.
class TFakeGroup : public TComObject<IOPCItemMgt, IOPCSyncIO> {
public:
    explicit TFakeGroup(std::shared_ptr<const TModel> model) : model_(std::move(model)) {}

    HRESULT AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) override {
        return Results(count, items, true, results, errors);
    }
    HRESULT ValidateItems(DWORD count, OPCITEMDEF* items, BOOL, OPCITEMRESULT** results, HRESULT** errors) override {
        return Results(count, items, false, results, errors);
    }
    HRESULT RemoveItems(DWORD, OPCHANDLE*, HRESULT**) override { return E_NOTIMPL; }
    HRESULT SetActiveState(DWORD, OPCHANDLE*, BOOL, HRESULT**) override { return E_NOTIMPL; }
    HRESULT SetClientHandles(DWORD, OPCHANDLE*, OPCHANDLE*, HRESULT**) override { return E_NOTIMPL; }
    HRESULT SetDatatypes(DWORD, OPCHANDLE*, VARTYPE*, HRESULT**) override { return E_NOTIMPL; }
    HRESULT CreateEnumerator(REFIID, IUnknown**) override { return E_NOTIMPL; }
    HRESULT Read(OPCDATASOURCE, DWORD, OPCHANDLE*, OPCITEMSTATE**, HRESULT**) override { return E_NOTIMPL; }
    HRESULT Write(DWORD, OPCHANDLE*, VARIANT*, HRESULT**) override { return E_NOTIMPL; }

private:
    // Shared by AddItems and ValidateItems, which differ only in whether a server handle is given
    // out. Both arrays have one entry for each item asked about, in the same order, and pass to
    // the caller, who frees them with the task allocator.
    HRESULT Results(DWORD count, OPCITEMDEF* items, bool add, OPCITEMRESULT** results, HRESULT** errors) {
        if (!results || !errors) return E_INVALIDARG;
        *results = nullptr;
        *errors = nullptr;
        if (count == 0 || !items) return E_INVALIDARG;
        auto* out = TaskAllocArray<OPCITEMRESULT>(count);
        auto* codes = TaskAllocArray<HRESULT>(count);
        // One allocation may have succeeded, so both are freed; CoTaskMemFree accepts null.
        if (!out || !codes) {
            CoTaskMemFree(out);
            CoTaskMemFree(codes);
            return E_OUTOFMEMORY;
        }
        HRESULT hr = S_OK;
        for (DWORD k = 0; k < count; ++k) {
            // Constructed before the lookup, so that the entry of an unknown item also holds
            // default values.
            new (&out[k]) OPCITEMRESULT();
            const TItem* item = items[k].szItemID ? model_->Find(items[k].szItemID) : nullptr;
            if (!item) {
                codes[k] = OPC_E_UNKNOWNITEMID;
                // An unknown item does not fail the call. For a known and an unknown ID the codes
                // are S_OK and OPC_E_UNKNOWNITEMID and the call returns S_FALSE, so the caller has
                // to look at each code.
                hr = S_FALSE;
                continue;
            }
            codes[k] = S_OK;
            out[k].vtCanonicalDataType = item->Type;
            out[k].dwAccessRights = OPC_READABLE | OPC_WRITEABLE;
            // Counting up before use makes 1 the first handle, which leaves 0 for results without
            // one.
            if (add) out[k].hServer = ++lastHandle_;
        }
        *results = out;
        *errors = codes;
        return hr;
    }

    std::shared_ptr<const TModel> model_;
    OPCHANDLE lastHandle_ = 0;
};

// Each instance keeps its own browse position, so clients do not move one another. mutex_ guards
// position_, groups_ and lastGroup_; model_ needs no lock.
class TFakeServer : public TComObject<IOPCServer, IOPCBrowseServerAddressSpace, IOPCItemProperties> {
public:
    explicit TFakeServer(std::shared_ptr<const TModel> model) : model_(std::move(model)) {}

    // IOPCServer
    HRESULT AddGroup(LPCWSTR, BOOL, DWORD rate, OPCHANDLE, LONG*, float*, DWORD, OPCHANDLE* handle,
                     DWORD* revised, REFIID riid, IUnknown** group) override {
        if (!handle || !revised || !group) return E_INVALIDARG;
        *group = nullptr;
        auto* made = new TFakeGroup(model_);
        const HRESULT hr = made->QueryInterface(riid, reinterpret_cast<void**>(group));
        if (SUCCEEDED(hr)) {
            std::lock_guard lock(mutex_);
            *handle = ++lastGroup_;
            *revised = rate;
            // The map holds the group until RemoveGroup erases its handle, even if the client lets
            // go of its pointer earlier.
            groups_[*handle] = TComPtr<IUnknown>(static_cast<IOPCItemMgt*>(made));
        }
        // Gives up the reference held since creation. After a failed QueryInterface nothing else
        // holds the group, so this ends it.
        made->Release();
        return hr;
    }
    HRESULT GetErrorString(HRESULT, LCID, LPWSTR*) override { return E_NOTIMPL; }
    HRESULT GetGroupByName(LPCWSTR, REFIID, IUnknown**) override { return E_NOTIMPL; }
    HRESULT GetStatus(OPCSERVERSTATUS**) override { return E_NOTIMPL; }
    HRESULT RemoveGroup(OPCHANDLE handle, BOOL) override {
        std::lock_guard lock(mutex_);
        return groups_.erase(handle) ? S_OK : E_INVALIDARG;
    }
    HRESULT CreateGroupEnumerator(OPCENUMSCOPE, REFIID, IUnknown**) override { return E_NOTIMPL; }

    // IOPCBrowseServerAddressSpace
    HRESULT QueryOrganization(OPCNAMESPACETYPE* type) override {
        if (!type) return E_INVALIDARG;
        *type = model_->Flat ? OPC_NS_FLAT : OPC_NS_HIERARCHIAL;
        return S_OK;
    }
    HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR name) override {
        if (model_->Flat) return E_FAIL;  // nowhere to move
        const std::string text = name ? win::Utf16ToUtf8(name) : std::string();
        // Tested before the lock is taken, so a hanging move does not block other calls on the
        // same server. Only the name is compared, not the current position. Once released is set
        // the wait ends within about 10 ms and the move fails, leaving the position unchanged.
        if (direction == OPC_BROWSE_DOWN && model_->Hanging.count(text)) {
            while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return E_FAIL;
        }
        std::lock_guard lock(mutex_);
        switch (direction) {
            case OPC_BROWSE_DOWN: {
                // Only a name that Branches lists here can be entered, so moving down into a leaf
                // is refused.
                const auto groups = model_->Branches(position_);
                if (std::find(groups.begin(), groups.end(), text) == groups.end()) return E_INVALIDARG;
                position_.push_back(text);
                return S_OK;
            }
            case OPC_BROWSE_UP:
                if (position_.empty()) return E_FAIL;
                position_.pop_back();
                return S_OK;
            // The name is a full path from the root: "A.B" gives {A, B}, and an empty or null name
            // returns to the root.
            case OPC_BROWSE_TO: position_ = text.empty() ? std::vector<std::string>{} : Split(text); return S_OK;
        }
        return E_INVALIDARG;
    }
    HRESULT BrowseOPCItemIDs(OPCBROWSETYPE type, LPCWSTR, VARTYPE, DWORD, IEnumString** names) override {
        if (!names) return E_INVALIDARG;
        std::vector<std::string> list;
        std::lock_guard lock(mutex_);
        // In a flat namespace the leaves are the complete item IDs. The position stays empty
        // there, since moves are refused, and GetItemID therefore returns such a name as it is.
        if (type == OPC_FLAT || (model_->Flat && type == OPC_LEAF)) {
            for (const auto& item : model_->Items) list.push_back(item.Id);
        } else if (type == OPC_BRANCH) {
            // A flat namespace has no groups, so the list stays empty and the call still succeeds.
            if (!model_->Flat) list = model_->Branches(position_);
        } else if (type == OPC_LEAF) {
            list = model_->Leaves(position_);
        } else {
            return E_INVALIDARG;
        }
        *names = Enumerator(list);
        return S_OK;
    }
    HRESULT GetItemID(LPWSTR name, LPWSTR* id) override {
        if (!name || !id) return E_INVALIDARG;
        std::string text = win::Utf16ToUtf8(name);
        {
            std::lock_guard lock(mutex_);
            // Walks the position from the innermost group outwards, putting each in front: at {A,
            // B} the name T becomes "B.T" and then "A.B.T".
            for (auto it = position_.rbegin(); it != position_.rend(); ++it) text = *it + "." + text;
        }
        // Only complete items have an ID here; the name of a group is refused.
        if (!model_->Find(win::Utf8ToUtf16(text))) return E_INVALIDARG;
        *id = TaskAllocText(win::Utf8ToUtf16(text));
        return *id ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT BrowseAccessPaths(LPCWSTR, IEnumString**) override { return E_NOTIMPL; }

    // IOPCItemProperties
    HRESULT QueryAvailableProperties(LPWSTR, DWORD*, DWORD**, LPWSTR**, VARTYPE**) override { return E_NOTIMPL; }
    HRESULT GetItemProperties(LPWSTR itemId, DWORD count, DWORD* ids, VARIANT** values, HRESULT** errors) override {
        if (!itemId || !ids || !values || !errors || count == 0) return E_INVALIDARG;
        *values = nullptr;
        *errors = nullptr;
        const TItem* item = model_->Find(itemId);
        if (!item) return OPC_E_UNKNOWNITEMID;
        auto* out = TaskAllocArray<VARIANT>(count);
        auto* codes = TaskAllocArray<HRESULT>(count);
        if (!out || !codes) {
            CoTaskMemFree(out);
            CoTaskMemFree(codes);
            return E_OUTOFMEMORY;
        }
        HRESULT hr = S_OK;
        for (DWORD k = 0; k < count; ++k) {
            new (&out[k]) VARIANT();
            codes[k] = S_OK;
            // An item with PropertyType -1 falls through to the last branch and gets
            // OPC_E_INVALID_PID, the same answer as for a property this server does not have. The
            // call then returns S_FALSE, while the other properties asked for keep their values.
            if (ids[k] == OPC_PROPERTY_DATATYPE && item->PropertyType >= 0) {
                out[k].vt = VT_I2;
                out[k].iVal = int16_t(item->PropertyType);
            } else if (ids[k] == OPC_PROPERTY_DESCRIPTION) {
                out[k].vt = VT_BSTR;
                out[k].bstrVal = SysAllocString(win::Utf8ToUtf16(item->Description));
            } else {
                codes[k] = OPC_E_INVALID_PID;
                hr = S_FALSE;
            }
        }
        *values = out;
        *errors = codes;
        return hr;
    }
    HRESULT LookupItemIDs(LPWSTR, DWORD, DWORD*, LPWSTR**, HRESULT**) override { return E_NOTIMPL; }

private:
    std::shared_ptr<const TModel> model_;
    std::mutex mutex_;
    std::vector<std::string> position_;
    std::map<OPCHANDLE, TComPtr<IUnknown>> groups_;
    OPCHANDLE lastGroup_ = 0;
};

class TFakeFactory : public TComObject<IClassFactory> {
public:
    explicit TFakeFactory(std::shared_ptr<const TModel> model) : model_(std::move(model)) {}
    // Makes a new server for each call, all over the same model. The Release below leaves the
    // caller's pointer as the owner, or ends the server if it lacks the interface asked for.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* server = new TFakeServer(model_);
        const HRESULT hr = server->QueryInterface(riid, object);
        server->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    std::shared_ptr<const TModel> model_;
};

}  // namespace

// Exists only once Start has got as far as registering the class, which is how Stop knows whether
// there is a cookie to revoke.
struct TFakeDaServer::TState {
    DWORD Cookie = 0;
};

TFakeDaServer::TFakeDaServer() = default;
TFakeDaServer::~TFakeDaServer() { Stop(); }

// Reads the whole model first and registers afterwards, so a malformed fakeitem line fails before
// anything is written to the key store. Lines of other kinds are skipped, which lets the caller
// pass a model shared with other servers.
bool TFakeDaServer::Start(const std::vector<std::string>& model) {
    auto parsed = std::make_shared<TModel>();
    bool wanted = false;
    for (const std::string& line : model) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "fakeda") {
            std::string organization;
            in >> organization;
            wanted = true;
            parsed->Flat = organization == "flat";
        } else if (kind == "fakeitem") {
            TItem item;
            std::string property;
            int type = 0;
            in >> item.Id >> type >> property;
            // Checked before the description is read, because that part is optional and its
            // absence also puts the stream in a failed state. "fakeitem A.T 5 -" is complete: type
            // VT_R8, no readable property, empty description.
            if (!in) return false;
            item.Type = VARTYPE(type);
            item.PropertyType = property == "-" ? -1 : std::stoi(property);
            std::getline(in >> std::ws, item.Description);
            item.Parts = Split(item.Id);
            parsed->Items.push_back(std::move(item));
        } else if (kind == "fakehang") {
            std::string group;
            in >> group;
            parsed->Hanging.insert(group);
        }
    }
    // Without a fakeda line there is nothing to serve, and that counts as success.
    if (!wanted) return true;
    // An earlier Stop leaves the flag set, and hanging moves would then return at once.
    released = false;
    auto store = win::TKeyStore::ClassesRoot();
    const std::string id = GuidToRegistryText(kFakeClass);
    const std::string classKey = "CLSID\\" + id;
    // Links both ways, from the ProgID to the CLSID and back, before the class object is
    // registered, so that a client can find the class by name once it is served.
    if (!store.CreateKey(std::string(kProgId) + "\\CLSID") || !store.SetValue(std::string(kProgId) + "\\CLSID", "", id) ||
        !store.CreateKey(classKey + "\\ProgID") || !store.SetValue(classKey + "\\ProgID", "", kProgId))
        return false;
    auto* factory = new TFakeFactory(parsed);
    // Has to exist before the registration, which writes the cookie into it.
    state_ = std::make_unique<TState>();
    const HRESULT hr = CoRegisterClassObject(kFakeClass, static_cast<IClassFactory*>(factory), CLSCTX_LOCAL_SERVER,
                                             REGCLS_MULTIPLEUSE, &state_->Cookie);
    factory->Release();
    return SUCCEEDED(hr);
}

void TFakeDaServer::Stop() {
    // Set before the revocation and even when nothing was registered, so waiting moves are let go
    // in every case.
    released = true;
    if (!state_) return;
    CoRevokeClassObject(state_->Cookie);
    state_.reset();
}
