/*
 * Runs a real COM server in another process and uses it through proxies over a Unix domain socket.
 * The fixture gives the host a data folder and a small model, takes the class id it reports and
 * connects with CoCreateInstanceEx. The tests then follow calls, memory ownership, lost peers,
 * admission by group, raw frame lengths and the choice of socket folder. DaClass has to be filled
 * from a running host before Connect or SocketPath is used. Two derived fixtures point PROGRAMDATA
 * at a very short or very long path to steer that choice.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "com/HResult.h"
#include "com/OpcHda.h"
#include "com/ServerList.h"
#include "com/TaskAllocator.h"
#include "com/Transport.h"
#include "com/Variant.h"
#include "support/ComHost.h"
#include "support/ProgramDataFolder.h"
#include "win/Folders.h"
#include "win/Registry.h"
#include "win/TextCodec.h"

using namespace com;

namespace {

// The tests below rely on these values. T1 comes back as item N.D.T1 with type VT_I4 and its
// trailing text as description; "hdaattr A.B.x 1 2 5" gives attribute 1 of A.B.x as a VT_I2
// holding 5.
const std::vector<std::string> kModel{
    "da T1 int32 Level in tank 1", "da T2 string", "da T3 double",
    "hdadef 1 2 Data Type", "hdadef 2 8 Description", "hda A.B.x", "hdaattr A.B.x 1 2 5",
};

class TransportTest : public ::testing::Test {
protected:
    TransportTest() { EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    // Proxies held in a test body are gone by now, because the body returns before the fixture is
    // destroyed.
    ~TransportTest() override { CoUninitialize(); }

    // Returns void because the fatal assertions inside need it. A test that uses another data
    // folder starts Host itself and sets DaClass by hand.
    void StartHost(const std::vector<std::string>& options = {}) {
        ASSERT_TRUE(Host.Start(COM_TEST_HOST, ProgramData.Path(), kModel, options));
        ASSERT_TRUE(Host.DaClass());
        DaClass = *Host.DaClass();
    }

    // Fills server on success alone; after a failure it still holds what it held before. Attach
    // takes over the reference that came with the result, so no AddRef is needed.
    HRESULT Connect(TComPtr<IOPCServer>& server, DWORD context = CLSCTX_LOCAL_SERVER,
                    const char16_t* host = nullptr) {
        COSERVERINFO info;
        info.pwszName = const_cast<char16_t*>(host);
        MULTI_QI result;
        result.pIID = &IOPCServer::Iid;
        const HRESULT hr = CoCreateInstanceEx(DaClass, nullptr, context, host ? &info : nullptr, 1, &result);
        if (SUCCEEDED(hr)) server = TComPtr<IOPCServer>::Attach(static_cast<IOPCServer*>(result.pItf));
        return hr;
    }

    // Members are destroyed in reverse order, so Host goes before the folder it works in.
    TProgramDataFolder ProgramData;
    TComHost Host;
    CLSID DaClass{};
};

// The mode of the socket folder in use, as the program promises it: the
// data folder's "Sockets" is open to the group (0770); the short folder that
// a data folder too long for socket addresses takes instead is the user's
// alone (0700).
std::filesystem::perms PromisedSocketFolderMode() {
    const bool usual = transport::SocketFolder() == win::CommonAppDataFolder() + "/Kavro/Sockets";
    return std::filesystem::perms(usual ? 0770 : 0700);
}

std::vector<std::u16string> TakeAll(IEnumString* names) {
    std::vector<std::u16string> all;
    for (;;) {
        LPOLESTR texts[4] = {};
        ULONG fetched = 0;
        // Next may return fewer than four texts together with S_FALSE, so the loop takes what was
        // fetched before it looks at the result. Three names arrive in one round; four need a
        // second, empty one.
        const HRESULT hr = names->Next(4, texts, &fetched);
        for (ULONG i = 0; i < fetched; ++i) {
            all.emplace_back(texts[i]);
            // Each text is a separate allocation that belongs to the caller once fetched.
            CoTaskMemFree(texts[i]);
        }
        if (hr != S_OK) break;
    }
    return all;
}

TEST_F(TransportTest, ADaServerInAnotherProcessAnswersThroughProxies) {
    StartHost();
    TComPtr<IOPCServer> server;
    ASSERT_EQ(Connect(server), S_OK);

    OPCSERVERSTATUS* status = nullptr;
    ASSERT_EQ(server->GetStatus(&status), S_OK);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(std::u16string(status->szVendorInfo), u"Kavro Plurex SDK Tandil Server");
    EXPECT_EQ(status->wMajorVersion, 4);
    EXPECT_EQ(status->dwServerState, OPC_STATUS_RUNNING);
    // The vendor text is an allocation of its own and has to go before the structure that holds
    // its pointer.
    CoTaskMemFree(status->szVendorInfo);
    CoTaskMemFree(status);

    // QueryInterface crosses; the enumerator comes back as a proxy.
    TComPtr<IOPCBrowseServerAddressSpace> browse;
    ASSERT_EQ(server->QueryInterface(IOPCBrowseServerAddressSpace::Iid, browse.OutVoid()), S_OK);
    TComPtr<IEnumString> names;
    ASSERT_EQ(browse->BrowseOPCItemIDs(OPC_FLAT, u"", VT_EMPTY, 0, names.Out()), S_OK);
    const auto ids = TakeAll(names.Get());
    EXPECT_NE(std::find(ids.begin(), ids.end(), u"N.D.T1"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), u"N.D.T3"), ids.end());
    TComPtr<IEnumString> copy;
    // TakeAll has run the enumerator to its end, so it is rewound first. The clone takes over the
    // position after Skip(1), which is why it yields one name fewer.
    ASSERT_EQ(names->Reset(), S_OK);
    ASSERT_EQ(names->Skip(1), S_OK);
    ASSERT_EQ(names->Clone(copy.Out()), S_OK);
    EXPECT_EQ(TakeAll(copy.Get()).size(), ids.size() - 1);

    // Texts, arrays sized by a count, VARIANTs and out memory.
    TComPtr<IOPCItemProperties> properties;
    ASSERT_EQ(server->QueryInterface(IOPCItemProperties::Iid, properties.OutVoid()), S_OK);
    // Property 1 is the item's canonical data type and 101 its description. The first value is
    // thus a VT_I2 whose content is itself a type code, VT_I4.
    DWORD ids2[] = {1, 101};
    VARIANT* values = nullptr;
    HRESULT* errors = nullptr;
    ASSERT_EQ(properties->GetItemProperties(const_cast<LPWSTR>(u"N.D.T1"), 2, ids2, &values, &errors), S_OK);
    EXPECT_EQ(values[0].vt, VT_I2);
    EXPECT_EQ(values[0].iVal, VT_I4);
    ASSERT_EQ(values[1].vt, VT_BSTR);
    EXPECT_EQ(std::u16string(values[1].bstrVal), u"Level in tank 1");
    // Clearing frees the BSTR inside the second value; freeing the array alone would leak it.
    for (int i = 0; i < 2; ++i) VariantClear(&values[i]);
    CoTaskMemFree(values);
    CoTaskMemFree(errors);

    OPCHANDLE group = 0;
    DWORD rate = 0;
    LONG bias = 0;
    TComPtr<IOPCItemMgt> items;
    ASSERT_EQ(server->AddGroup(u"g", TRUE, 500, 7, &bias, nullptr, 0, &group, &rate, IOPCItemMgt::Iid,
                               reinterpret_cast<IUnknown**>(items.Out())), S_OK);
    EXPECT_EQ(rate, 500u);
    OPCITEMDEF defs[2];
    defs[0].szItemID = const_cast<LPWSTR>(u"N.D.T1");
    defs[1].szItemID = const_cast<LPWSTR>(u"N.D.missing");
    OPCITEMRESULT* results = nullptr;
    // One item of the two is unknown, so the call as a whole gives S_FALSE and errors tells which
    // one failed.
    ASSERT_EQ(items->AddItems(2, defs, &results, &errors), S_FALSE);
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(errors[1], OPC_E_UNKNOWNITEMID);
    EXPECT_EQ(results[0].vtCanonicalDataType, VT_I4);
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
    // The group goes once its last reference does.
    EXPECT_EQ(server->RemoveGroup(group, FALSE), OPC_S_INUSE);
    items.Reset();
    // The handle is already invalid, which shows that the earlier call marked the group for
    // removal and that releasing items completed it.
    EXPECT_EQ(server->RemoveGroup(group, FALSE), E_INVALIDARG);
}

TEST_F(TransportTest, AnHdaServerInTheSameHostAnswersThroughProxies) {
    StartHost();
    const auto hda = Host.HdaClass();
    ASSERT_TRUE(hda);
    // Asks for two interfaces of one new object in a single call. S_OK means that both were
    // obtained, so both pointers can be attached without looking at each hr.
    MULTI_QI result[2];
    result[0].pIID = &IOPCHDA_Server::Iid;
    result[1].pIID = &IOPCHDA_SyncRead::Iid;
    ASSERT_EQ(CoCreateInstanceEx(*hda, nullptr, CLSCTX_ALL, nullptr, 2, result), S_OK);
    TComPtr<IOPCHDA_Server> server = TComPtr<IOPCHDA_Server>::Attach(static_cast<IOPCHDA_Server*>(result[0].pItf));
    TComPtr<IOPCHDA_SyncRead> read = TComPtr<IOPCHDA_SyncRead>::Attach(static_cast<IOPCHDA_SyncRead*>(result[1].pItf));

    TComPtr<IOPCHDA_Browser> browser;
    HRESULT* errors = nullptr;
    ASSERT_EQ(server->CreateBrowse(0, nullptr, nullptr, nullptr, browser.Out(), &errors), S_OK);
    CoTaskMemFree(errors);
    TComPtr<IEnumString> names;
    ASSERT_EQ(browser->GetEnum(OPCHDA_FLAT, names.Out()), S_OK);
    EXPECT_EQ(TakeAll(names.Get()), std::vector<std::u16string>{u"A.B.x"});

    LPCWSTR ids[] = {u"A.B.x"};
    OPCHANDLE clients[] = {1};
    OPCHANDLE* handles = nullptr;
    ASSERT_EQ(server->GetItemHandles(1, const_cast<LPWSTR*>(ids), clients, &handles, &errors), S_OK);
    const OPCHANDLE handle = handles[0];
    CoTaskMemFree(handles);
    CoTaskMemFree(errors);

    OPCHDA_TIME start, end;
    start.bString = end.bString = TRUE;
    // Start and end are the same moment, "NOW", which asks for the current value and not for a
    // span of history.
    start.szTime = const_cast<LPWSTR>(u"NOW");
    end.szTime = const_cast<LPWSTR>(u"NOW");
    DWORD attributes[] = {1};
    OPCHDA_ATTRIBUTE* values = nullptr;
    const HRESULT hr = read->ReadAttribute(&start, &end, handle, 1, attributes, &values, &errors);
    // OPC_S_CURRENTVALUE is a success code other than S_OK, and that is enough to turn the overall
    // result into S_FALSE.
    ASSERT_EQ(hr, S_FALSE);
    EXPECT_EQ(errors[0], OPC_S_CURRENTVALUE);
    EXPECT_EQ(std::u16string(start.szTime), u"NOW");  // the caller's text stays
    ASSERT_EQ(values[0].dwNumValues, 1u);
    EXPECT_EQ(values[0].vAttributeValues[0].vt, VT_I2);
    EXPECT_EQ(values[0].vAttributeValues[0].iVal, 5);
    // The values and time stamps are arrays of their own inside the structure, so they are freed
    // first. A VT_I2 owns no memory and needs no VariantClear.
    CoTaskMemFree(values[0].vAttributeValues);
    CoTaskMemFree(values[0].ftTimeStamps);
    CoTaskMemFree(values);
    CoTaskMemFree(errors);
}

TEST_F(TransportTest, AKilledClientsObjectsAreReleased) {
    StartHost();
    // Waits until the host has a count to give. The test then compares with this idle number, so
    // it does not depend on the count starting at zero.
    ASSERT_TRUE(TComHost::WaitFor([&] { return Host.ClientCount() >= 0; }));
    const int idle = Host.ClientCount();
    win::TProcess client;
    const std::string program = COM_TEST_CLIENT;
    ASSERT_EQ(client.Start({program, {program, ProgramData.Path(), GuidToRegistryText(DaClass)}, "", {}}), 0);
    // The client creates this file in the shared data folder, and the count is not expected to
    // rise before it is there.
    ASSERT_TRUE(TComHost::WaitFor([&] { return std::filesystem::exists(ProgramData / "client-ready"); }));
    EXPECT_TRUE(Host.WaitForClientCount(idle + 1));
    // A terminated process cannot release its proxies, so the host has to notice the lost
    // connection and let go of the objects by itself.
    client.Terminate();
    client.Wait(10000);
    EXPECT_TRUE(Host.WaitForClientCount(idle));
}

TEST_F(TransportTest, AServerThatDiesGivesDisconnectedAndItsSocketGoes) {
    StartHost();
    TComPtr<IOPCServer> server;
    ASSERT_EQ(Connect(server), S_OK);
    Host.Kill();
    OPCSERVERSTATUS* status = nullptr;
    EXPECT_EQ(server->GetStatus(&status), RPC_E_DISCONNECTED);
    EXPECT_EQ(status, nullptr);
    // Asked twice because the proxy has to stay disconnected after the first failure.
    EXPECT_EQ(server->GetStatus(&status), RPC_E_DISCONNECTED);
    // Registered, not served: nothing is launched.
    TComPtr<IOPCServer> again;
    // The class is still in the key store, so the error differs from REGDB_E_CLASSNOTREG, which an
    // unknown class gives.
    EXPECT_EQ(Connect(again), CO_E_SERVER_EXEC_FAILURE);

    // A new host takes over the socket left behind, and removes it at exit.
    StartHost();
    ASSERT_EQ(Connect(again), S_OK);
    const std::string socket = transport::SocketPath(DaClass);
    EXPECT_TRUE(std::filesystem::exists(socket));
    // The mask keeps the nine permission bits, so a sticky or set-id bit on the folder does not
    // disturb the comparison.
    EXPECT_EQ(std::filesystem::status(transport::SocketFolder()).permissions() & std::filesystem::perms::all,
              PromisedSocketFolderMode())
        << transport::SocketFolder();
    EXPECT_EQ(Host.Stop(), 0);
    EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(TransportTest, PeersOfAnotherUserAreRefusedUnlessInTheClientGroup) {
    // Another uid outside the group: refused before any call.
    StartHost({"--peer-uid", "4242", "--group", "qrvclients:777:someone"});
    TComPtr<IOPCServer> server;
    EXPECT_EQ(Connect(server), E_ACCESSDENIED);
    auto store = win::TKeyStore::ClassesRoot();
    const std::string appKey = "AppID\\" + GuidToRegistryText(DaClass);
    ASSERT_TRUE(store.SetValue(appKey, "ComClientGroup", "qrvclients"));
    // Naming the group is not enough here, as its member list holds "someone" and not the peer's
    // account.
    EXPECT_EQ(Connect(server), E_ACCESSDENIED);
    Host.Stop();

    // A member of the group named by the setting is admitted.
    StartHost({"--peer-uid", "4242", "--group", "qrvclients:777:user4242"});
    ASSERT_EQ(Connect(server), S_OK);
    OPCSERVERSTATUS* status = nullptr;
    ASSERT_EQ(server->GetStatus(&status), S_OK);
    CoTaskMemFree(status->szVendorInfo);
    CoTaskMemFree(status);
    server.Reset();
    ASSERT_TRUE(store.SetValue(appKey, "ComClientGroup", ""));
    // The host has kept running since the setting was emptied, so a change has to count from the
    // next connection on, without a restart.
    EXPECT_EQ(Connect(server), E_ACCESSDENIED);
}

TEST_F(TransportTest, HostsOtherThanThisMachineAreUnavailable) {
    StartHost();
    TComPtr<IOPCServer> server;
    EXPECT_EQ(Connect(server, CLSCTX_REMOTE_SERVER, u"otherhost"), RPC_S_SERVER_UNAVAILABLE);
    EXPECT_EQ(Connect(server, CLSCTX_ALL, u"127.0.0.1"), S_OK);
    char name[256] = {};
    // One byte is held back so that the zeroed buffer still ends in a zero if the name is cut to
    // fit.
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    server.Reset();
    EXPECT_EQ(Connect(server, CLSCTX_REMOTE_SERVER, win::Utf8ToUtf16(name).c_str()), S_OK);
    const CLSID unknown{0x11111111, 0x2222, 0x3333, {4, 5, 6, 7, 8, 9, 10, 11}};
    MULTI_QI result;
    result.pIID = &IID_IUnknown;
    EXPECT_EQ(CoCreateInstanceEx(unknown, nullptr, CLSCTX_LOCAL_SERVER, nullptr, 1, &result), REGDB_E_CLASSNOTREG);
}

TEST_F(TransportTest, TheServerListNamesTheServersOfTheKeyStore) {
    StartHost();
    TComPtr<IOPCServerList> list;
    ASSERT_EQ(CoCreateInstance(CLSID_OpcServerList, nullptr, CLSCTX_ALL, IOPCServerList::Iid, list.OutVoid()), S_OK);
    TComPtr<IEnumGUID> classes;
    ASSERT_EQ(list->EnumClassesOfCategories(1, &CATID_OPCDAServer20, 0, nullptr, classes.Out()), S_OK);
    GUID found[4];
    ULONG fetched = 0;
    // Room for four is offered although one class is expected, so that a surplus entry would show
    // up in fetched.
    classes->Next(4, found, &fetched);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(found[0], DaClass);
    classes.Reset();
    ASSERT_EQ(list->EnumClassesOfCategories(1, &CATID_OPCHDAServer10, 0, nullptr, classes.Out()), S_OK);
    classes->Next(4, found, &fetched);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(found[0], *Host.HdaClass());

    LPOLESTR progId = nullptr, userType = nullptr;
    ASSERT_EQ(list->GetClassDetails(DaClass, &progId, &userType), S_OK);
    EXPECT_EQ(std::u16string(progId), u"Kavro.PlurexSDKTandilServer.DA");
    CoTaskMemFree(progId);
    CoTaskMemFree(userType);
    CLSID clsid{};
    EXPECT_EQ(list->CLSIDFromProgID(u"Kavro.PlurexSDKTandilServer.DA", &clsid), S_OK);
    EXPECT_EQ(clsid, DaClass);
    EXPECT_EQ(list->CLSIDFromProgID(u"Kavro.Nothing", &clsid), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(list->CLSIDFromProgID(u"", &clsid), REGDB_E_CLASSNOTREG);
}

// A raw connection to the class's socket, past the server's welcome.
class TRawPeer {
public:
    explicit TRawPeer(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies the closing zero as well, so the path has to be shorter than sun_path.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        // The nine bytes of the welcome have to be read here. Left in the socket, they would make
        // ClosedWithin see data and report an open connection.
        uint8_t welcome[9] = {};
        EXPECT_EQ(::recv(fd_, welcome, sizeof welcome, MSG_WAITALL), ssize_t(sizeof welcome));
    }
    ~TRawPeer() { ::close(fd_); }
    TRawPeer(const TRawPeer&) = delete;
    TRawPeer& operator=(const TRawPeer&) = delete;

    // MSG_NOSIGNAL turns a write to a closed connection into a failed expectation, where SIGPIPE
    // would end the whole test program.
    void SendLength(uint32_t length) { EXPECT_EQ(::send(fd_, &length, 4, MSG_NOSIGNAL), 4); }
    // True when the server closes the connection within the time.
    bool ClosedWithin(int ms) {
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, ms) != 1) return false;
        uint8_t byte = 0;
        // poll also reports a closed connection as readable; recv then returns 0, while data from
        // the server would give 1.
        return ::recv(fd_, &byte, 1, 0) == 0;
    }

private:
    int fd_ = -1;
};

// A frame length is refused as it arrives when it is 0 or beyond 64 MiB;
// up to the limit the server waits for the body.
TEST_F(TransportTest, AFrameLengthBeyondTheLimitEndsTheConnectionBeforeItsBody) {
    StartHost();
    const struct {
        uint32_t Length;
        bool Closed;
    } cases[] = {{0, true}, {1, false}, {64u << 20, false}, {(64u << 20) + 1, true}, {0xFFFFFFFF, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Length);
        TRawPeer peer(transport::SocketPath(DaClass));
        peer.SendLength(c.Length);
        // A refusal returns as soon as the server closes, so its 5000 ms is just an upper bound.
        // An accepted length has to sit out the full 300 ms, which is why that time is short.
        EXPECT_EQ(peer.ClosedWithin(c.Closed ? 5000 : 300), c.Closed);
    }
}

// Creates no objects. The test that uses it needs a factory merely to register and look up.
class TInProcessFactory final : public TComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown*, REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

// A data folder as short as the short folder itself, below /tmp where the
// program keeps that one: the server listens in the data folder's
// "Sockets", open to the group, whatever the temporary folder is.
class ShortDataFolder : public TransportTest {
protected:
    ShortDataFolder() {
        char pattern[] = "/tmp/qrvcom.XXXXXX";
        if (::mkdtemp(pattern)) short_ = pattern;
        // The base fixture is already built at this point, so this replaces the data folder for
        // the program's own lookups and not ProgramData. If mkdtemp failed, short_ is empty and
        // the test stops at its first assertion.
        setenv("PROGRAMDATA", short_.c_str(), 1);
    }
    ~ShortDataFolder() override {
        std::error_code ignored;
        if (!short_.empty()) std::filesystem::remove_all(short_, ignored);
    }
    std::string short_;
};

TEST_F(ShortDataFolder, AServerListensInTheDataFoldersSocketsOpenToTheGroup) {
    ASSERT_FALSE(short_.empty());
    ASSERT_TRUE(Host.Start(COM_TEST_HOST, short_, kModel));
    ASSERT_TRUE(Host.DaClass());
    DaClass = *Host.DaClass();
    EXPECT_EQ(transport::SocketFolder(), short_ + "/Kavro/Sockets");
    EXPECT_TRUE(std::filesystem::exists(transport::SocketPath(DaClass)));
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a suitable folder would not be taken for
    // the folder itself.
    ASSERT_EQ(::lstat(transport::SocketFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0770u);
    TComPtr<IOPCServer> server;
    EXPECT_EQ(Connect(server), S_OK);
}

// A data folder whose socket paths would not fit a socket address, as a
// long TMPDIR gives: the server listens in a short folder of the user's
// own, where the client finds it.
class LongDataFolder : public TransportTest {
protected:
    LongDataFolder() {
        std::filesystem::create_directories(deep_);
        setenv("PROGRAMDATA", deep_.c_str(), 1);
    }
    ~LongDataFolder() override {
        std::error_code ignored;
        // SocketFolder depends on PROGRAMDATA, so it is asked here, before the base fixture and
        // its folder are torn down.
        std::filesystem::remove_all(transport::SocketFolder(), ignored);
    }
    // The 120 characters alone exceed the 108 bytes that sun_path has on Linux, however short the
    // path before them is. ProgramData belongs to the base class and is therefore ready when this
    // is initialized.
    std::string deep_ = ProgramData.Path() + "/" + std::string(120, 'x');
};

TEST_F(LongDataFolder, AServerIsReachedThroughAShortFolderOfTheUsersOwn) {
    ASSERT_TRUE(Host.Start(COM_TEST_HOST, deep_, kModel));
    ASSERT_TRUE(Host.DaClass());
    DaClass = *Host.DaClass();
    const std::string folder = transport::SocketFolder();
    // rfind with position 0 matches at the start alone, so 0 means that the folder begins with
    // this prefix, which carries the effective user id.
    EXPECT_EQ(folder.rfind("/tmp/qrv-com-" + std::to_string(::geteuid()) + "-", 0), 0u) << folder;
    // Strictly less, because the address also needs room for the closing zero.
    EXPECT_LT(transport::SocketPath(DaClass).size(), sizeof(sockaddr_un::sun_path));
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    TComPtr<IOPCServer> server;
    EXPECT_EQ(Connect(server), S_OK);
    EXPECT_EQ(transport::SocketFolderProblem(), transport::TSocketFolderProblem::None);
}

TEST_F(LongDataFolder, AShortFolderThatIsNotTheUsersAloneIsRefusedWithItsReason) {
    const std::string folder = transport::SocketFolder();
    const std::string elsewhere = ProgramData.Path() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    const CLSID clsid{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
    using Problem = transport::TSocketFolderProblem;
    const std::tuple<std::function<void()>, Problem, const char*> cases[] = {
        {[&] { std::filesystem::create_directory_symlink(elsewhere, folder); }, Problem::NotAFolder, "is no folder"},
        {[&] {
             std::filesystem::create_directory(folder);
             // Set explicitly because the umask limits the mode that create_directory gives.
             std::filesystem::permissions(folder, std::filesystem::perms::all);
         },
         Problem::OpenToOthers, "is open to other users"},
    };
    for (const auto& [make, problem, reason] : cases) {
        // remove_all deletes a symbolic link and not its target, so elsewhere is still there after
        // the first case.
        std::filesystem::remove_all(folder);
        make();
        EXPECT_EQ(transport::SocketFolderProblem(), problem) << reason;
        auto* factory = new TInProcessFactory;
        DWORD cookie = 0;
        testing::internal::CaptureStderr();
        // Registration succeeds although no socket can be opened; the trouble shows in the log,
        // which is captured around this one call.
        EXPECT_EQ(CoRegisterClassObject(clsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
        const std::string log = testing::internal::GetCapturedStderr();
        // Gives up the creation reference. The registration holds its own until
        // CoRevokeClassObject, so the lookup below still finds the factory.
        factory->Release();
        EXPECT_NE(log.find("the socket folder cannot be used"), std::string::npos) << log;
        EXPECT_NE(log.find(reason), std::string::npos) << log;
        // Matters for the link case: following the link would have put the socket into its target.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "no socket in another folder";
        // The class still serves this process.
        TComPtr<IClassFactory> found;
        EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, found.OutVoid()), S_OK);
        found.Reset();
        EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    }
}

}  // namespace
