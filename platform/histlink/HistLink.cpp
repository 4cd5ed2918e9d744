#include "HistLink.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TPStringList.h"
#include "com/ClassObjects.h"
#include "com/OpcHda.h"
#include "com/ServerList.h"
#include "com/TaskAllocator.h"
#include "win/TextCodec.h"

using namespace com;

namespace {

struct TAttribute {
    DWORD Id;
    VARTYPE DataType;
    std::string Name;
    std::string Description;
};

struct TConnection {
    TComPtr<IOPCHDA_Server> Server;
    TComPtr<IOPCHDA_SyncRead> Read;
    std::vector<std::string> Items;
    std::vector<TAttribute> Attributes;
};

std::mutex mutex;
std::map<int, std::shared_ptr<TConnection>> connections;
int lastHandle = 0;

std::shared_ptr<TConnection> Find(int handle) {
    std::lock_guard lock(mutex);
    auto it = connections.find(handle);
    return it == connections.end() ? nullptr : it->second;
}

std::string Text(const char16_t* text) { return text ? win::Utf16ToUtf8(text) : std::string(); }

// Copies a text cut to the buffer.
void CopyCut(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    const size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

COSERVERINFO* HostInfo(COSERVERINFO& info, std::u16string& name, const char* host) {
    name = win::Utf8ToUtf16(host ? host : "");
    if (name.empty()) return nullptr;
    info.pwszName = name.data();
    return &info;
}

TComPtr<IOPCServerList> ServerList(const char* host) {
    COSERVERINFO info;
    std::u16string name;
    MULTI_QI result;
    result.pIID = &IOPCServerList::Iid;
    TComPtr<IOPCServerList> list;
    if (SUCCEEDED(CoCreateInstanceEx(CLSID_OpcServerList, nullptr, CLSCTX_ALL, HostInfo(info, name, host), 1,
                                     &result)))
        list = TComPtr<IOPCServerList>::Attach(static_cast<IOPCServerList*>(result.pItf));
    return list;
}

bool ReadItems(TConnection& c) {
    TComPtr<IOPCHDA_Browser> browser;
    HRESULT* errors = nullptr;
    if (FAILED(c.Server->CreateBrowse(0, nullptr, nullptr, nullptr, browser.Out(), &errors)) || !browser) {
        CoTaskMemFree(errors);
        return false;
    }
    CoTaskMemFree(errors);
    TComPtr<IEnumString> names;
    if (FAILED(browser->GetEnum(OPCHDA_FLAT, names.Out())) || !names) return false;
    for (;;) {
        LPOLESTR texts[64] = {};
        ULONG fetched = 0;
        const HRESULT hr = names->Next(64, texts, &fetched);
        for (ULONG i = 0; i < fetched; ++i) {
            c.Items.push_back(Text(texts[i]));
            CoTaskMemFree(texts[i]);
        }
        if (hr != S_OK) return SUCCEEDED(hr);
    }
}

void ReadAttributes(TConnection& c) {
    DWORD count = 0;
    DWORD* ids = nullptr;
    LPWSTR* names = nullptr;
    LPWSTR* descriptions = nullptr;
    VARTYPE* types = nullptr;
    if (FAILED(c.Server->GetItemAttributes(&count, &ids, &names, &descriptions, &types))) return;
    for (DWORD i = 0; i < count; ++i) {
        c.Attributes.push_back({ids[i], types[i], Text(names[i]), Text(descriptions[i])});
        CoTaskMemFree(names[i]);
        CoTaskMemFree(descriptions[i]);
    }
    CoTaskMemFree(ids);
    CoTaskMemFree(names);
    CoTaskMemFree(descriptions);
    CoTaskMemFree(types);
}

}  // namespace

extern "C" {

void HdaInitialize() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

int HdaConnect(const char* host, const char* progId) {
    TComPtr<IOPCServerList> list = ServerList(host);
    if (!list) return 0;
    CLSID clsid{};
    if (FAILED(list->CLSIDFromProgID(win::Utf8ToUtf16(progId ? progId : "").c_str(), &clsid))) return 0;
    COSERVERINFO info;
    std::u16string name;
    MULTI_QI results[2];
    results[0].pIID = &IOPCHDA_Server::Iid;
    results[1].pIID = &IOPCHDA_SyncRead::Iid;
    const HRESULT hr = CoCreateInstanceEx(clsid, nullptr, CLSCTX_ALL, HostInfo(info, name, host), 2, results);
    auto c = std::make_shared<TConnection>();
    if (SUCCEEDED(results[0].hr)) c->Server = TComPtr<IOPCHDA_Server>::Attach(static_cast<IOPCHDA_Server*>(results[0].pItf));
    if (SUCCEEDED(results[1].hr))
        c->Read = TComPtr<IOPCHDA_SyncRead>::Attach(static_cast<IOPCHDA_SyncRead*>(results[1].pItf));
    if (FAILED(hr) || !c->Server || !c->Read) return 0;
    if (!ReadItems(*c)) return 0;
    ReadAttributes(*c);
    std::lock_guard lock(mutex);
    connections[++lastHandle] = c;
    return lastHandle;
}

int HdaGetAttributeCount(int handle) {
    auto c = Find(handle);
    return c ? int(c->Attributes.size()) : 0;
}

int HdaGetItemCount(int handle) {
    auto c = Find(handle);
    return c ? int(c->Items.size()) : 0;
}

int HdaGetItemId(int handle, int index, char* buffer, int size) {
    auto c = Find(handle);
    if (!c || index < 0 || size_t(index) >= c->Items.size()) return 0;
    const std::string& id = c->Items[size_t(index)];
    if (!buffer || size < 0 || size_t(size) <= id.size()) return -int(id.size() + 1);
    std::memcpy(buffer, id.c_str(), id.size() + 1);
    return 1;
}

int HdaGetItemHandle(int handle, const char* itemId, int index) {
    auto c = Find(handle);
    if (!c || !itemId) return 0;
    std::u16string id = win::Utf8ToUtf16(itemId);
    LPWSTR ids[] = {id.data()};
    OPCHANDLE clients[] = {OPCHANDLE(index)};
    OPCHANDLE* servers = nullptr;
    HRESULT* errors = nullptr;
    int result = 0;
    if (SUCCEEDED(c->Server->GetItemHandles(1, ids, clients, &servers, &errors)) && servers && errors &&
        SUCCEEDED(errors[0]))
        result = int(servers[0]);
    CoTaskMemFree(servers);
    CoTaskMemFree(errors);
    return result;
}

int HdaGetAttributeInfo(int handle, int index, uint32_t* attributeId, uint16_t* dataType, char* name, int nameSize,
                        char* description, int descriptionSize) {
    auto c = Find(handle);
    if (!c || index < 0 || size_t(index) >= c->Attributes.size()) return 0;
    const TAttribute& a = c->Attributes[size_t(index)];
    if (attributeId) *attributeId = a.Id;
    if (dataType) *dataType = a.DataType;
    CopyCut(a.Name, name, nameSize);
    CopyCut(a.Description, description, descriptionSize);
    return 1;
}

int HdaReadAttribute(int handle, int itemHandle, uint32_t attributeId, uint32_t startLow, uint32_t startHigh,
                     uint32_t endLow, uint32_t endHigh, int, uint32_t* count, VARIANT* value) {
    if (count) *count = 0;
    auto c = Find(handle);
    if (!c || !value) return 0;
    OPCHDA_TIME start, end;
    start.ftTime = {startLow, startHigh};
    end.ftTime = {endLow, endHigh};
    DWORD ids[] = {attributeId};
    OPCHDA_ATTRIBUTE* attributes = nullptr;
    HRESULT* errors = nullptr;
    int result = 0;
    if (SUCCEEDED(c->Read->ReadAttribute(&start, &end, OPCHANDLE(itemHandle), 1, ids, &attributes, &errors)) &&
        attributes && errors) {
        OPCHDA_ATTRIBUTE& a = attributes[0];
        if (count) *count = a.dwNumValues;
        if (SUCCEEDED(errors[0]) && a.dwNumValues > 0 && a.vAttributeValues)
            result = SUCCEEDED(VariantCopy(value, &a.vAttributeValues[0])) ? 1 : 0;
        for (DWORD i = 0; a.vAttributeValues && i < a.dwNumValues; ++i) VariantClear(&a.vAttributeValues[i]);
        CoTaskMemFree(a.vAttributeValues);
        CoTaskMemFree(a.ftTimeStamps);
    }
    CoTaskMemFree(attributes);
    CoTaskMemFree(errors);
    return result;
}

int HdaDisconnect(int handle) {
    std::shared_ptr<TConnection> c;
    {
        std::lock_guard lock(mutex);
        auto it = connections.find(handle);
        if (it == connections.end()) return 0;
        c = std::move(it->second);
        connections.erase(it);
    }
    return 1;
}

TPStringList* HdaListServers(const char* computer) {
    // The server selection lists without a connection first.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    TComPtr<IOPCServerList> list = ServerList(computer);
    if (!list) return nullptr;
    TComPtr<IEnumGUID> classes;
    if (FAILED(list->EnumClassesOfCategories(1, &CATID_OPCHDAServer10, 0, nullptr, classes.Out())) || !classes)
        return nullptr;
    auto* servers = new TPStringList;
    GUID clsid;
    ULONG fetched = 0;
    while (classes->Next(1, &clsid, &fetched) == S_OK && fetched == 1) {
        LPOLESTR progId = nullptr, userType = nullptr;
        if (FAILED(list->GetClassDetails(clsid, &progId, &userType))) break;
        servers->Add(Text(progId).c_str(), 0);
        CoTaskMemFree(progId);
        CoTaskMemFree(userType);
    }
    return servers;
}

void HdaFreeServerList(TPStringList* list) { delete list; }

}  // extern "C"
