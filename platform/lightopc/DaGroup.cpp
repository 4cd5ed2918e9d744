#include "lightopc/DaGroup.h"

#include <algorithm>

#include "com/Bstr.h"
#include "com/CallContext.h"
#include "com/Enumerators.h"
#include "com/TaskAllocator.h"
#include "win/Time.h"

namespace lightopc {

using namespace com;

namespace {

// Task-allocator arrays a call hands out; freed unless Release is called.
template <class T>
class TOutArray {
public:
    explicit TOutArray(size_t count) : data_(TaskAllocArray<T>(count ? count : 1)) {
        if (data_)
            for (size_t i = 0; i < (count ? count : 1); ++i) new (&data_[i]) T();
    }
    ~TOutArray() { CoTaskMemFree(data_); }
    explicit operator bool() const { return data_ != nullptr; }
    T& operator[](size_t i) { return data_[i]; }
    T* Release() {
        T* d = data_;
        data_ = nullptr;
        return d;
    }

private:
    T* data_;
};

HRESULT Summary(const HRESULT* errors, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (errors[i] != S_OK) return S_FALSE;
    return S_OK;
}

// Hands out the errors array of a per-item call; S_FALSE when any failed.
HRESULT HandOutErrors(const std::vector<HRESULT>& errors, HRESULT** out) {
    TOutArray<HRESULT> array(errors.size());
    if (!array) return E_OUTOFMEMORY;
    std::copy(errors.begin(), errors.end(), &array[0]);
    *out = array.Release();
    return Summary(*out, errors.size());
}

}  // namespace

std::u16string DefaultGroupName(OPCHANDLE handle) {
    std::string digits = std::to_string(handle);
    return u"Group" + std::u16string(digits.begin(), digits.end());
}

TDaGroup::TItemValues::~TItemValues() {
    for (auto& v : Values) VariantClear(&v);
}

HRESULT TDaGroup::TItemValues::MasterQuality() const {
    for (WORD q : Qualities)
        if ((q & 0xC0) != OPC_QUALITY_GOOD) return S_FALSE;
    return S_OK;
}

HRESULT TDaGroup::TItemValues::MasterError() const { return Summary(Errors.data(), Errors.size()); }

TDaGroup::TDaGroup(std::shared_ptr<TServiceCore> core, std::shared_ptr<loClient> client, OPCHANDLE handle,
                   TGroupSettings settings)
    : core_(std::move(core)),
      client_(std::move(client)),
      handle_(handle),
      callback_(*static_cast<IOPCItemMgt*>(this), *this, 1),
      settings_(std::move(settings)) {}

TDaGroup::~TDaGroup() {
    Kill();
    for (auto& request : pending_)
        for (auto& v : request.Values) VariantClear(&v);
}

void TDaGroup::Kill() {
    std::vector<loTagPair> on, off;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return;
        for (auto& item : items_)
            if (!item.Removed && ItemCountsLocked(item)) core_->CountActivity(item.Ti, -1, off);
        dead_ = true;
    }
    callback_.DropAll(true);
    Notify(on, off);
}

bool TDaGroup::ValidItemLocked(OPCHANDLE handle) const {
    return handle >= 1 && handle <= items_.size() && !items_[handle - 1].Removed;
}

void TDaGroup::SetActivityLocked(TGroupItem& item, bool active, std::vector<loTagPair>& on,
                                 std::vector<loTagPair>& off) {
    bool before = ItemCountsLocked(item);
    item.Active = active;
    bool after = ItemCountsLocked(item);
    if (after && !before) {
        item.SentSerial = 0;
        core_->CountActivity(item.Ti, +1, on);
    }
    if (before && !after) core_->CountActivity(item.Ti, -1, off);
}

void TDaGroup::SetGroupActivityLocked(bool active, std::vector<loTagPair>& on, std::vector<loTagPair>& off) {
    if (settings_.Active == active) return;
    for (auto& item : items_)
        if (!item.Removed && item.Active) {
            if (active) {
                item.SentSerial = 0;
                core_->CountActivity(item.Ti, +1, on);
            } else {
                core_->CountActivity(item.Ti, -1, off);
            }
        }
    settings_.Active = active;
    nextDue_ = {};
}

void TDaGroup::Notify(std::vector<loTagPair>& on, std::vector<loTagPair>& off) {
    core_->NotifyActivity(client_.get(), -1, off);
    core_->NotifyActivity(client_.get(), +1, on);
    if (!on.empty()) core_->Wake();
}

HRESULT TDaGroup::CheckItemDef(const OPCITEMDEF& def, loTagId& ti, OPCITEMRESULT& result) {
    if (!def.szItemID || !def.szItemID[0]) return OPC_E_INVALIDITEMID;
    if (def.szAccessPath && def.szAccessPath[0]) return OPC_E_UNKNOWNPATH;
    ti = core_->FindTag(def.szItemID);
    if (!ti) return OPC_E_UNKNOWNITEMID;
    const auto& tag = core_->Tag(ti);
    VARTYPE requested = def.vtRequestedDataType;
    if (requested != VT_EMPTY && requested != tag.Type &&
        !(IsScalarVariantType(requested) && IsScalarVariantType(tag.Type)))
        return OPC_E_BADTYPE;
    result.vtCanonicalDataType = tag.Type;
    result.dwAccessRights = tag.Access;
    return S_OK;
}

HRESULT TDaGroup::ItemResults(DWORD count, OPCITEMDEF* items, bool add, OPCITEMRESULT** results,
                              HRESULT** errors) {
    if (!results || !errors) return E_INVALIDARG;
    *results = nullptr;
    *errors = nullptr;
    if (count == 0 || !items) return E_INVALIDARG;
    TOutArray<OPCITEMRESULT> out(count);
    std::vector<HRESULT> codes(count);
    if (!out) return E_OUTOFMEMORY;
    std::vector<loTagPair> on, off;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return E_FAIL;
        for (DWORD k = 0; k < count; ++k) {
            loTagId ti = 0;
            codes[k] = CheckItemDef(items[k], ti, out[k]);
            if (codes[k] != S_OK || !add) continue;
            items_.push_back({ti, items[k].hClient, false, items[k].vtRequestedDataType});
            out[k].hServer = OPCHANDLE(items_.size());
            SetActivityLocked(items_.back(), items[k].bActive != FALSE, on, off);
        }
    }
    Notify(on, off);
    HRESULT hr = HandOutErrors(codes, errors);
    if (FAILED(hr)) return hr;
    *results = out.Release();
    return hr;
}

HRESULT TDaGroup::AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) {
    return ItemResults(count, items, true, results, errors);
}

HRESULT TDaGroup::ValidateItems(DWORD count, OPCITEMDEF* items, BOOL, OPCITEMRESULT** results, HRESULT** errors) {
    return ItemResults(count, items, false, results, errors);
}

HRESULT TDaGroup::RemoveItems(DWORD count, OPCHANDLE* handles, HRESULT** errors) {
    if (!errors) return E_INVALIDARG;
    *errors = nullptr;
    if (count == 0 || !handles) return E_INVALIDARG;
    std::vector<HRESULT> codes(count, OPC_E_INVALIDHANDLE);
    std::vector<loTagPair> on, off;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return E_FAIL;
        for (DWORD k = 0; k < count; ++k) {
            if (!ValidItemLocked(handles[k])) continue;
            auto& item = items_[handles[k] - 1];
            SetActivityLocked(item, false, on, off);
            item.Removed = true;
            codes[k] = S_OK;
        }
    }
    Notify(on, off);
    return HandOutErrors(codes, errors);
}

HRESULT TDaGroup::SetActiveState(DWORD count, OPCHANDLE* handles, BOOL active, HRESULT** errors) {
    if (!errors) return E_INVALIDARG;
    *errors = nullptr;
    if (count == 0 || !handles) return E_INVALIDARG;
    std::vector<HRESULT> codes(count, OPC_E_INVALIDHANDLE);
    std::vector<loTagPair> on, off;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return E_FAIL;
        for (DWORD k = 0; k < count; ++k) {
            if (!ValidItemLocked(handles[k])) continue;
            SetActivityLocked(items_[handles[k] - 1], active != FALSE, on, off);
            codes[k] = S_OK;
        }
    }
    Notify(on, off);
    return HandOutErrors(codes, errors);
}

HRESULT TDaGroup::SetClientHandles(DWORD count, OPCHANDLE* handles, OPCHANDLE* clients, HRESULT** errors) {
    if (!errors) return E_INVALIDARG;
    *errors = nullptr;
    if (count == 0 || !handles || !clients) return E_INVALIDARG;
    std::vector<HRESULT> codes(count, OPC_E_INVALIDHANDLE);
    std::lock_guard lock(core_->Mutex);
    if (dead_) return E_FAIL;
    for (DWORD k = 0; k < count; ++k) {
        if (!ValidItemLocked(handles[k])) continue;
        items_[handles[k] - 1].Client = clients[k];
        codes[k] = S_OK;
    }
    return HandOutErrors(codes, errors);
}

HRESULT TDaGroup::SetDatatypes(DWORD count, OPCHANDLE* handles, VARTYPE* types, HRESULT** errors) {
    if (!errors) return E_INVALIDARG;
    *errors = nullptr;
    if (count == 0 || !handles || !types) return E_INVALIDARG;
    std::vector<HRESULT> codes(count, OPC_E_INVALIDHANDLE);
    std::lock_guard lock(core_->Mutex);
    if (dead_) return E_FAIL;
    for (DWORD k = 0; k < count; ++k) {
        if (!ValidItemLocked(handles[k])) continue;
        auto& item = items_[handles[k] - 1];
        VARTYPE canonical = core_->Tag(item.Ti).Type;
        if (types[k] != VT_EMPTY && types[k] != canonical &&
            !(IsScalarVariantType(types[k]) && IsScalarVariantType(canonical))) {
            codes[k] = OPC_E_BADTYPE;
            continue;
        }
        item.Requested = types[k];
        codes[k] = S_OK;
    }
    return HandOutErrors(codes, errors);
}

namespace {

struct TAttributesCopy {
    static bool Copy(const OPCITEMATTRIBUTES& from, OPCITEMATTRIBUTES& to) {
        to = from;
        to.szAccessPath = TaskAllocText(u"");
        to.szItemID = TaskAllocText(from.szItemID ? from.szItemID : u"");
        VariantInit(&to.vEUInfo);
        return to.szAccessPath && to.szItemID;
    }
    static void Free(OPCITEMATTRIBUTES& to) {
        CoTaskMemFree(to.szAccessPath);
        CoTaskMemFree(to.szItemID);
    }
};

// IEnumOPCItemAttributes hands out one task-allocator array per Next.
class TItemAttributesEnumerator : public TComObject<IEnumOPCItemAttributes> {
public:
    TItemAttributesEnumerator(std::vector<OPCITEMATTRIBUTES> items, std::vector<std::u16string> ids)
        : data_(std::make_shared<TData>(TData{std::move(items), std::move(ids)})) {
        for (size_t i = 0; i < data_->Items.size(); ++i) data_->Items[i].szItemID = data_->Ids[i].data();
    }
    HRESULT Next(ULONG count, OPCITEMATTRIBUTES** items, ULONG* fetched) override {
        if (!items || !fetched) return E_POINTER;
        *items = nullptr;
        *fetched = 0;
        ULONG n = ULONG(std::min<size_t>(count, data_->Items.size() - position_));
        if (n == 0) return count == 0 ? S_OK : S_FALSE;
        TOutArray<OPCITEMATTRIBUTES> out(n);
        if (!out) return E_OUTOFMEMORY;
        for (ULONG k = 0; k < n; ++k) {
            if (TAttributesCopy::Copy(data_->Items[position_ + k], out[k])) continue;
            for (ULONG j = 0; j <= k; ++j) TAttributesCopy::Free(out[j]);
            return E_OUTOFMEMORY;
        }
        position_ += n;
        *items = out.Release();
        *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        size_t left = data_->Items.size() - position_;
        position_ += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumOPCItemAttributes** copy) override {
        if (!copy) return E_POINTER;
        auto* clone = new TItemAttributesEnumerator(data_);
        clone->position_ = position_;
        *copy = clone;
        return S_OK;
    }

private:
    struct TData {
        std::vector<OPCITEMATTRIBUTES> Items;
        std::vector<std::u16string> Ids;
    };
    explicit TItemAttributesEnumerator(std::shared_ptr<TData> data) : data_(std::move(data)) {}
    std::shared_ptr<TData> data_;
    size_t position_ = 0;
};

}  // namespace

HRESULT TDaGroup::CreateEnumerator(REFIID riid, IUnknown** enumerator) {
    if (!enumerator) return E_INVALIDARG;
    *enumerator = nullptr;
    if (!(riid == IEnumOPCItemAttributes::Iid)) return E_NOINTERFACE;
    std::vector<OPCITEMATTRIBUTES> items;
    std::vector<std::u16string> ids;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return E_FAIL;
        for (size_t i = 0; i < items_.size(); ++i) {
            const auto& item = items_[i];
            if (item.Removed) continue;
            const auto& tag = core_->Tag(item.Ti);
            OPCITEMATTRIBUTES a;
            a.bActive = item.Active;
            a.hClient = item.Client;
            a.hServer = OPCHANDLE(i + 1);
            a.dwAccessRights = tag.Access;
            a.vtRequestedDataType = item.Requested;
            a.vtCanonicalDataType = tag.Type;
            items.push_back(a);
            ids.push_back(tag.Name);
        }
    }
    bool empty = items.empty();
    auto* e = new TItemAttributesEnumerator(std::move(items), std::move(ids));
    *enumerator = static_cast<IEnumOPCItemAttributes*>(e);
    return empty ? S_FALSE : S_OK;
}

HRESULT TDaGroup::GetState(DWORD* rate, BOOL* active, LPWSTR* name, LONG* timeBias, float* deadband, LCID* lcid,
                           OPCHANDLE* clientGroup, OPCHANDLE* serverGroup) {
    if (!rate || !active || !name || !timeBias || !deadband || !lcid || !clientGroup || !serverGroup)
        return E_INVALIDARG;
    std::lock_guard lock(core_->Mutex);
    *name = TaskAllocText(settings_.Name);
    if (!*name) return E_OUTOFMEMORY;
    *rate = settings_.Rate;
    *active = settings_.Active;
    *timeBias = settings_.TimeBias;
    *deadband = settings_.Deadband;
    *lcid = settings_.Locale;
    *clientGroup = settings_.ClientHandle;
    *serverGroup = handle_;
    return S_OK;
}

HRESULT TDaGroup::SetState(DWORD* requestedRate, DWORD* revisedRate, BOOL* active, LONG* timeBias, float* deadband,
                           LCID* lcid, OPCHANDLE* clientGroup) {
    if (!revisedRate) return E_INVALIDARG;
    if (deadband && (*deadband < 0 || *deadband > 100)) return E_INVALIDARG;
    HRESULT hr = S_OK;
    std::vector<loTagPair> on, off;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return E_FAIL;
        if (requestedRate) {
            settings_.Rate = core_->ReviseRate(*requestedRate);
            if (settings_.Rate != *requestedRate) hr = OPC_S_UNSUPPORTEDRATE;
            nextDue_ = {};
        }
        *revisedRate = settings_.Rate;
        if (timeBias) settings_.TimeBias = *timeBias;
        if (deadband) settings_.Deadband = *deadband;
        if (lcid) settings_.Locale = *lcid;
        if (clientGroup) settings_.ClientHandle = *clientGroup;
        if (active) SetGroupActivityLocked(*active != FALSE, on, off);
    }
    Notify(on, off);
    return hr;
}

HRESULT TDaGroup::SetName(LPCWSTR name) {
    if (!name || !name[0]) return E_INVALIDARG;
    std::lock_guard lock(core_->Mutex);
    if (dead_) return E_FAIL;
    for (const auto& [handle, group] : client_->Groups)
        if (group != this && group->settings_.Name == name) return OPC_E_DUPLICATENAME;
    settings_.Name = name;
    return S_OK;
}

HRESULT TDaGroup::CloneGroup(LPCWSTR name, REFIID riid, IUnknown** group) {
    if (!group) return E_INVALIDARG;
    *group = nullptr;
    TDaGroup* clone = nullptr;
    HRESULT hr;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_ || client_->Disconnected) return E_FAIL;
        std::u16string cloneName = name ? name : u"";
        for (const auto& [handle, other] : client_->Groups)
            if (!cloneName.empty() && other->settings_.Name == cloneName) return OPC_E_DUPLICATENAME;
        OPCHANDLE handle = ++client_->LastGroupHandle;
        if (cloneName.empty()) cloneName = DefaultGroupName(handle);
        TGroupSettings settings = settings_;
        settings.Name = cloneName;
        settings.Active = false;
        clone = new TDaGroup(core_, client_, handle, settings);
        for (auto item : items_) {
            item.SentSerial = 0;
            clone->items_.push_back(item);
        }
        hr = clone->ListLocked(riid, group);
    }
    if (FAILED(hr)) clone->Release();
    return hr;
}

HRESULT TDaGroup::ListLocked(REFIID riid, IUnknown** group) {
    HRESULT hr = QueryInterface(riid, reinterpret_cast<void**>(group));
    if (SUCCEEDED(hr)) client_->Groups[handle_] = this;
    return hr;
}

void TDaGroup::AppendValueLocked(const TGroupItem& item, bool fromCache, TItemValues& out) {
    const auto& row = core_->Tag(item.Ti).Row;
    VARIANT value;
    HRESULT error = row.tvErrorCode;
    WORD quality = WORD(row.tvQuality);
    if (fromCache && !ItemCountsLocked(item)) quality = OPC_QUALITY_OUT_OF_SERVICE;
    VARTYPE type = item.Requested == VT_EMPTY ? row.tvValue.vt : item.Requested;
    if (row.tvValue.vt == VT_EMPTY || type == row.tvValue.vt) {
        VariantCopy(&value, &row.tvValue);
    } else if (HRESULT hr = VariantChangeType(&value, &row.tvValue, type); FAILED(hr)) {
        error = hr;
        quality = OPC_QUALITY_BAD;
    }
    out.Clients.push_back(item.Client);
    out.Values.push_back(value);
    out.Qualities.push_back(quality);
    out.Times.push_back(row.tvTime);
    out.Errors.push_back(error);
}

HRESULT TDaGroup::Read(OPCDATASOURCE source, DWORD count, OPCHANDLE* handles, OPCITEMSTATE** values,
                       HRESULT** errors) {
    if (!values || !errors) return E_INVALIDARG;
    *values = nullptr;
    *errors = nullptr;
    if (count == 0 || !handles || (source != OPC_DS_CACHE && source != OPC_DS_DEVICE)) return E_INVALIDARG;
    std::vector<OPCHANDLE> items(handles, handles + count);
    if (source == OPC_DS_DEVICE) DeviceRead(items, CurrentCallContext().Account);
    TOutArray<OPCITEMSTATE> out(count);
    std::vector<HRESULT> codes(count, OPC_E_INVALIDHANDLE);
    if (!out) return E_OUTOFMEMORY;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return E_FAIL;
        for (DWORD k = 0; k < count; ++k) {
            if (!ValidItemLocked(handles[k])) continue;
            TItemValues one;
            AppendValueLocked(items_[handles[k] - 1], source == OPC_DS_CACHE, one);
            out[k].hClient = one.Clients[0];
            out[k].ftTimeStamp = one.Times[0];
            out[k].wQuality = one.Qualities[0];
            out[k].vDataValue = one.Values[0];
            one.Values[0].vt = VT_EMPTY;
            codes[k] = one.Errors[0];
        }
    }
    HRESULT hr = HandOutErrors(codes, errors);
    if (FAILED(hr)) {
        for (DWORD k = 0; k < count; ++k) VariantClear(&out[k].vDataValue);
        return hr;
    }
    *values = out.Release();
    return hr;
}

void TDaGroup::DeviceRead(const std::vector<OPCHANDLE>& items, const std::string& account) {
    if (!(core_->Driver.ldFlags & loDF_DEVICE_READ)) return;
    std::vector<loTagPair> pairs;
    LCID locale;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return;
        locale = client_->Locale;
        for (OPCHANDLE h : items)
            if (ValidItemLocked(h)) pairs.push_back({items_[h - 1].Ti, core_->Tag(items_[h - 1].Ti).Rt, 0});
    }
    core_->CallRead(client_.get(), account, pairs, locale);
}

std::vector<HRESULT> TDaGroup::WriteItems(const std::vector<OPCHANDLE>& items, const VARIANT* values,
                                          const std::string& account, HRESULT& master) {
    std::vector<HRESULT> codes(items.size(), OPC_E_INVALIDHANDLE);
    std::vector<loTagPair> pairs;
    std::vector<VARIANT> passed;
    std::vector<size_t> positions;
    LCID locale;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) {
            std::fill(codes.begin(), codes.end(), E_FAIL);
            return codes;
        }
        locale = client_->Locale;
        for (size_t k = 0; k < items.size(); ++k) {
            if (!ValidItemLocked(items[k])) continue;
            const auto& tag = core_->Tag(items_[items[k] - 1].Ti);
            if (!(tag.Access & OPC_WRITEABLE)) {
                codes[k] = OPC_E_BADRIGHTS;
                continue;
            }
            codes[k] = E_FAIL;
            pairs.push_back({items_[items[k] - 1].Ti, tag.Rt, 0});
            passed.emplace_back();
            VariantCopy(&passed.back(), &values[k]);
            positions.push_back(k);
        }
    }
    std::vector<HRESULT> written(pairs.size(), E_FAIL);
    master = S_OK;
    core_->CallWrite(client_.get(), account, pairs, passed, written, master, locale);
    for (size_t i = 0; i < positions.size(); ++i) codes[positions[i]] = written[i];
    for (auto& v : passed) VariantClear(&v);
    return codes;
}

HRESULT TDaGroup::Write(DWORD count, OPCHANDLE* handles, VARIANT* values, HRESULT** errors) {
    if (!errors) return E_INVALIDARG;
    *errors = nullptr;
    if (count == 0 || !handles || !values) return E_INVALIDARG;
    HRESULT master = S_OK;
    auto codes = WriteItems(std::vector<OPCHANDLE>(handles, handles + count), values,
                            CurrentCallContext().Account, master);
    HRESULT hr = HandOutErrors(codes, errors);
    return hr == S_OK && master != S_OK ? S_FALSE : hr;
}

HRESULT TDaGroup::Queue(TRequest request, DWORD* cancelId) {
    if (!callback_.HasSink()) return CONNECT_E_NOCONNECTION;
    {
        std::lock_guard lock(core_->Mutex);
        if (dead_) return E_FAIL;
        request.CancelId = ++core_->LastCancelId;
        *cancelId = request.CancelId;
        pending_.push_back(std::move(request));
    }
    core_->Wake();
    return S_OK;
}

HRESULT TDaGroup::Read(DWORD count, OPCHANDLE* handles, DWORD transactionId, DWORD* cancelId, HRESULT** errors) {
    if (!errors || !cancelId) return E_INVALIDARG;
    *errors = nullptr;
    if (count == 0 || !handles) return E_INVALIDARG;
    if (!callback_.HasSink()) return CONNECT_E_NOCONNECTION;
    TRequest request(TRequestKind::Read, transactionId, OPC_DS_DEVICE);
    request.Account = CurrentCallContext().Account;
    std::vector<HRESULT> codes(count, OPC_E_INVALIDHANDLE);
    {
        std::lock_guard lock(core_->Mutex);
        for (DWORD k = 0; k < count; ++k) {
            if (!ValidItemLocked(handles[k])) continue;
            codes[k] = S_OK;
            request.Items.push_back(handles[k]);
        }
    }
    bool none = request.Items.empty();
    HRESULT hr = HandOutErrors(codes, errors);
    if (FAILED(hr) || none) return FAILED(hr) ? hr : S_FALSE;
    HRESULT queued = Queue(std::move(request), cancelId);
    if (FAILED(queued)) {
        CoTaskMemFree(*errors);
        *errors = nullptr;
        return queued;
    }
    return hr;
}

HRESULT TDaGroup::Write(DWORD count, OPCHANDLE* handles, VARIANT* values, DWORD transactionId, DWORD* cancelId,
                        HRESULT** errors) {
    if (!errors || !cancelId) return E_INVALIDARG;
    *errors = nullptr;
    if (count == 0 || !handles || !values) return E_INVALIDARG;
    if (!callback_.HasSink()) return CONNECT_E_NOCONNECTION;
    TRequest request(TRequestKind::Write, transactionId);
    request.Account = CurrentCallContext().Account;
    std::vector<HRESULT> codes(count, OPC_E_INVALIDHANDLE);
    {
        std::lock_guard lock(core_->Mutex);
        for (DWORD k = 0; k < count; ++k) {
            if (!ValidItemLocked(handles[k])) continue;
            if (!(core_->Tag(items_[handles[k] - 1].Ti).Access & OPC_WRITEABLE)) {
                codes[k] = OPC_E_BADRIGHTS;
                continue;
            }
            codes[k] = S_OK;
            request.Items.push_back(handles[k]);
            request.Values.emplace_back();
            VariantCopy(&request.Values.back(), &values[k]);
        }
    }
    bool none = request.Items.empty();
    HRESULT hr = HandOutErrors(codes, errors);
    if (FAILED(hr) || none) {
        for (auto& v : request.Values) VariantClear(&v);
        return FAILED(hr) ? hr : S_FALSE;
    }
    HRESULT queued = Queue(std::move(request), cancelId);
    if (FAILED(queued)) {
        CoTaskMemFree(*errors);
        *errors = nullptr;
        return queued;
    }
    return hr;
}

HRESULT TDaGroup::Refresh2(OPCDATASOURCE source, DWORD transactionId, DWORD* cancelId) {
    if (!cancelId) return E_INVALIDARG;
    if (source != OPC_DS_CACHE && source != OPC_DS_DEVICE) return E_INVALIDARG;
    {
        std::lock_guard lock(core_->Mutex);
        bool anyActive = std::any_of(items_.begin(), items_.end(),
                                     [&](const TGroupItem& i) { return !i.Removed && ItemCountsLocked(i); });
        if (!anyActive) return E_FAIL;
    }
    TRequest request(TRequestKind::Refresh, transactionId, source);
    request.Account = CurrentCallContext().Account;
    return Queue(std::move(request), cancelId);
}

HRESULT TDaGroup::Cancel2(DWORD cancelId) {
    {
        std::lock_guard lock(core_->Mutex);
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const TRequest& r) {
            return r.CancelId == cancelId && r.Kind != TRequestKind::Cancelled;
        });
        if (it == pending_.end()) return E_FAIL;
        it->Kind = TRequestKind::Cancelled;
    }
    core_->Wake();
    return S_OK;
}

HRESULT TDaGroup::SetEnable(BOOL enable) {
    if (!callback_.HasSink()) return CONNECT_E_NOCONNECTION;
    std::lock_guard lock(core_->Mutex);
    enabled_ = enable != FALSE;
    return S_OK;
}

HRESULT TDaGroup::GetEnable(BOOL* enable) {
    if (!enable) return E_INVALIDARG;
    if (!callback_.HasSink()) return CONNECT_E_NOCONNECTION;
    std::lock_guard lock(core_->Mutex);
    *enable = enabled_;
    return S_OK;
}

HRESULT TDaGroup::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = new TConnectionPointEnumerator({TComPtr<IConnectionPoint>(&callback_)});
    return S_OK;
}

HRESULT TDaGroup::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (!(riid == IOPCDataCallback::Iid)) return CONNECT_E_NOCONNECTION;
    callback_.AddRef();
    *point = &callback_;
    return S_OK;
}

bool TDaGroup::DueLocked(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point& next) {
    if (dead_) return false;
    bool due = !pending_.empty();
    tickDue_ = false;
    if (settings_.Active && enabled_) {
        if (now >= nextDue_) {
            tickDue_ = true;
            due = true;
            nextDue_ = now + std::chrono::milliseconds(settings_.Rate);
        }
        next = std::min(next, nextDue_);
    }
    return due;
}

void TDaGroup::Tick() {
    std::deque<TRequest> requests;
    bool sendChanges;
    OPCHANDLE group;
    {
        std::lock_guard lock(core_->Mutex);
        requests.swap(pending_);
        sendChanges = tickDue_;
        group = settings_.ClientHandle;
    }
    auto sinks = callback_.Sinks();
    for (auto& request : requests) {
        if (!sinks.empty()) Serve(request, group, *sinks.front().Get());
        for (auto& v : request.Values) VariantClear(&v);
    }
    if (sendChanges && !sinks.empty()) SendChanges(group, *sinks.front().Get());
}

void TDaGroup::Serve(TRequest& request, OPCHANDLE group, IOPCDataCallback& sink) {
    if (request.Kind == TRequestKind::Cancelled) {
        sink.OnCancelComplete(request.TransactionId, group);
        return;
    }
    if (request.Kind == TRequestKind::Write) {
        HRESULT master = S_OK;
        auto codes = WriteItems(request.Items, request.Values.data(), request.Account, master);
        std::vector<OPCHANDLE> clients;
        {
            std::lock_guard lock(core_->Mutex);
            for (OPCHANDLE h : request.Items) clients.push_back(ValidItemLocked(h) ? items_[h - 1].Client : 0);
        }
        HRESULT masterError = Summary(codes.data(), codes.size()) == S_OK && master == S_OK ? S_OK : S_FALSE;
        sink.OnWriteComplete(request.TransactionId, group, masterError, DWORD(codes.size()), clients.data(),
                             codes.data());
        return;
    }
    if (request.Source == OPC_DS_DEVICE) {
        std::vector<OPCHANDLE> items = request.Items;
        if (request.Kind == TRequestKind::Refresh) {
            std::lock_guard lock(core_->Mutex);
            for (size_t i = 0; i < items_.size(); ++i)
                if (!items_[i].Removed && ItemCountsLocked(items_[i])) items.push_back(OPCHANDLE(i + 1));
        }
        DeviceRead(items, request.Account);
    }
    TItemValues values;
    {
        std::lock_guard lock(core_->Mutex);
        if (request.Kind == TRequestKind::Refresh) {
            for (auto& item : items_) {
                if (item.Removed || !ItemCountsLocked(item)) continue;
                AppendValueLocked(item, request.Source == OPC_DS_CACHE, values);
                item.SentSerial = core_->Tag(item.Ti).Serial;
            }
        } else {
            for (OPCHANDLE h : request.Items)
                if (ValidItemLocked(h)) AppendValueLocked(items_[h - 1], false, values);
        }
    }
    if (values.Values.empty()) return;
    DWORD n = DWORD(values.Values.size());
    if (request.Kind == TRequestKind::Refresh)
        sink.OnDataChange(request.TransactionId, group, values.MasterQuality(), values.MasterError(), n,
                          values.Clients.data(), values.Values.data(), values.Qualities.data(), values.Times.data(),
                          values.Errors.data());
    else
        sink.OnReadComplete(request.TransactionId, group, values.MasterQuality(), values.MasterError(), n,
                            values.Clients.data(), values.Values.data(), values.Qualities.data(),
                            values.Times.data(), values.Errors.data());
}

void TDaGroup::SendChanges(OPCHANDLE group, IOPCDataCallback& sink) {
    TItemValues values;
    {
        std::lock_guard lock(core_->Mutex);
        for (auto& item : items_) {
            if (item.Removed || !ItemCountsLocked(item)) continue;
            uint64_t serial = core_->Tag(item.Ti).Serial;
            if (serial == item.SentSerial) continue;
            item.SentSerial = serial;
            AppendValueLocked(item, false, values);
        }
    }
    if (values.Values.empty()) return;
    sink.OnDataChange(0, group, values.MasterQuality(), values.MasterError(), DWORD(values.Values.size()),
                      values.Clients.data(), values.Values.data(), values.Qualities.data(), values.Times.data(),
                      values.Errors.data());
}

}  // namespace lightopc
