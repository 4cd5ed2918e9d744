// The browser over the item tree, IOPCCommon and the string enumerator.
#include <gtest/gtest.h>

#include <mutex>

#include "HDACommon.h"
#include "HDAServer.h"
#include "LibraryServices.h"
#include "TestHost.h"
#include "com/HResult.h"

using namespace com;
using namespace hdatest;

namespace {

std::mutex disconnectMutex;
std::vector<DWORD> disconnects;

void RecordDisconnect(DWORD left) {
    std::lock_guard lock(disconnectMutex);
    disconnects.push_back(left);
}

// Every name an enumerator hands out, from where it stands.
std::vector<std::string> Names(IEnumString* names) {
    std::vector<std::string> found;
    LPOLESTR text = nullptr;
    ULONG fetched = 0;
    while (names->Next(1, &text, &fetched) == S_OK) {
        found.push_back(hda::ToNarrowString(text));
        CoTaskMemFree(text);
    }
    return found;
}

std::string Take(LPWSTR text) {
    std::string copy = hda::ToNarrowString(text);
    CoTaskMemFree(text);
    return copy;
}

class BrowserTest : public THdaTest {
protected:
    void SetUp() override {
        THdaTest::SetUp();
        {
            std::lock_guard lock(disconnectMutex);
            disconnects.clear();
        }
        for (const char* name : {"A.B.C", "A.B.D", "X"}) DefineHDAItem(name);
        client = std::make_unique<THdaClient>(kServerClass);
        HRESULT* errors = nullptr;
        ASSERT_EQ(client->server->CreateBrowse(0, nullptr, nullptr, nullptr, browser.Out(), &errors), S_OK);
        CoTaskMemFree(errors);
    }
    void TearDown() override {
        browser.Reset();
        client.reset();
        THdaTest::TearDown();
    }

    std::vector<std::string> List(OPCHDA_BROWSETYPE type) {
        TComPtr<IEnumString> names;
        EXPECT_EQ(browser->GetEnum(type, names.Out()), S_OK);
        return names ? Names(names.Get()) : std::vector<std::string>{};
    }
    std::string Position() {
        LPWSTR text = nullptr;
        EXPECT_EQ(browser->GetBranchPosition(&text), S_OK);
        return Take(text);
    }
    HRESULT Move(OPCHDA_BROWSEDIRECTION direction, const char16_t* name) {
        return browser->ChangeBrowsePosition(direction, name);
    }

    std::unique_ptr<THdaClient> client;
    TComPtr<IOPCHDA_Browser> browser;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(BrowserTest, ListsTheTreeFromWhereItStands) {
    EXPECT_EQ(Position(), "Root");
    EXPECT_EQ(List(OPCHDA_BRANCH), Strings{"A"});
    EXPECT_EQ(List(OPCHDA_LEAF), Strings{"X"});
    EXPECT_EQ(List(OPCHDA_FLAT), (Strings{"A.B.C", "A.B.D", "X"}));
    EXPECT_EQ(List(OPCHDA_BROWSETYPE(9)), Strings{});

    EXPECT_EQ(Move(OPCHDA_BROWSE_DOWN, u"A"), S_OK);
    EXPECT_EQ(Move(OPCHDA_BROWSE_DOWN, u"B"), S_OK);
    EXPECT_EQ(Position(), "A.B");
    EXPECT_EQ(List(OPCHDA_LEAF), (Strings{"C", "D"}));
    EXPECT_EQ(List(OPCHDA_ITEMS), (Strings{"C", "D"}));
    EXPECT_EQ(List(OPCHDA_BRANCH), Strings{});

    EXPECT_EQ(Move(OPCHDA_BROWSE_UP, nullptr), S_OK);
    EXPECT_EQ(Position(), "A");
    EXPECT_EQ(Move(OPCHDA_BROWSE_UP, nullptr), S_OK);
    EXPECT_EQ(Move(OPCHDA_BROWSE_UP, nullptr), E_FAIL);
    EXPECT_EQ(Position(), "Root");
}

TEST_F(BrowserTest, MovesDownByTheLastSegmentAndDirectlyByThePath) {
    EXPECT_EQ(Move(OPCHDA_BROWSE_DOWN, u"Z.A"), S_OK) << "only the text after the last qualifier counts";
    EXPECT_EQ(Position(), "A");
    EXPECT_EQ(Move(OPCHDA_BROWSE_DOWN, u"Q"), E_FAIL);
    EXPECT_EQ(Move(OPCHDA_BROWSE_DOWN, u""), E_FAIL) << "no name names no child";
    EXPECT_EQ(Move(OPCHDA_BROWSE_DOWN, nullptr), E_FAIL);
    EXPECT_EQ(Position(), "A");

    EXPECT_EQ(Move(OPCHDA_BROWSE_DIRECT, u"A.B"), S_OK);
    EXPECT_EQ(Position(), "A.B");
    EXPECT_EQ(Move(OPCHDA_BROWSE_DIRECT, u"A.Q"), E_FAIL);
    EXPECT_EQ(Position(), "A.B");
    EXPECT_EQ(Move(OPCHDA_BROWSEDIRECTION(4), u"A"), E_FAIL);
    EXPECT_EQ(Position(), "A.B");
    EXPECT_EQ(Move(OPCHDA_BROWSE_DIRECT, u""), S_OK);
    EXPECT_EQ(Position(), "Root");
    EXPECT_EQ(Move(OPCHDA_BROWSE_DOWN, u"X"), S_OK) << "a leaf is a position too";
    EXPECT_EQ(Position(), "X");
}

TEST_F(BrowserTest, GivesItemIdsBelowThePosition) {
    ASSERT_EQ(Move(OPCHDA_BROWSE_DIRECT, u"A.B"), S_OK);
    LPWSTR id = nullptr;
    EXPECT_EQ(browser->GetItemID(u"C", &id), S_OK);
    EXPECT_EQ(Take(id), "A.B.C");
    EXPECT_EQ(browser->GetItemID(u"", &id), S_OK);
    EXPECT_EQ(Take(id), "A.B");
    EXPECT_EQ(browser->GetItemID(u"Q", &id), OPC_E_INVALIDITEMID);
    EXPECT_EQ(id, nullptr);
    EXPECT_EQ(browser->GetItemID(u"C", nullptr), E_INVALIDARG);
    ASSERT_EQ(Move(OPCHDA_BROWSE_DIRECT, u""), S_OK);
    EXPECT_EQ(browser->GetItemID(nullptr, &id), S_OK);
    EXPECT_EQ(Take(id), "");
    EXPECT_EQ(browser->GetItemID(u"X", &id), S_OK);
    EXPECT_EQ(Take(id), "X");
}

TEST_F(BrowserTest, APositionWhoseBranchWentListsNothingAndCanBeLeft) {
    ASSERT_EQ(Move(OPCHDA_BROWSE_DIRECT, u"A.B"), S_OK);
    DeleteHDAItem("A.B.C");
    DeleteHDAItem("A.B.D");
    EXPECT_EQ(List(OPCHDA_LEAF), Strings{});
    EXPECT_EQ(Move(OPCHDA_BROWSE_UP, nullptr), S_OK);
    EXPECT_EQ(Move(OPCHDA_BROWSE_UP, nullptr), S_OK);
    EXPECT_EQ(List(OPCHDA_FLAT), Strings{"X"});
}

TEST_F(BrowserTest, FiltersAreAcceptedAndTheBrowserHoldsItsServerObject) {
    EnableHDADisconnectNotification(RecordDisconnect);
    DWORD attributes[3] = {1, 2, 1};
    OPCHDA_OPERATORCODES operators[3] = {OPCHDA_EQUAL, OPCHDA_LESS, OPCHDA_GREATER};
    VARIANT filters[3];
    TComPtr<IOPCHDA_Browser> filtered;
    HRESULT* errors = nullptr;
    ASSERT_EQ(client->server->CreateBrowse(3, attributes, operators, filters, filtered.Out(), &errors), S_OK);
    EXPECT_EQ(std::vector<HRESULT>(errors, errors + 3), std::vector<HRESULT>(3, S_OK));
    CoTaskMemFree(errors);
    TComPtr<IEnumString> names;
    ASSERT_EQ(filtered->GetEnum(OPCHDA_FLAT, names.Out()), S_OK);
    EXPECT_EQ(Names(names.Get()), (Strings{"A.B.C", "A.B.D", "X"})) << "the whole tree";
    EXPECT_EQ(client->server->CreateBrowse(0, nullptr, nullptr, nullptr, nullptr, &errors), E_INVALIDARG);

    TComPtr<IUnknown> same;
    EXPECT_EQ(filtered->QueryInterface(IID_IUnknown, same.OutVoid()), S_OK);
    EXPECT_EQ(same.Get(), static_cast<IUnknown*>(filtered.Get()));
    TComPtr<IOPCHDA_Server> notHere;
    EXPECT_EQ(filtered->QueryInterface(IOPCHDA_Server::Iid, notHere.OutVoid()), E_NOINTERFACE);
    same.Reset();

    const int connections = NumbrHDAClientConnections();
    client->Disconnect();
    browser.Reset();
    EXPECT_EQ(NumbrHDAClientConnections(), connections) << "the last browser still holds the server object";
    EXPECT_TRUE(disconnects.empty());
    names.Reset();
    filtered.Reset();
    EXPECT_EQ(NumbrHDAClientConnections(), connections - 1);
    std::lock_guard lock(disconnectMutex);
    EXPECT_EQ(disconnects.size(), 1u);
}

TEST_F(BrowserTest, CommonInterfaceHasOneLocaleAndTheErrorTexts) {
    TComPtr<IOPCCommon> common = client->Interface<IOPCCommon>();
    ASSERT_TRUE(common);
    EXPECT_EQ(client->Interface<IOPCCommon>().Get(), common.Get()) << "one object";
    EXPECT_EQ(common->SetLocaleID(1033), E_INVALIDARG);
    EXPECT_EQ(common->SetLocaleID(2048), S_OK);
    LCID locale = 0;
    EXPECT_EQ(common->GetLocaleID(&locale), S_OK);
    EXPECT_EQ(locale, 2048u);
    DWORD count = 0;
    LCID* locales = nullptr;
    EXPECT_EQ(common->QueryAvailableLocaleIDs(&count, &locales), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(locales[0], 2048u);
    CoTaskMemFree(locales);
    EXPECT_EQ(common->GetLocaleID(nullptr), E_INVALIDARG);

    LPWSTR text = nullptr;
    EXPECT_EQ(common->GetErrorString(OPC_E_UNKNOWNITEMID, &text), S_OK);
    EXPECT_EQ(Take(text), "OPC_E_UNKNOWNITEMID: The item definition does not exist within the servers address space");
    EXPECT_EQ(common->GetErrorString(E_ACCESSDENIED, &text), S_OK);
    EXPECT_EQ(Take(text), HResultText(E_ACCESSDENIED));
    EXPECT_FALSE(HResultText(E_ACCESSDENIED).empty());
    EXPECT_EQ(common->GetErrorString(HRESULT(0x8AB00042), &text), S_OK);
    EXPECT_EQ(Take(text), "<unknown error: 0x8AB00042 -1968177086>");
    EXPECT_EQ(common->GetErrorString(S_OK, nullptr), E_INVALIDARG);

}

TEST_F(BrowserTest, TheClientNameIsKeptByTheServerObject) {
    hda::CHDAServer server;
    hda::CIHDACommon common(server);
    EXPECT_EQ(common.SetClientName(u"Trend Просмотр"), S_OK);
    EXPECT_EQ(server.ClientName(), "Trend Просмотр");
    EXPECT_EQ(common.SetClientName(nullptr), S_OK);
    EXPECT_EQ(server.ClientName(), "");
}

TEST_F(BrowserTest, StringEnumeratorStepsSkipsAndClones) {
    TComPtr<IEnumString> names;
    ASSERT_EQ(browser->GetEnum(OPCHDA_FLAT, names.Out()), S_OK);
    LPOLESTR texts[3] = {};
    ULONG fetched = 9;
    EXPECT_EQ(names->Next(2, texts, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(Take(texts[0]), "A.B.C");
    EXPECT_EQ(Take(texts[1]), "A.B.D");
    EXPECT_EQ(names->Next(2, texts, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(Take(texts[0]), "X");
    EXPECT_EQ(names->Next(2, texts, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(names->Next(2, texts, nullptr), E_POINTER);
    EXPECT_EQ(names->Reset(), S_OK);
    EXPECT_EQ(names->Next(1, texts, nullptr), S_OK);
    EXPECT_EQ(Take(texts[0]), "A.B.C");

    ASSERT_EQ(names->Reset(), S_OK);
    EXPECT_EQ(names->Skip(2), S_OK);
    EXPECT_EQ(names->Skip(1), S_FALSE);
    TComPtr<IEnumString> clone;
    ASSERT_EQ(names->Clone(clone.Out()), S_OK);
    EXPECT_EQ(Names(clone.Get()), Strings{"X"}) << "the clone starts where the original stands";
    EXPECT_EQ(Names(names.Get()), Strings{"X"});
    EXPECT_EQ(clone.Detach()->Release(), 0u) << "one release frees the clone";

    TComPtr<IUnknown> unknown;
    EXPECT_EQ(names->QueryInterface(IOPCHDA_Browser::Iid, unknown.OutVoid()), E_NOINTERFACE);
    EXPECT_EQ(names->QueryInterface(IEnumString::Iid, nullptr), E_INVALIDARG);
}

TEST_F(BrowserTest, NothingIsHandedOutWhenMemoryRunsOut) {
    TComPtr<IEnumString> names;
    ASSERT_EQ(browser->GetEnum(OPCHDA_FLAT, names.Out()), S_OK);
    const int64_t live = TaskAllocLiveBlocks();
    LPOLESTR texts[3] = {};
    ULONG fetched = 9;
    InjectTaskAllocFailures(2);
    EXPECT_EQ(names->Next(3, texts, &fetched), E_OUTOFMEMORY);
    InjectTaskAllocFailures(-1);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(TaskAllocLiveBlocks(), live);
    EXPECT_EQ(Names(names.Get()), (Strings{"A.B.C", "A.B.D", "X"})) << "the position stayed";
    InjectTaskAllocFailures(0);
    LPWSTR text = nullptr;
    EXPECT_EQ(browser->GetBranchPosition(&text), E_OUTOFMEMORY);
    InjectTaskAllocFailures(-1);
}
