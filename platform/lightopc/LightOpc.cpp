// The kit's functions over the service state.
#include "lightopc/LightOpc.h"

#include <algorithm>

#include "com/Bstr.h"
#include "lightopc/DaServer.h"
#include "lightopc/ServiceCore.h"
#include "win/TextCodec.h"

namespace lightopc {

using namespace com;

namespace {

constexpr uint32_t kMinimumRate = 10;

// Decides whether loCacheUpdate may drop a row as unchanged. tvTi isn't compared, since the caller
// has already used it to find the tag.
bool SameRow(const loTagValue& a, const loTagValue& b) {
    if (a.tvQuality != b.tvQuality || a.tvErrorCode != b.tvErrorCode) return false;
    if (win::FileTimeToUInt64(a.tvTime) != win::FileTimeToUInt64(b.tvTime)) return false;
    const VARIANT& x = a.tvValue;
    const VARIANT& y = b.tvValue;
    if (x.vt != y.vt) return false;
    switch (x.vt) {
        case VT_EMPTY: case VT_NULL: return true;
        case VT_BSTR:
            return SysStringLen(x.bstrVal) == SysStringLen(y.bstrVal) &&
                   std::equal(x.bstrVal, x.bstrVal + SysStringLen(x.bstrVal), y.bstrVal);
        case VT_I1: case VT_UI1: return x.bVal == y.bVal;
        case VT_I2: case VT_UI2: case VT_BOOL: return x.uiVal == y.uiVal;
        // Compared as raw bits, so for VT_R4 a NaN equals the same NaN, while 0.0 and -0.0 differ.
        case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return x.ulVal == y.ulVal;
        default: return x.ullVal == y.ullVal;
    }
}

}  // namespace

int loServiceCreate(loService** service, const loDriver* driver, unsigned maxTags) {
    if (!service) return -1;
    *service = nullptr;
    if (!driver || maxTags == 0) return -1;
    loDriver settings = *driver;
    // Minimum first, because the default rate is then raised to it: a minimum of 0 with a default
    // of 5 gives 10 and 10, and 500 with 100 gives 500 and 500.
    settings.ldRefreshRate_min = std::max(settings.ldRefreshRate_min, kMinimumRate);
    settings.ldRefreshRate = std::max(settings.ldRefreshRate, settings.ldRefreshRate_min);
    auto* handle = new loService;
    handle->Core = std::make_shared<TServiceCore>(handle, settings, maxTags);
    *service = handle;
    return 0;
}

void loServiceDestroy(loService* service) {
    if (!service) return;
    // Close before delete: callbacks receive this handle, and after Close the gate lets no more of
    // them start. The core itself can live on in client objects that share it.
    service->Core->Close();
    delete service;
}

// Picks the targets and their sinks under the mutex, then calls out without it. The holds in
// targets last until the function returns, so the clients can still be used after the unlock.
void loSetState(loService* service, loClient* client, int operation, int state, const char* reason) {
    if (!service) return;
    auto& core = *service->Core;
    TClientHolds targets;
    std::vector<TComPtr<IOPCShutdown>> sinks;
    {
        std::lock_guard lock(core.Mutex);
        // The pointer is only compared here, so a client that is no longer listed is ignored
        // rather than dereferenced.
        if (client && std::find(core.Clients.begin(), core.Clients.end(), client) == core.Clients.end()) return;
        if (!client && (operation & loOP_STATE)) core.DefaultState = OPCSERVERSTATE(state);
        for (auto* c : client ? std::vector<loClient*>{client} : core.Clients) {
            if (!targets.HoldLocked(c)) continue;
            if (operation & loOP_STATE) c->State = OPCSERVERSTATE(state);
            if ((operation & loOP_SHUTDOWN) && c->Shutdown && !c->Disconnected)
                for (auto& sink : c->Shutdown->Sinks()) sinks.push_back(sink);
        }
    }
    std::u16string text = win::Utf8ToUtf16(reason ? reason : "");
    // Before EndClient, which drops the sinks on a disconnect, so the reason goes out first when
    // both operations are combined.
    for (auto& sink : sinks) sink->ShutdownRequest(text.c_str());
    if (operation & (loOP_STOP | loOP_DISCONNECT))
        for (auto* c : targets.Clients()) core.EndClient(*c, operation & loOP_DISCONNECT);
}

int loAddRealTagW(loService* service, loTagId* ti, loRealTag rt, const char16_t* name, int, unsigned accessRights,
                  VARIANT* value, int, void*) {
    if (!ti) return -1;
    *ti = 0;
    if (!service || !name || !name[0]) return -1;
    auto& core = *service->Core;
    std::lock_guard lock(core.Mutex);
    // Names are unique, and the check shares one lock with the insertion so that two threads can't
    // add the same name.
    if (core.Tags.size() >= core.MaxTags || core.TagsByName.count(name)) return -1;
    TKitTag tag;
    tag.Name = name;
    tag.Rt = rt;
    tag.Access = accessRights;
    tag.Type = value ? value->vt : VARTYPE(VT_EMPTY);
    if (value) VariantCopy(&tag.Row.tvValue, value);
    tag.Row.tvQuality = OPC_QUALITY_OUT_OF_SERVICE;
    tag.Row.tvTime = win::GetSystemTimeAsFileTime();
    // The id is the size after the append: the first tag gets 1, and tag n sits at index n - 1.
    core.Tags.push_back(std::move(tag));
    *ti = loTagId(core.Tags.size());
    core.Tags.back().Row.tvTi = *ti;
    core.TagsByName[name] = *ti;
    return 0;
}

loPLid loPropListCreate(loService* service) {
    if (!service) return 0;
    auto& core = *service->Core;
    std::lock_guard lock(core.Mutex);
    core.PropertyLists.emplace_back();
    return loPLid(core.PropertyLists.size());
}

// Adds the property or, for an id already in the list, replaces its value. The list owns its copy,
// which ~TServiceCore clears.
int loPropertyAdd(loService* service, loPLid list, int propertyId, VARIANT* value, const char*, int) {
    if (!service || !value || propertyId <= int(OPC_PROPERTY_SCAN_RATE)) return -1;
    auto& core = *service->Core;
    std::lock_guard lock(core.Mutex);
    if (list == 0 || list > core.PropertyLists.size()) return -1;
    auto& properties = core.PropertyLists[list - 1];
    for (auto& [id, stored] : properties)
        if (id == propertyId) return VariantCopy(&stored, value) == S_OK ? 0 : -1;
    VARIANT copy;
    if (VariantCopy(&copy, value) != S_OK) return -1;
    properties.emplace_back(propertyId, copy);
    return 0;
}

void loPropListAssign(loService* service, loPLid list, loTagId ti, int count) {
    if (!service) return;
    auto& core = *service->Core;
    std::lock_guard lock(core.Mutex);
    if (list == 0 || list > core.PropertyLists.size()) return;
    // Ids are checked one by one: ti 3 with count 4 covers tags 3 to 6 and skips those that don't
    // exist. The tag keeps the list's number, replacing an earlier one.
    for (int k = 0; k < count; ++k)
        if (core.ValidTag(ti + loTagId(k))) core.Tag(ti + loTagId(k)).Properties = list;
}

void loCacheUpdate(loService* service, unsigned count, loTagValue* rows, FILETIME* time) {
    if (!service || !rows) return;
    auto& core = *service->Core;
    bool changed = false;
    {
        std::lock_guard lock(core.Mutex);
        for (unsigned k = 0; k < count; ++k) {
            const loTagValue& row = rows[k];
            if (!core.ValidTag(row.tvTi)) continue;
            auto& tag = core.Tag(row.tvTi);
            // An identical row leaves Serial alone and doesn't wake the update thread.
            if (SameRow(tag.Row, row)) continue;
            VariantCopy(&tag.Row.tvValue, &row.tvValue);
            tag.Row.tvTime = row.tvTime;
            tag.Row.tvErrorCode = row.tvErrorCode;
            tag.Row.tvQuality = row.tvQuality;
            ++tag.Serial;
            changed = true;
        }
        // Set even when no row changed.
        core.LastUpdateTime = time ? *time : win::GetSystemTimeAsFileTime();
    }
    // Outside the block because Wake takes the same mutex.
    if (changed) core.Wake();
}

int loClientCreate_agg(loService* service, loClient** client, IUnknown* outer, IUnknown** inner, int,
                       const loVendorInfo* vendor, loClientReleaseCallback release, void* argument) {
    if (client) *client = nullptr;
    if (!inner) return -1;
    *inner = nullptr;
    if (!service) return -1;
    auto state = std::make_shared<loClient>();
    if (vendor) {
        state->Vendor = *vendor;
        state->VendorText = win::Utf8ToUtf16(vendor->lviInfo ? vendor->lviInfo : "");
    }
    state->Release = release;
    state->ReleaseArgument = argument;
    {
        std::lock_guard lock(service->Core->Mutex);
        if (service->Core->Closed) return -1;
        // Starts from the state last set by loSetState with a null client, which is how that call
        // reaches clients made later.
        state->State = service->Core->DefaultState;
    }
    auto* object = new TDaServer(service->Core, state, outer);
    *inner = object->Inner();
    // Not an owning pointer: the state lives on through the share that the new object received.
    if (client) *client = state.get();
    return 0;
}

}  // namespace lightopc
