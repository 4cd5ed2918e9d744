#include "IHDAServer.h"

#include "Browser.h"
#include "ClientBlocks.h"
#include "WtHDAsvrApp.h"

namespace hda {

using namespace com;

namespace {

const TForwardTraces kTraces{"IHDAServer::QueryInterface()  [defered to HDAServer]",
                             "IHDAServer::AddRef() [defered to HDAServer]",
                             "IHDAServer::Release() [defered to HDAServer]"};

constexpr const char* kUnknownUser = "Unknown";
constexpr size_t kStatusTextBytes = 80;

// Identifiers, names and descriptions of a table, for the client.
struct TDefinitionArrays {
    DWORD* Ids = nullptr;
    LPWSTR* Names = nullptr;
    LPWSTR* Descriptions = nullptr;

    bool Fill(CClientBlocks& blocks, const std::vector<CHDAAttr>& records) {
        Ids = blocks.Array<DWORD>(records.size());
        Names = blocks.Array<LPWSTR>(records.size());
        Descriptions = blocks.Array<LPWSTR>(records.size());
        if (blocks.Failed()) return false;
        for (size_t i = 0; i < records.size(); ++i) {
            Ids[i] = records[i].Identifier;
            Names[i] = blocks.Text(records[i].Name);
            Descriptions[i] = blocks.Text(records[i].Description);
        }
        return !blocks.Failed();
    }
};

// S_FALSE when an entry is not S_OK.
HRESULT AllOk(const HRESULT* errors, DWORD count) {
    for (DWORD i = 0; i < count; ++i)
        if (errors[i] != S_OK) return S_FALSE;
    return S_OK;
}

// An error per entry, handed to the client: S_FALSE when one is not S_OK.
template <class Entry>
HRESULT EachEntry(DWORD count, HRESULT** errors, Entry entry) {
    auto* results = TaskAllocArray<HRESULT>(count);
    *errors = results;
    if (!results) return E_OUTOFMEMORY;
    for (DWORD i = 0; i < count; ++i) results[i] = entry(i);
    return AllOk(results, count);
}

// The handle entry of an item for the calling client.
CHDACrossRef CrossRefFor(const CItemRights& item, OPCHANDLE clientHandle) {
    CHDACrossRef entry{clientHandle, item.Handle, true, true, kUnknownUser};
    const auto& tables = App().Tables();
    if (!tables.SecurityOn()) return entry;
    const TCallContext caller = CurrentCallContext();
    entry.ReadAllowed = tables.CheckAccess(item.ReadRights, caller);
    entry.WriteAllowed = tables.CheckAccess(item.WriteRights, caller);
    entry.UserName = tables.GetClientUserName(item.WriteRights, caller);
    return entry;
}

}  // namespace

CIHDAServer::CIHDAServer(CHDAServer& server) : CServerInterface(server, kTraces) {}

HRESULT CIHDAServer::GetItemAttributes(DWORD* count, DWORD** attributeIds, LPWSTR** names, LPWSTR** descriptions,
                                       VARTYPE** dataTypes) {
    SendEventMessage("IHDAServer::GetItemAttributes()");
    if (!count || !attributeIds || !names || !descriptions || !dataTypes) return E_INVALIDARG;
    *count = 0;
    *attributeIds = nullptr, *names = nullptr, *descriptions = nullptr, *dataTypes = nullptr;
    const auto records = App().Tables().Attributes();
    CClientBlocks blocks;
    TDefinitionArrays arrays;
    auto* types = blocks.Array<VARTYPE>(records.size());
    if (!arrays.Fill(blocks, records)) return E_OUTOFMEMORY;
    for (size_t i = 0; i < records.size(); ++i) types[i] = records[i].DataType;
    blocks.HandOver();
    *count = DWORD(records.size());
    *attributeIds = arrays.Ids, *names = arrays.Names, *descriptions = arrays.Descriptions, *dataTypes = types;
    return S_OK;
}

HRESULT CIHDAServer::GetAggregates(DWORD* count, DWORD** aggregateIds, LPWSTR** names, LPWSTR** descriptions) {
    SendEventMessage("IHDAServer::GetAggregates()");
    if (!count || !aggregateIds || !names || !descriptions) return E_INVALIDARG;
    *count = 0;
    *aggregateIds = nullptr, *names = nullptr, *descriptions = nullptr;
    const auto records = App().Tables().Aggregates();
    CClientBlocks blocks;
    TDefinitionArrays arrays;
    if (!arrays.Fill(blocks, records)) return E_OUTOFMEMORY;
    blocks.HandOver();
    *count = DWORD(records.size());
    *aggregateIds = arrays.Ids, *names = arrays.Names, *descriptions = arrays.Descriptions;
    return S_OK;
}

HRESULT CIHDAServer::GetHistorianStatus(OPCHDA_SERVERSTATUS* status, FILETIME** currentTime, FILETIME** startTime,
                                        WORD* majorVersion, WORD* minorVersion, WORD* buildNumber,
                                        DWORD* maxReturnValues, LPWSTR* statusText, LPWSTR* vendorInfo) {
    SendEventMessage("IHDAServer::GetHistorianStatus()");
    if (!status || !currentTime || !startTime || !majorVersion || !minorVersion || !buildNumber ||
        !maxReturnValues || !statusText || !vendorInfo)
        return E_INVALIDARG;
    *currentTime = nullptr, *startTime = nullptr, *statusText = nullptr, *vendorInfo = nullptr;
    const auto& app = App();
    CClientBlocks blocks;
    auto* current = blocks.Array<FILETIME>(1);
    auto* started = blocks.Array<FILETIME>(1);
    auto* text = blocks.Array<char16_t>(kStatusTextBytes / sizeof(char16_t));
    auto* vendor = blocks.Text(app.VendorInfo());
    if (blocks.Failed()) return E_OUTOFMEMORY;
    blocks.HandOver();
    *current = win::GetSystemTimeAsFileTime();
    *started = app.StartTime();
    *status = OPCHDA_SERVERSTATUS(app.ServerStatus());
    *currentTime = current, *startTime = started, *statusText = text, *vendorInfo = vendor;
    *majorVersion = 1, *minorVersion = 0, *buildNumber = 0;
    *maxReturnValues = 0;
    return S_OK;
}

HRESULT CIHDAServer::GetItemHandles(DWORD count, LPWSTR* itemIds, OPCHANDLE* clientHandles,
                                    OPCHANDLE** serverHandles, HRESULT** errors) {
    SendEventMessage("IHDAServer::GetItemHandles()");
    if (count == 0 || !itemIds || !clientHandles || !serverHandles || !errors) return E_INVALIDARG;
    *serverHandles = nullptr, *errors = nullptr;
    CClientBlocks blocks;
    auto* handles = blocks.Array<OPCHANDLE>(count);
    auto* results = blocks.Array<HRESULT>(count);
    if (blocks.Failed()) return E_OUTOFMEMORY;
    for (DWORD i = 0; i < count; ++i) {
        auto item = itemIds[i] ? App().Tables().FindItem(ToNarrowString(itemIds[i])) : std::nullopt;
        if (!item) {
            results[i] = OPC_E_UNKNOWNITEMID;
            continue;
        }
        try {
            server_.AddCrossRef(CrossRefFor(*item, clientHandles[i]));
        } catch (const std::bad_alloc&) {
            results[i] = E_OUTOFMEMORY;
            continue;
        }
        handles[i] = item->Handle;
    }
    blocks.HandOver();
    *serverHandles = handles, *errors = results;
    return AllOk(results, count);
}

HRESULT CIHDAServer::ReleaseItemHandles(DWORD count, OPCHANDLE* serverHandles, HRESULT** errors) {
    SendEventMessage("IHDAServer::ReleaseItemHandles()");
    if (count == 0 || !serverHandles || !errors) return E_INVALIDARG;
    return EachEntry(count, errors, [&](DWORD i) {
        return server_.ReleaseCrossRef(serverHandles[i]) ? S_OK : OPC_E_INVALIDHANDLE;
    });
}

HRESULT CIHDAServer::ValidateItemIDs(DWORD count, LPWSTR* itemIds, HRESULT** errors) {
    SendEventMessage("IHDAServer::ValidateItemIDs()");
    if (count == 0 || !itemIds || !errors) return E_INVALIDARG;
    return EachEntry(count, errors, [&](DWORD i) {
        return itemIds[i] && App().Tables().FindItem(ToNarrowString(itemIds[i])) ? S_OK : OPC_E_UNKNOWNITEMID;
    });
}

// The filters are accepted and not applied: a browser shows the whole tree.
HRESULT CIHDAServer::CreateBrowse(DWORD count, DWORD*, OPCHDA_OPERATORCODES*, VARIANT*, IOPCHDA_Browser** browser,
                                  HRESULT** errors) {
    SendEventMessage("IHDAServer::CreateBrowse()");
    if (!browser || !errors) return E_INVALIDARG;
    *browser = nullptr, *errors = nullptr;
    auto* results = TaskAllocArray<HRESULT>(count);
    if (!results) return E_OUTOFMEMORY;
    auto* made = new (std::nothrow) CIHDABrowse(server_.shared_from_this());
    if (!made) {
        CoTaskMemFree(results);
        return E_OUTOFMEMORY;
    }
    *browser = made, *errors = results;
    return S_OK;
}

}  // namespace hda
