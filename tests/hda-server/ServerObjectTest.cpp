/*
 * Drives the server object through its COM interfaces as clients do, and through the library's
 * exported functions as a host does. The tests cover its life from activation to being freed, its
 * answers on status, handles and definitions, access rights, and calls back into the library from
 * host and client code. Callbacks for traces and disconnects append to shared lists under one
 * mutex; a test takes a list, which also empties it, so each check sees what came since the last
 * one. Tests that count connections mostly compare with a number read beforehand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "HDAServer.h"
#include "TestHost.h"

using namespace com;
using namespace hdatest;

namespace {

// Guards both lists below. They are at file scope because the library takes plain functions as
// callbacks, which cannot carry a test's own state.
std::mutex recordMutex;
std::vector<std::string> traces;
std::vector<DWORD> disconnects;

void RecordTrace(const char* text) {
    std::lock_guard lock(recordMutex);
    traces.push_back(text);
}

void RecordDisconnect(DWORD left) {
    std::lock_guard lock(recordMutex);
    disconnects.push_back(left);
}

// Copies nothing: the list is moved out and an empty one put in its place under the lock, so an
// entry recorded at the same time lands either in this result or in the next.
template <class T>
std::vector<T> Take(std::vector<T>& recorded) {
    std::lock_guard lock(recordMutex);
    return std::exchange(recorded, {});
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class ServerObjectTest : public THdaTest {
protected:
    // The lists outlive a test, so what earlier tests left in them is dropped after the base class
    // has set up.
    void SetUp() override {
        THdaTest::SetUp();
        Take(traces);
        Take(disconnects);
    }
};

}  // namespace

TEST_F(ServerObjectTest, ClientsAreCountedAndTheHostHearsWhoIsLeft) {
    EnableHDADisconnectNotification(RecordDisconnect);
    const int before = NumbrHDAClientConnections();
    // Held by pointer so that the test decides when each client goes.
    auto first = std::make_unique<THdaClient>(kServerClass);
    ASSERT_EQ(first->Activation, S_OK);
    auto second = std::make_unique<THdaClient>(kServerClass);
    EXPECT_EQ(NumbrHDAClientConnections(), before + 2);
    first.reset();
    EXPECT_EQ(NumbrHDAClientConnections(), before + 1);
    second.reset();
    EXPECT_EQ(NumbrHDAClientConnections(), before);
    // The host is told the count after the departure: starting from 0 it hears 1 and then 0.
    EXPECT_EQ(Take(disconnects), (std::vector<DWORD>{DWORD(before + 1), DWORD(before)}));
}

TEST_F(ServerObjectTest, AfterRemoveAllAReleaseIsUnannouncedAndTheObjectGoesAtTheNextTick) {
    EnableHDADisconnectNotification(RecordDisconnect);
    THdaClient client(kServerClass);
    auto sink = client.AdviseShutdown();
    // The one other reference to the sink is the server object's, so this count shows later
    // whether that object still exists.
    EXPECT_EQ(sink->Others(), 1u);
    EXPECT_EQ(RemoveAllHDAServers(), 1);
    EXPECT_EQ(sink->Reasons(), std::vector<std::u16string>{u""});
    // The connection stops counting at once, although the client still holds its interface
    // pointers.
    EXPECT_EQ(NumbrHDAClientConnections(), 0);
    client.Disconnect();
    EXPECT_TRUE(Take(disconnects).empty());
    // The release just marks the object as done; the freeing happens on another thread at a tick,
    // so the test has to poll for it.
    EXPECT_TRUE(Eventually([&] { return sink->Others() == 0; })) << "the server object was never freed";
}

TEST_F(ServerObjectTest, HistorianStatusReportsTheLibrarysState) {
    SetServerStatus(OPCHDA_DOWN);
    SetHDAVendorInfo("Maker");
    THdaClient client(kServerClass);
    OPCHDA_SERVERSTATUS status;
    FILETIME *current = nullptr, *started = nullptr;
    // The numbers start at 9 so that a 0 read back must have been written by the call.
    WORD major = 9, minor = 9, build = 9;
    DWORD maxValues = 9;
    LPWSTR text = nullptr, vendor = nullptr;
    // Taken between the library's start and the call, so the reported start must not be later than
    // this and the reported current time not earlier.
    const uint64_t before = Ticks(win::GetSystemTimeAsFileTime());
    ASSERT_EQ(client.server->GetHistorianStatus(&status, &current, &started, &major, &minor, &build, &maxValues,
                                                &text, &vendor),
              S_OK);
    EXPECT_EQ(status, OPCHDA_DOWN);
    EXPECT_GE(Ticks(*current), before);
    EXPECT_LE(Ticks(*started), before);
    EXPECT_GT(Ticks(*started), 0u);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(build, 0);
    EXPECT_EQ(maxValues, 0u);
    EXPECT_EQ(std::u16string(text), u"");
    EXPECT_EQ(std::u16string(vendor), u"Maker");
    // The two times and two texts are separate task memory blocks that the caller owns and frees.
    for (void* block : {(void*)current, (void*)started, (void*)text, (void*)vendor}) CoTaskMemFree(block);
    // Changed while the client is connected, to show that the name is read afresh for each status
    // call.
    SetHDAVendorInfo("Kavro OPC HDA Server");
    ASSERT_EQ(client.server->GetHistorianStatus(&status, &current, &started, &major, &minor, &build, &maxValues,
                                                &text, &vendor),
              S_OK);
    EXPECT_EQ(std::u16string(vendor), u"Kavro OPC HDA Server");
    for (void* block : {(void*)current, (void*)started, (void*)text, (void*)vendor}) CoTaskMemFree(block);
    // A single missing output pointer refuses the whole call.
    EXPECT_EQ(client.server->GetHistorianStatus(&status, &current, nullptr, &major, &minor, &build, &maxValues,
                                                &text, &vendor),
              E_INVALIDARG);
}

TEST_F(ServerObjectTest, ItemHandlesNameDefinedItemsAndAreKeptPerRequest) {
    HDAItemHandle item = DefineHDAItem("Plant.T1");
    THdaClient client(kServerClass);
    // One unknown name does not fail the request: the result drops to S_FALSE, and the error list
    // tells which name it was.
    auto handles = client.Handles({u"Plant.T1", u"Plant.T2"});
    EXPECT_EQ(client.LastResult, S_FALSE);
    EXPECT_EQ(client.LastErrors, (std::vector<HRESULT>{S_OK, OPC_E_UNKNOWNITEMID}));
    EXPECT_EQ(handles[0], item);

    // The same item yields the same handle, but it is now held twice by this client. The first
    // release leaves one hold, so the read still works; the second ends it, and a third is an
    // invalid handle.
    EXPECT_EQ(client.Handle(u"Plant.T1"), item);
    EXPECT_EQ(client.Release({item}), std::vector<HRESULT>{S_OK});
    TTestHost host;
    host.SetStamps(item, {10});
    SetHDAServerCallback(&host);
    auto read = client.ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, false, {item});
    EXPECT_EQ(read.Errors, std::vector<HRESULT>{S_OK}) << "the second handle still resolves";
    EXPECT_EQ(read.Items[0].Client, 1u);
    EXPECT_EQ(client.Release({item}), std::vector<HRESULT>{S_OK});
    EXPECT_EQ(client.Release({item}), std::vector<HRESULT>{OPC_E_INVALIDHANDLE});
    EXPECT_EQ(client.LastResult, S_FALSE);

    HRESULT* errors = nullptr;
    // A null name is answered like an unknown one, in its own place in the error list.
    LPWSTR names[] = {const_cast<char16_t*>(u"Plant.T1"), const_cast<char16_t*>(u"X"), nullptr};
    EXPECT_EQ(client.server->ValidateItemIDs(3, names, &errors), S_FALSE);
    EXPECT_EQ(std::vector<HRESULT>(errors, errors + 3),
              (std::vector<HRESULT>{S_OK, OPC_E_UNKNOWNITEMID, OPC_E_UNKNOWNITEMID}));
    CoTaskMemFree(errors);
    // A count of zero is refused, even with valid pointers.
    EXPECT_EQ(client.server->ValidateItemIDs(0, names, &errors), E_INVALIDARG);
}

TEST_F(ServerObjectTest, AttributesAndAggregatesAreListedInDefinitionOrder) {
    // The host passes its texts as 8-bit strings and the client receives UTF-16, so letters
    // outside ASCII show whether the conversion is right.
    DefineHDAAttribute(1, "Data Type", "Тип данных", VT_I2, 0);
    DefineHDAAttribute(2, "Description", "Описание", VT_BSTR, 0);
    // An id with the high bit set must come back unchanged as an unsigned number.
    DefineHDAAggregate(0x80000001, "Max", "maximum");
    THdaClient client(kServerClass);
    DWORD count = 0;
    DWORD* ids = nullptr;
    LPWSTR *names = nullptr, *descriptions = nullptr;
    VARTYPE* types = nullptr;
    ASSERT_EQ(client.server->GetItemAttributes(&count, &ids, &names, &descriptions, &types), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(ids[1], 2u);
    EXPECT_EQ(std::u16string(names[0]), u"Data Type");
    EXPECT_EQ(std::u16string(descriptions[0]), u"Тип данных");
    EXPECT_EQ(types[1], VT_BSTR);
    // Each string is a block of its own and has to be freed before the array that holds its
    // pointer.
    for (DWORD i = 0; i < count; ++i) CoTaskMemFree(names[i]), CoTaskMemFree(descriptions[i]);
    for (void* block : {(void*)ids, (void*)names, (void*)descriptions, (void*)types}) CoTaskMemFree(block);
    ASSERT_EQ(client.server->GetAggregates(&count, &ids, &names, &descriptions), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(ids[0], 0x80000001u);
    EXPECT_EQ(std::u16string(names[0]), u"Max");
    CoTaskMemFree(names[0]), CoTaskMemFree(descriptions[0]);
    for (void* block : {(void*)ids, (void*)names, (void*)descriptions}) CoTaskMemFree(block);
}

TEST_F(ServerObjectTest, AnExhaustedTaskAllocatorHandsOutNothing) {
    DefineHDAItem("A");
    DefineHDAAttribute(1, "Data Type", "d", VT_I2, 0);
    THdaClient client(kServerClass);
    const int64_t live = TaskAllocLiveBlocks();
    // The status answer needs four blocks and the attribute list at least its four arrays, so with
    // 0 to 3 successes both calls must fail, each time at a later allocation.
    for (int64_t successes = 0; successes < 4; ++successes) {
        SCOPED_TRACE(successes);
        InjectTaskAllocFailures(successes);
        OPCHDA_SERVERSTATUS status;
        FILETIME *current = nullptr, *started = nullptr;
        WORD major, minor, build;
        // The count starts at 7, so the 0 checked below proves that a failed call resets it.
        DWORD maxValues, count = 7;
        LPWSTR text = nullptr, vendor = nullptr;
        EXPECT_EQ(client.server->GetHistorianStatus(&status, &current, &started, &major, &minor, &build,
                                                    &maxValues, &text, &vendor),
                  E_OUTOFMEMORY);
        EXPECT_EQ(current, nullptr);
        EXPECT_EQ(vendor, nullptr);
        // The previous call used up the allowance, so it is set again before each call.
        InjectTaskAllocFailures(successes);
        DWORD* ids = nullptr;
        LPWSTR *names = nullptr, *descriptions = nullptr;
        VARTYPE* types = nullptr;
        EXPECT_EQ(client.server->GetItemAttributes(&count, &ids, &names, &descriptions, &types), E_OUTOFMEMORY);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(names, nullptr);
        InjectTaskAllocFailures(successes);
        // These two calls return two arrays each, so with 0 or 1 successes one of them is sure to
        // fail; with more, the calls could succeed.
        if (successes < 2) {
            EXPECT_TRUE(client.Handles({u"A"}).size() == 1 && client.LastResult == E_OUTOFMEMORY);
            InjectTaskAllocFailures(successes);
            auto read = client.ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, false, {1});
            EXPECT_EQ(read.Result, E_OUTOFMEMORY);
        }
        InjectTaskAllocFailures(-1);
        // Equal counts mean that the blocks allocated before the failing one were freed again.
        EXPECT_EQ(TaskAllocLiveBlocks(), live);
    }
}

TEST_F(ServerObjectTest, InterfacesAreOneObjectEachAndCountTheServerObject) {
    EnableHDAEventMsgs(RecordTrace);
    THdaClient client(kServerClass);
    // Drops the traces of the activation itself, which queries interfaces as well.
    Take(traces);
    TComPtr<IUnknown> browser;
    // The server offers no browser through this query; the output must be null, so a caller that
    // ignores the result has nothing to release.
    EXPECT_EQ(client.server->QueryInterface(IOPCHDA_Browser::Iid, browser.OutVoid()), E_NOINTERFACE);
    EXPECT_EQ(browser.Get(), nullptr);
    auto texts = Take(traces);
    EXPECT_TRUE(Contains(texts, "IHDAServer::QueryInterface()  [defered to HDAServer]"));
    EXPECT_TRUE(Contains(texts, "HDAServer::QueryInterface"));

    TComPtr<IOPCHDA_SyncRead> again;
    ASSERT_EQ(client.server->QueryInterface(IOPCHDA_SyncRead::Iid, again.OutVoid()), S_OK);
    // Asking again yields the very pointer the client already has, and the extra reference goes to
    // the server object's own count.
    EXPECT_EQ(again.Get(), client.read.Get());
    texts = Take(traces);
    EXPECT_TRUE(Contains(texts, "HDAServer::QueryInterface IID_IOPCHDA_SyncRead"));
    EXPECT_TRUE(Contains(texts, "HDAServer::AddRef(5)")) << "four interfaces of the client and this one";
    TComPtr<IUnknown> factory;
    EXPECT_EQ(client.server->QueryInterface(IID_IClassFactory, factory.OutVoid()), E_NOINTERFACE);
    EXPECT_TRUE(Contains(Take(traces), "HDAServer::QueryInterface IID_IClassFactory"));
    // Without a place for the result the query is refused before anything could be counted.
    EXPECT_EQ(client.server->QueryInterface(IOPCHDA_Server::Iid, nullptr), E_INVALIDARG);
}

TEST_F(ServerObjectTest, AReleaseAtZeroChangesNothing) {
    EnableHDADisconnectNotification(RecordDisconnect);
    // Made on the stack rather than by the factory, so it is in no list of clients. Its count
    // starts at 0, and a release there returns 0 and leaves it active. Falling from 1 to 0 is what
    // takes it out of service, and the object must not delete itself then, since the stack owns
    // it.
    hda::CHDAServer server;
    EXPECT_EQ(server.Release(), 0u);
    EXPECT_TRUE(server.Active());
    EXPECT_EQ(server.AddRef(), 1u);
    EXPECT_EQ(server.Release(), 0u);
    EXPECT_FALSE(server.Active()) << "out of service once its count fell to zero";
    EXPECT_EQ(server.Release(), 0u);
    EXPECT_TRUE(Take(disconnects).empty()) << "it was in no list";
}

TEST_F(ServerObjectTest, TheFactoryRefusesAggregationAndMakesNothing) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    TComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kServerClass, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, factory.OutVoid()),
              S_OK);
    const int before = NumbrHDAClientConnections();
    auto outer = TComPtr<comtest::TShutdownSink>::Attach(new comtest::TShutdownSink);
    // A non-null marker, so the null checked below must have been written by the refused call.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(outer.Get(), IOPCHDA_Server::Iid, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    // Here the refusal depends on the interface asked for, so an object made on the way to the
    // answer must not stay in the connection count.
    EXPECT_EQ(factory->CreateInstance(nullptr, IOPCHDA_Browser::Iid, &object), E_NOINTERFACE);
    EXPECT_EQ(NumbrHDAClientConnections(), before);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    // The factory pointer has to be released before COM is closed on this thread; its destructor
    // would run too late.
    factory.Reset();
    CoUninitialize();
}

TEST_F(ServerObjectTest, SecurityGivesRightsByGroupAndAuthenticationLevel) {
    // The first mask is what reading needs and the second what updating needs. Operators hold
    // 0x00030000, which contains both bits, while Viewers hold 0x00010000 and can just read.
    HDAItemHandle item = DefineSecureHDAItem("Secure", 0x00010000, 0x00020000);
    DefineHDAUser("Operators", "alice", 0x00030000);
    DefineHDAUser("Viewers", "bob", 0x00010000);
    EnableHDASecurity(1, RPC_C_AUTHN_LEVEL_PKT);
    TTestHost host;
    host.SetStamps(item, {10});
    SetHDAServerCallback(&host);
    struct TCase {
        TCallContext Caller;
        HRESULT Read, Update;
        const char* User;
    } cases[] = {
        {{"alice", RPC_C_AUTHN_LEVEL_PKT_PRIVACY}, S_OK, OPC_S_INSERTED, "alice"},
        {{"bob", RPC_C_AUTHN_LEVEL_PKT_PRIVACY}, S_OK, OPC_E_BADRIGHTS, nullptr},
        {{"alice", RPC_C_AUTHN_LEVEL_CONNECT}, OPC_E_BADRIGHTS, OPC_E_BADRIGHTS, nullptr},
        {{"carol", RPC_C_AUTHN_LEVEL_PKT_PRIVACY}, OPC_E_BADRIGHTS, OPC_E_BADRIGHTS, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caller.Account + " " + std::to_string(c.Caller.AuthenticationLevel));
        // Declared before the client, so the client is both created and destroyed while this
        // caller is in force.
        TCallContextScope caller(c.Caller);
        THdaClient client(kServerClass);
        // A caller without rights still gets the handle; the rights are checked when the item is
        // read or updated.
        ASSERT_EQ(client.Handle(u"Secure"), item);
        EXPECT_EQ(client.ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, false, {item}).Errors[0], c.Read);
        EXPECT_EQ(client.Insert({item}, 50, 1.5, kGoodQuality)[0], c.Update);
    }
    auto updates = host.Updates();
    // Of the four inserts just alice's reached the host, so the refused ones were stopped before
    // the callback.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].User, "alice");

    EnableHDASecurity(0, 0);
    THdaClient open(kServerClass);
    EXPECT_EQ(open.Insert({open.Handle(u"Secure")}, 60, 2, kGoodQuality)[0], OPC_S_INSERTED);
    EXPECT_EQ(host.Updates().back().User, "Unknown");
}

// A host that changes its items while it answers.
class TReentrantHost : public TTestHost {
public:
    HRESULT ReadAt(HDAItemHandle item, FILETIME time, VARIANT* value, DWORD* quality, DWORD context) override {
        // This runs in the middle of a library read and changes the item tables, so the library
        // must not hold a lock on them across the host call. On the first pass there is no spare
        // item yet, and the delete has nothing to remove.
        DeleteHDAItem("Plant.Spare");
        DefineHDAItem("Plant.Spare");
        return TTestHost::ReadAt(item, time, value, quality, context);
    }
};

TEST_F(ServerObjectTest, HostFunctionsAndClientSinksMayCallBackIn) {
    HDAItemHandle item = DefineHDAItem("Plant.T1");
    TReentrantHost host;
    host.SetStamps(item, {10, 20});
    SetHDAServerCallback(&host);
    EnableHDADisconnectNotification(RecordDisconnect);
    auto client = std::make_unique<THdaClient>(kServerClass);
    auto read = client->ReadRaw(AbsoluteTime(0), AbsoluteTime(100), 0, false, {client->Handle(u"Plant.T1")});
    EXPECT_EQ(read.Errors, std::vector<HRESULT>{S_OK});
    // The test body does not define this item, so finding it proves that the host's calls went
    // through during the read.
    EXPECT_TRUE(hda::App().Tables().FindItem("Plant.Spare"));

    auto sink = client->AdviseShutdown();
    // The client leaves from inside the request, while the library is still going through its
    // clients, so that walk must bear an entry disappearing under it.
    sink->OnRequest = [&] { client->Disconnect(); };
    // The client counts as asked, although it is gone by the time the call returns.
    EXPECT_EQ(RequestHDADisconnect(), 1);
    EXPECT_EQ(NumbrHDAClientConnections(), 0) << "the client left while it was asked to";
    EXPECT_EQ(Take(disconnects), std::vector<DWORD>{0});
    // The function refers to the local client variable, so it is dropped before that variable
    // ends.
    sink->OnRequest = nullptr;
}
