/*
 * Tests the kit from both sides: its C functions as a server calls them, and its COM objects as a
 * client sees them through TDaClient. Each Kit test starts with a new service holding three tags,
 * whose driver callbacks record what they get in a TCalls. Tests send rows with Update, connect
 * clients, and compare what these receive with what the callbacks recorded. The last test needs no
 * service and checks the registry keys of a server.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "com/Guid.h"
#include "lightopc/LightOpc.h"
#include "support/DaClient.h"
#include "support/ProgramDataFolder.h"
#include "win/Registry.h"

using namespace lightopc;
using namespace datest;

namespace {

// What the kit called back, recorded by the fixture's callbacks.
struct TCalls {
    // Held by each callback while it records, so that calls on different threads can't damage the
    // lists.
    std::mutex Mutex;
    int Active = 0;  // activations minus deactivations
    int ActivationCalls = 0;
    int Reads = 0;
    int Releases = 0;
    std::vector<loRealTag> Written;
    std::vector<int64_t> WrittenValues;
    // What OnWrite returns as the result of the whole call, apart from those of the tags.
    HRESULT WriteMaster = S_OK;
    std::string Account;
};
// The callbacks are plain functions without access to the fixture, so they find its record here.
// Set from SetUp to TearDown.
TCalls* calls = nullptr;

int OnWrite(const loCaller* caller, unsigned count, loTagPair* pairs, VARIANT* values, HRESULT* errors,
            HRESULT* master, LCID) {
    std::lock_guard lock(calls->Mutex);
    calls->Account = caller->ca_account;
    for (unsigned k = 0; k < count; ++k) {
        // The errors arrive preset to E_FAIL, so a tag the driver doesn't set to S_OK counts as
        // failed.
        EXPECT_EQ(errors[k], E_FAIL);
        calls->Written.push_back(pairs[k].tpRt);
        // Reads the value as an I4 without looking at its type: tests that write must write VT_I4.
        calls->WrittenValues.push_back(values[k].lVal);
        errors[k] = S_OK;
    }
    *master = calls->WriteMaster;
    return 0;
}

// Counts the tags asked for and fills in nothing. A device read then still shows the row in the
// cache, as ChangedRowsReachActiveGroupsOnce expects.
int OnRead(const loCaller*, unsigned count, loTagPair*, VARIANT*, WORD*, FILETIME*, HRESULT*, HRESULT*, LCID) {
    std::lock_guard lock(calls->Mutex);
    calls->Reads += int(count);
    return 1;
}

// The count is signed, negative for deactivations, so the sum is the number of tags now active.
void OnActivate(const loCaller*, int count, loTagPair*) {
    std::lock_guard lock(calls->Mutex);
    calls->Active += count;
    ++calls->ActivationCalls;
}

// Runs once for each client, when its last reference goes or the service is destroyed, whichever
// is first.
void OnRelease(void*, loService*, loClient*) {
    std::lock_guard lock(calls->Mutex);
    ++calls->Releases;
}

class Kit : public ::testing::Test {
protected:
    void SetUp() override {
        calls = &calls_;
        loDriver driver;
        driver.ldRefreshRate = 50;
        driver.ldRefreshRate_min = 1;
        driver.ldFlags = loDF_DEVICE_READ;
        driver.ldWriteTags = OnWrite;
        driver.ldReadTags = OnRead;
        driver.ldSubscribe = OnActivate;
        // Room for five tags: the three below leave two free, which
        // RefusesKnownEmptyAndSurplusTags uses up.
        ASSERT_EQ(loServiceCreate(&service_, &driver, 5), 0);
        // The tags get the numbers 1, 2 and 3 in this order, and the tests use these as literals.
        // Rights 3 allow reading and writing, 1 only reading, so N.D.T2 is the tag whose writes
        // are refused.
        AddTag(u"N.D.T1", 1, VT_I4, 3);
        AddTag(u"N.D.T2", 2, VT_I4, 1);
        AddTag(u"N.X", 3, VT_BSTR, 3);
    }
    void TearDown() override {
        // Null when a test has destroyed the service itself. The record is let go only afterwards,
        // since destroying the service can still call OnRelease and OnActivate.
        if (service_) loServiceDestroy(service_);
        calls = nullptr;
    }

    // Returns the number of the new tag, or 0 when the kit refuses it.
    loTagId AddTag(const std::u16string& name, loRealTag rt, VARTYPE type, unsigned rights) {
        VARIANT value;
        value.vt = type;
        if (type == VT_BSTR) value.bstrVal = SysAllocString(u"");
        loTagId ti = 0;
        loAddRealTagW(service_, &ti, rt, name.c_str(), 0, rights, &value, 0, nullptr);
        // The text stays the fixture's own to free after the call.
        VariantClear(&value);
        if (ti) rows_[ti] = {};
        return ti;
    }

    // Sends one row of tag ti with an I4 value.
    void Update(loTagId ti, int32_t value, uint32_t quality = 192, uint64_t time = 1000) {
        loTagValue row;
        row.tvValue.vt = VT_I4;
        row.tvValue.lVal = value;
        row.tvQuality = quality;
        // The row's own time is what a read returns, not the time of the update passed below.
        row.tvTime = win::UInt64ToFileTime(time);
        row.tvTi = ti;
        FILETIME now = win::GetSystemTimeAsFileTime();
        loCacheUpdate(service_, 1, &row, &now);
    }

    // The client made here has no outer object. The reference in inner passes to the TDaClient, so
    // dropping that ends the client and leads to OnRelease.
    std::unique_ptr<TDaClient> Connect() {
        IUnknown* inner = nullptr;
        loVendorInfo vendor{4, 3, 2, 1, "Vendor"};
        EXPECT_EQ(loClientCreate_agg(service_, nullptr, nullptr, &inner, 0, &vendor, OnRelease, nullptr), 0);
        return std::make_unique<TDaClient>(inner);
    }

    TCalls calls_;
    loService* service_ = nullptr;
    std::map<loTagId, int> rows_;
};

}  // namespace

// A refused tag uses up neither a place nor a number: after two refusals A and B still become 4
// and 5, and C finds all five places taken.
TEST_F(Kit, RefusesKnownEmptyAndSurplusTags) {
    EXPECT_EQ(AddTag(u"N.X", 9, VT_I4, 3), 0u);
    EXPECT_EQ(AddTag(u"", 9, VT_I4, 3), 0u);
    EXPECT_EQ(AddTag(u"A", 4, VT_I4, 3), 4u);
    EXPECT_EQ(AddTag(u"B", 5, VT_I4, 3), 5u);
    EXPECT_EQ(AddTag(u"C", 6, VT_I4, 3), 0u);
}

TEST_F(Kit, BrowsesTheDottedNames) {
    auto client = Connect();
    OPCNAMESPACETYPE organisation;
    client->browse->QueryOrganization(&organisation);
    EXPECT_EQ(organisation, OPC_NS_HIERARCHIAL);
    // Dots separate the levels: N.D.T1 is the leaf T1 in branch D of branch N, so the root has one
    // branch and no leaves.
    EXPECT_EQ(client->Browse(OPC_BRANCH), std::vector<std::u16string>{u"N"});
    EXPECT_TRUE(client->Browse(OPC_LEAF).empty());
    // An empty listing is a success reported as S_FALSE.
    EXPECT_EQ(client->LastResult, S_FALSE);
    // The leaves of a branch come before those of its branches, so N.X is first although it was
    // added last.
    EXPECT_EQ(client->Browse(OPC_FLAT), (std::vector<std::u16string>{u"N.X", u"N.D.T1", u"N.D.T2"}));
    EXPECT_EQ(client->browse->ChangeBrowsePosition(OPC_BROWSE_UP, u""), E_FAIL);
    // X is a leaf below N, so it is no branch to enter from the root.
    EXPECT_EQ(client->browse->ChangeBrowsePosition(OPC_BROWSE_DOWN, u"X"), E_INVALIDARG);
    ASSERT_EQ(client->browse->ChangeBrowsePosition(OPC_BROWSE_DOWN, u"N"), S_OK);
    EXPECT_EQ(client->Browse(OPC_BRANCH), std::vector<std::u16string>{u"D"});
    EXPECT_EQ(client->Browse(OPC_LEAF), std::vector<std::u16string>{u"X"});
    ASSERT_EQ(client->browse->ChangeBrowsePosition(OPC_BROWSE_TO, u"N.D"), S_OK);
    // In a filter # stands for one digit, and [!1] for one character other than 1.
    EXPECT_EQ(client->Browse(OPC_LEAF, u"T#"), (std::vector<std::u16string>{u"T1", u"T2"}));
    EXPECT_EQ(client->Browse(OPC_LEAF, u"*[!1]"), std::vector<std::u16string>{u"T2"});
    // N.D.T2 has rights 1 and drops out of the writeable ones.
    EXPECT_EQ(client->Browse(OPC_LEAF, u"", VT_EMPTY, OPC_WRITEABLE), std::vector<std::u16string>{u"T1"});
    EXPECT_TRUE(client->Browse(OPC_LEAF, u"", VT_BSTR).empty());
    TTaskArray<char16_t> id;
    char16_t leaf[] = u"T2";
    // GetItemID completes a leaf with the current position, N.D here, so it fails for a name that
    // has no leaf there.
    ASSERT_EQ(client->browse->GetItemID(leaf, id.Out()), S_OK);
    EXPECT_EQ(std::u16string(id.Data), u"N.D.T2");
    char16_t missing[] = u"T9";
    TTaskArray<char16_t> none;
    EXPECT_EQ(client->browse->GetItemID(missing, none.Out()), E_INVALIDARG);
}

TEST_F(Kit, PropertiesOfAnItem) {
    loPLid list = loPropListCreate(service_);
    VARIANT text = MakeText(u"Pressure");
    ASSERT_EQ(loPropertyAdd(service_, list, 101, &text, nullptr, 0), 0);
    // Number 3 is one of the standard properties, which the kit answers itself, so a list can't
    // add it.
    EXPECT_NE(loPropertyAdd(service_, list, 3, &text, nullptr, 0), 0);
    VariantClear(&text);
    loPropListAssign(service_, list, 1, 1);
    auto client = Connect();
    char16_t item[] = u"N.D.T1";
    DWORD count = 0;
    TTaskArray<DWORD> ids;
    TTaskArray<LPWSTR> descriptions;
    TTaskArray<VARTYPE> types;
    ASSERT_EQ(client->properties->QueryAvailableProperties(item, &count, ids.Out(), descriptions.Out(), types.Out()), S_OK);
    // The six standard properties, 1 to 6, then the added 101.
    ASSERT_EQ(count, 7u);
    EXPECT_EQ(ids[6], 101u);
    EXPECT_EQ(std::u16string(descriptions[6]), u"Item Description");
    // The second property is the item's value, so its type is that of the tag.
    EXPECT_EQ(types[1], VT_I4);
    // Each description is an allocation of its own, which freeing the array doesn't reach.
    for (DWORD k = 0; k < count; ++k) CoTaskMemFree(descriptions[k]);

    DWORD wanted[] = {101, 1, 55};
    TTaskArray<VARIANT> values;
    TTaskArray<HRESULT> errors;
    // Results keep the order asked for. The unknown 55 fails alone and turns the whole result into
    // S_FALSE, while an unknown item, below, fails the call.
    EXPECT_EQ(client->properties->GetItemProperties(item, 3, wanted, values.Out(), errors.Out()), S_FALSE);
    EXPECT_EQ(std::u16string(values[0].bstrVal), u"Pressure");
    EXPECT_EQ(values[1].iVal, VT_I4);
    EXPECT_EQ(errors[2], OPC_E_INVALID_PID);
    for (int k = 0; k < 3; ++k) VariantClear(&values[k]);
    char16_t unknown[] = u"N.Q";
    TTaskArray<VARIANT> noValues;
    TTaskArray<HRESULT> noErrors;
    EXPECT_EQ(client->properties->GetItemProperties(unknown, 1, wanted, noValues.Out(), noErrors.Out()),
              OPC_E_UNKNOWNITEMID);
}

TEST_F(Kit, ChangedRowsReachActiveGroupsOnce) {
    auto client = Connect();
    auto group = client->AddGroup(10);
    ASSERT_TRUE(group);
    auto& sink = group->Advise();
    auto handles = group->Add({u"N.D.T1", u"N.D.T2", u"N.Q"});
    EXPECT_EQ(group->LastResult, S_FALSE);
    EXPECT_EQ(group->LastErrors[2], OPC_E_UNKNOWNITEMID);
    ASSERT_TRUE(sink.WaitFor([&] { return sink.Changes() >= 1; }));  // the rows as they are
    Update(1, 42);
    ASSERT_TRUE(sink.WaitFor([&] { return sink.Latest(1).Value.lVal == 42; }));
    int changes = sink.Changes();
    // Neither row may cause a change: the first repeats value, quality and time, and 0 is the
    // number of no tag.
    Update(1, 42);
    Update(0, 7);
    // Six periods of the group's 10 ms, time enough for a wrong change to arrive.
    win::Sleep(60);
    EXPECT_EQ(sink.Changes(), changes);
    EXPECT_EQ(sink.Latest(1).Quality, 192);

    auto values = group->Read({handles[0], handles[1], 99});
    EXPECT_EQ(group->LastResult, S_FALSE);
    EXPECT_EQ(values[0].Value.lVal, 42);
    EXPECT_EQ(values[0].Quality, 192);
    EXPECT_EQ(win::FileTimeToUInt64(values[0].Time), 1000u);
    // N.D.T2 has had no row yet, so its quality is out of service, though the item is active.
    EXPECT_EQ(values[1].Quality, OPC_QUALITY_OUT_OF_SERVICE);
    EXPECT_EQ(values[2].Error, OPC_E_INVALIDHANDLE);
    group->SetItemsActive({handles[0]}, false);
    // A cache read reports an inactive item as out of service, while a device read ignores the
    // active state.
    EXPECT_EQ(group->Read({handles[0]})[0].Quality, OPC_QUALITY_OUT_OF_SERVICE);
    EXPECT_EQ(group->Read({handles[0]}, OPC_DS_DEVICE)[0].Quality, 192);
    // Only the device read reached the driver; the cache reads before it did not.
    EXPECT_EQ(calls_.Reads, 1);
}

TEST_F(Kit, RequestedTypesAreConverted) {
    auto client = Connect();
    auto group = client->AddGroup(10);
    auto handles = group->Add({u"N.D.T1"}, true, VT_BSTR);
    ASSERT_NE(handles[0], 0u);
    // The item still reports the tag's own type, whatever type was requested.
    EXPECT_EQ(group->Canonical[0], VT_I4);
    Update(1, -17);
    auto values = group->Read(handles);
    ASSERT_EQ(values[0].Value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(values[0].Value.bstrVal), u"-17");
    // A type no value can be converted to is refused when the item is added, not at the first
    // read.
    group->Add({u"N.D.T2"}, true, VT_UNKNOWN);
    EXPECT_EQ(group->LastErrors[0], OPC_E_BADTYPE);
}

TEST_F(Kit, WritesCheckRightsBeforeTheCallback) {
    auto client = Connect();
    auto group = client->AddGroup(10);
    auto handles = group->Add({u"N.D.T1", u"N.D.T2"});
    auto errors = group->Write(handles, {MakeVariant(VT_I4, 5), MakeVariant(VT_I4, 6)});
    EXPECT_EQ(group->LastResult, S_FALSE);
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(errors[1], OPC_E_BADRIGHTS);
    // The driver sees only the write that passed the check of rights, while the client's errors
    // keep the order of its request.
    EXPECT_EQ(calls_.Written, std::vector<loRealTag>{1});
    EXPECT_EQ(calls_.WrittenValues, std::vector<int64_t>{5});
    EXPECT_FALSE(calls_.Account.empty());

    // The driver's result for the whole call reaches the client even when each item succeeded.
    calls_.WriteMaster = S_FALSE;
    errors = group->Write({handles[0]}, {MakeVariant(VT_I4, 7)});
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(group->LastResult, S_FALSE);
}

// Active counts tags and not items: a tag is activated by its first active item and deactivated
// with its last, whichever clients hold them.
TEST_F(Kit, ActivationsAreCountedPerTagAndUndoneWhenClientsGo) {
    auto first = Connect();
    auto second = Connect();
    auto a = first->AddGroup(10);
    auto b = second->AddGroup(10, false);
    auto ha = a->Add({u"N.D.T1", u"N.D.T2"});
    EXPECT_EQ(calls_.Active, 2);
    auto hb = b->Add({u"N.D.T1"});
    // The second group is inactive, so its item doesn't count yet.
    EXPECT_EQ(calls_.Active, 2);
    b->SetActive(true);
    a->SetItemsActive({ha[0]}, false);
    EXPECT_EQ(calls_.Active, 2);  // T1 is still held by the second client
    b.reset();
    second.reset();
    // With the second client gone nobody holds N.D.T1 active, and N.D.T2 of the first client
    // remains.
    EXPECT_EQ(calls_.Active, 1);
    EXPECT_EQ(calls_.Releases, 1);
    TTaskArray<HRESULT> errors;
    std::vector<OPCHANDLE> h{ha[1]};
    a->items->RemoveItems(1, h.data(), errors.Out());
    EXPECT_EQ(calls_.Active, 0);
    a->SetItemsActive({ha[0]}, true);
    EXPECT_EQ(calls_.Active, 1);
    // Without force a group still referenced is reported as in use. Its item stays active until a
    // lets go.
    EXPECT_EQ(first->server->RemoveGroup(first->LastGroup, FALSE), OPC_S_INUSE);
    a.reset();
    EXPECT_EQ(calls_.Active, 0);
}

// A group is made by AddGroup on the server and by CloneGroup on a group:
// both hand it out the same way.
HRESULT MakeGroup(TDaClient& client, TDaGroupClient& original, bool clone, REFIID riid, IUnknown** made) {
    if (clone) return original.state->CloneGroup(nullptr, riid, made);
    OPCHANDLE handle = 0;
    DWORD revised = 0;
    return client.server->AddGroup(nullptr, TRUE, 10, 0, nullptr, nullptr, 0, &handle, &revised, riid, made);
}

// Groups don't have IOPCServer, so making one fails at the last step. The caller gets no pointer
// or handle to remove a group by, so none may stay in the client's list.
TEST_F(Kit, AGroupWithoutTheAskedInterfaceIsNotLeftInTheList) {
    for (bool clone : {false, true}) {
        SCOPED_TRACE(clone ? "CloneGroup" : "AddGroup");
        auto client = Connect();
        auto original = client->AddGroup(10, true, u"original");
        ASSERT_TRUE(original);
        TComPtr<IUnknown> made;
        EXPECT_EQ(MakeGroup(*client, *original, clone, IOPCServer::Iid, made.Out()), E_NOINTERFACE);
        EXPECT_FALSE(made);
        EXPECT_EQ(client->GroupNames(), std::vector<std::u16string>{u"original"});
    }
}

// Groups made while the client is ended: none is freed by the end before
// its maker holds it. Maker and ender share one processor, so the ender,
// woken by the maker's unlock, runs while the maker waits just after it.
TEST_F(Kit, GroupsMadeWhileTheClientEndsAreHandedOutWhole) {
    // Keeps the calling thread on one processor and restores its former set at the end. Threads
    // inherit the set when started, so the makers have to start after this.
    struct TOneProcessor {
        cpu_set_t all, one;
        bool pinned = false;
        TOneProcessor() {
            if (sched_getaffinity(0, sizeof all, &all) != 0) return;
            CPU_ZERO(&one);
            // Takes the first processor allowed to this thread, as a fixed number might be barred
            // to it.
            for (int cpu = 0; cpu < CPU_SETSIZE && !CPU_COUNT(&one); ++cpu)
                if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &one);
            pinned = sched_setaffinity(0, sizeof one, &one) == 0;
        }
        ~TOneProcessor() {
            if (pinned) sched_setaffinity(0, sizeof all, &all);
        }
    } processor;
    ASSERT_TRUE(processor.pinned);
    for (int round = 0; round < 200; ++round) {
        auto client = Connect();
        auto original = client->AddGroup(10);
        ASSERT_TRUE(original);
        std::atomic<int> made{0};
        std::vector<std::thread> makers;
        for (bool clone : {false, true})
            makers.emplace_back([&, clone] {
                for (int k = 0; k < 500; ++k) {
                    TComPtr<IUnknown> group;
                    // Once the client has ended, making a group fails, which ends the loop before
                    // its 500 rounds.
                    if (FAILED(MakeGroup(*client, *original, clone, IID_IUnknown, group.Out()))) return;
                    ++made;
                }
            });
        while (made < 10) std::this_thread::yield();
        // Called once ten groups exist, so that the end falls among the makers' calls and not
        // before them.
        loSetState(service_, nullptr, loOP_END, OPC_STATUS_SUSPENDED, "ended");
        // The makers use client and original by reference, so they must finish before the round
        // drops both.
        for (auto& maker : makers) maker.join();
        EXPECT_FALSE(client->AddGroup(10));
    }
}

TEST_F(Kit, StatesShutdownAndTheEndOfClients) {
    auto client = Connect();
    auto& shutdown = client->AdviseShutdown();
    EXPECT_EQ(client->State(), OPC_STATUS_RUNNING);
    loSetState(service_, nullptr, loOP_STATE, OPC_STATUS_SUSPENDED, "");
    EXPECT_EQ(client->State(), OPC_STATUS_SUSPENDED);
    // The state belongs to the service, so a client that connects later starts with it as well.
    EXPECT_EQ(Connect()->State(), OPC_STATUS_SUSPENDED);
    auto group = client->AddGroup(10);
    group->Add({u"N.D.T1"});
    EXPECT_EQ(calls_.Active, 1);
    // This only asks clients to leave and gives the reason. Ending them is the separate step
    // below, which deactivates their items and makes calls on objects they still hold fail.
    loSetState(service_, nullptr, loOP_SHUTDOWN, OPC_STATUS_SUSPENDED, "forced shutdown");
    EXPECT_EQ(shutdown.Reasons(), std::vector<std::u16string>{u"forced shutdown"});
    loSetState(service_, nullptr, loOP_END, OPC_STATUS_SUSPENDED, "forced shutdown");
    EXPECT_EQ(calls_.Active, 0);
    EXPECT_FALSE(client->AddGroup(10));
    EXPECT_EQ(client->LastResult, E_FAIL);
    group->Read({1});
    EXPECT_EQ(group->LastResult, E_FAIL);
}

TEST_F(Kit, DestroyReleasesClientsAndCallsNothingLater) {
    auto client = Connect();
    auto group = client->AddGroup(10);
    group->Add({u"N.D.T1"});
    loServiceDestroy(service_);
    // Keeps TearDown from destroying the service a second time.
    service_ = nullptr;
    EXPECT_EQ(calls_.Releases, 1);
    EXPECT_EQ(calls_.Active, 0);
    // The client's objects outlive the service: calls on them fail without reaching the driver,
    // and dropping them doesn't repeat the release callback.
    EXPECT_EQ(group->Write({1}, {MakeVariant(VT_I4, 1)})[0], E_FAIL);
    group.reset();
    client.reset();
    EXPECT_EQ(calls_.Releases, 1);
    EXPECT_TRUE(calls_.Written.empty());
}

// A client that lets go of the server when asked to shut down, as clients
// do: the end that follows touches nothing of the released object (the
// sanitizer run sees it) and the release callback runs once.
TEST_F(Kit, ClientReleasedInsideItsShutdownRequest) {
    auto client = Connect();
    auto group = client->AddGroup(10);
    group->Add({u"N.D.T1"});
    // The handler drops the last references while the kit is still inside its call to the client.
    client->AdviseShutdown().OnRequest = [&] {
        group.reset();
        client.reset();
    };
    // Both operations in one call, so the end follows directly on a request during which the
    // client went away.
    loSetState(service_, nullptr, loOP_SHUTDOWN | loOP_END, OPC_STATUS_SUSPENDED, "forced shutdown");
    EXPECT_FALSE(client);
    EXPECT_EQ(calls_.Releases, 1);
    EXPECT_EQ(calls_.Active, 0);
}

TEST_F(Kit, AsynchronousRequestsCompleteThroughTheCallback) {
    auto client = Connect();
    // A period of 10 seconds keeps regular updates out of the way of the requests.
    auto group = client->AddGroup(10000);
    DWORD cancel = 0;
    // A group without items fails first; once it has items, the missing callback is what is
    // reported.
    EXPECT_EQ(group->async->Refresh2(OPC_DS_CACHE, 1, &cancel), E_FAIL);
    auto handles = group->Add({u"N.D.T1", u"N.D.T2"});
    EXPECT_EQ(group->async->Refresh2(OPC_DS_CACHE, 1, &cancel), CONNECT_E_NOCONNECTION);
    auto& sink = group->Advise();
    Update(1, 9);
    ASSERT_EQ(group->async->Refresh2(OPC_DS_CACHE, 11, &cancel), S_OK);
    ASSERT_TRUE(sink.WaitFor([&] { return sink.Refreshes() == 1; }));
    EXPECT_EQ(sink.Latest(1).Value.lVal, 9);

    TTaskArray<HRESULT> errors;
    std::vector<OPCHANDLE> h = handles;
    ASSERT_EQ(group->async->Read(2, h.data(), 12, &cancel, errors.Out()), S_OK);
    ASSERT_TRUE(sink.WaitFor([&] { return sink.Reads() == 1; }));
    EXPECT_GE(calls_.Reads, 2);

    std::vector<VARIANT> values{MakeVariant(VT_I4, 3), MakeVariant(VT_I4, 4)};
    TTaskArray<HRESULT> writeErrors;
    // The refused item is reported at once and makes the result S_FALSE, while the other is
    // written and completes through the callback with transaction 13.
    ASSERT_EQ(group->async->Write(2, h.data(), values.data(), 13, &cancel, writeErrors.Out()), S_FALSE);
    EXPECT_EQ(writeErrors[1], OPC_E_BADRIGHTS);
    ASSERT_TRUE(sink.WaitFor([&] { return sink.Writes().size() == 1; }));
    EXPECT_EQ(sink.Writes()[0].Transaction, 13u);
    EXPECT_EQ(calls_.WrittenValues, std::vector<int64_t>{3});
    // The write has completed, so there is nothing left to cancel under its number.
    EXPECT_EQ(group->async->Cancel2(cancel), E_FAIL);
}

TEST_F(Kit, FailedAllocationsLeakNothing) {
    auto client = Connect();
    auto group = client->AddGroup(10);
    // Counted once client and group exist, so a difference can come only from the failed Add.
    int64_t before = TaskAllocLiveBlocks();
    com::InjectTaskAllocFailures(1);
    auto handles = group->Add({u"N.D.T1"});
    EXPECT_EQ(group->LastResult, E_OUTOFMEMORY);
    com::InjectTaskAllocFailures(-1);
    EXPECT_EQ(TaskAllocLiveBlocks(), before);
}

TEST_F(Kit, AggregatedClientsAnswerThroughTheOuterObject) {
    // An outer object that offers the kit's client as part of itself: interfaces it lacks are
    // looked up in Inner, which is null until loClientCreate_agg has filled it.
    struct TOuter : TComObject<IOPCShutdown> {
        IUnknown* Inner = nullptr;
        HRESULT ShutdownRequest(LPCWSTR) override { return S_OK; }
        void* FindExtraInterface(REFIID riid) override {
            void* object = nullptr;
            if (Inner && Inner->QueryInterface(riid, &object) == S_OK) {
                static_cast<IUnknown*>(object)->Release();  // the outer's own count holds it
                return object;
            }
            return nullptr;
        }
        // Inner is the client's own IUnknown, whose reference the outer object has to give back.
        // This is what finally ends the client.
        ~TOuter() override { Inner->Release(); }
    };
    auto* outer = new TOuter;
    ASSERT_EQ(loClientCreate_agg(service_, nullptr, static_cast<IOPCShutdown*>(outer), &outer->Inner, 0, nullptr,
                                 OnRelease, nullptr), 0);
    IOPCServer* server = nullptr;
    ASSERT_EQ(outer->QueryInterface(IOPCServer::Iid, reinterpret_cast<void**>(&server)), S_OK);
    IOPCShutdown* back = nullptr;
    ASSERT_EQ(server->QueryInterface(IOPCShutdown::Iid, reinterpret_cast<void**>(&back)), S_OK);
    // Interfaces of an aggregated client pass QueryInterface on to the outer object, so asking the
    // server for IOPCShutdown leads back to the same pointer.
    EXPECT_EQ(back, static_cast<IOPCShutdown*>(outer));
    back->Release();
    server->Release();
    // Releasing the interfaces leaves the client alive, as the outer object still holds it.
    EXPECT_EQ(calls_.Releases, 0);
    outer->Release();
    EXPECT_EQ(calls_.Releases, 1);
}

TEST(KitRegistration, WritesAndRemovesTheServersKeys) {
    TProgramDataFolder data;
    // A new class ID for each run, so the keys can't meet those of another server.
    GUID clsid = CoCreateGuid();
    std::string id = GuidToRegistryText(clsid);
    ASSERT_EQ(loServerRegister(&clsid, "Maker.Server.DA", "Maker Server", "\"/opt/server\"", 0), 0);
    auto store = win::TKeyStore::ClassesRoot();
    EXPECT_EQ(store.GetValue("Maker.Server.DA\\CLSID", ""), id);
    EXPECT_EQ(store.GetValue("CLSID\\" + id + "\\LocalServer32", ""), "\"/opt/server\"");
    EXPECT_EQ(store.GetValue("CLSID\\" + id + "\\ProgID", ""), "Maker.Server.DA");
    EXPECT_TRUE(store.KeyExists("CLSID\\" + id + "\\Implemented Categories\\{63D5F432-CFE4-11D1-B2C8-0060083BA1FB}"));
    EXPECT_TRUE(store.KeyExists("AppID\\" + id));
    ASSERT_EQ(loServerUnregister(&clsid, "Maker.Server.DA"), 0);
    // Checking the top keys is enough, since the keys below them go with them.
    EXPECT_FALSE(store.KeyExists("Maker.Server.DA"));
    EXPECT_FALSE(store.KeyExists("CLSID\\" + id));
    EXPECT_FALSE(store.KeyExists("AppID\\" + id));
}
