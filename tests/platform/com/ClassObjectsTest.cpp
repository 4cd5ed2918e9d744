/*
 * Checks the COM layer of the platform code: initialisation per thread, interface queries, class
 * registration and activation, the caller's identity, and component categories. TSampleFactory
 * makes TSample objects, which count themselves. The ComThread fixture initialises COM for a test
 * and afterwards expects both the thread's count and the number of living samples to be zero, so a
 * reference that a test forgets to release shows up in TearDown.
 */
#include <gtest/gtest.h>

#include <thread>

#include "com/CallContext.h"
#include "com/Categories.h"
#include "com/ClassObjects.h"
#include "com/OpcDa.h"
#include "support/ProgramDataFolder.h"
#include "win/Registry.h"

using namespace com;

namespace {

constexpr CLSID kClass{0x11112222, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};

// An object with two interfaces; counts the objects alive.
class TSample : public TComObject<IOPCCommon, IOPCShutdown> {
public:
    static inline std::atomic<int> Alive{0};
    TSample() { ++Alive; }
    ~TSample() override { --Alive; }
    HRESULT SetLocaleID(LCID) override { return S_OK; }
    HRESULT GetLocaleID(LCID* lcid) override { return *lcid = 7, S_OK; }
    HRESULT QueryAvailableLocaleIDs(DWORD*, LCID**) override { return E_NOTIMPL; }
    HRESULT GetErrorString(HRESULT, LPWSTR*) override { return E_NOTIMPL; }
    HRESULT SetClientName(LPCWSTR) override { return S_OK; }
    HRESULT ShutdownRequest(LPCWSTR) override { return S_OK; }
};

class TSampleFactory : public TComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        // A new object starts with one reference and a successful query adds the caller's.
        // Releasing the first one leaves the caller as sole owner, or destroys the object when the
        // query failed.
        auto* sample = new TSample;
        HRESULT hr = sample->QueryInterface(riid, object);
        sample->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

class ComThread : public ::testing::Test {
protected:
    // S_OK and not S_FALSE is required, so an initialisation left over on this thread fails the
    // test here.
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override {
        CoUninitialize();
        EXPECT_EQ(CoInitializeCount(), 0);
        EXPECT_EQ(TSample::Alive, 0);
    }
};

}  // namespace

TEST(ComInit, CountsPerThreadAndKeepsTheModel) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    // The refused change of model does not count, so the two successful calls need exactly two
    // CoUninitialize calls.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    std::thread([] { EXPECT_EQ(CoInitializeCount(), 0); }).join();
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeCount(), 0);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_NOTINITIALIZED);
}

TEST_F(ComThread, ObjectsAnswerTheirInterfacesOnly) {
    // Attach takes over the reference that the new object starts with.
    TComPtr<IOPCCommon> common = TComPtr<IOPCCommon>::Attach(new TSample);
    TComPtr<IOPCShutdown> shutdown;
    EXPECT_EQ(common->QueryInterface(IOPCShutdown::Iid, shutdown.OutVoid()), S_OK);
    // COM identity: a query for IUnknown must give the same pointer from whichever interface it
    // starts.
    TComPtr<IUnknown> a, b;
    common->QueryInterface(IID_IUnknown, a.OutVoid());
    shutdown->QueryInterface(IID_IUnknown, b.OutVoid());
    EXPECT_EQ(a.Get(), b.Get());
    void* none = &a;
    EXPECT_EQ(common->QueryInterface(IOPCServer::Iid, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(common->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ComThread, RegisteredClassObjectsServeActivation) {
    auto* factory = new TSampleFactory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClass, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    // The registration holds its own reference, so the test can drop its one at once.
    factory->Release();
    EXPECT_NE(cookie, 0u);

    // The object has two of the three interfaces. The call then succeeds in part, with an error
    // and a null pointer in the third entry, and the two pointers received must be released.
    MULTI_QI results[3];
    results[0].pIID = &IOPCCommon::Iid;
    results[1].pIID = &IOPCShutdown::Iid;
    results[2].pIID = &IOPCServer::Iid;
    EXPECT_EQ(CoCreateInstanceEx(kClass, nullptr, CLSCTX_LOCAL_SERVER, nullptr, 3, results), CO_S_NOTALLINTERFACES);
    EXPECT_EQ(results[1].hr, S_OK);
    EXPECT_EQ(results[2].hr, E_NOINTERFACE);
    EXPECT_EQ(results[2].pItf, nullptr);
    results[0].pItf->Release();
    results[1].pItf->Release();

    void* object = nullptr;
    // The class was registered as a local server, so asking for an in-process one does not find
    // it.
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    char16_t remote[] = u"otherhost";
    COSERVERINFO server;
    server.pwszName = remote;
    MULTI_QI one;
    one.pIID = &IID_IUnknown;
    EXPECT_EQ(CoCreateInstanceEx(kClass, nullptr, CLSCTX_ALL, &server, 1, &one), RPC_S_SERVER_UNAVAILABLE);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
}

TEST_F(ComThread, SingleUseClassObjectServesOnce) {
    auto* factory = new TSampleFactory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClass, factory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &cookie), S_OK);
    factory->Release();
    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    object->Release();
    // The first activation used up the registration, although it has not been revoked yet.
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    CoRevokeClassObject(cookie);
}

TEST(CallContext, InProcessCallerIsThisAccountUntilATransportSetsOne) {
    TCallContext own = CurrentCallContext();
    EXPECT_FALSE(own.Account.empty());
    EXPECT_EQ(own.AuthenticationLevel, DWORD(RPC_C_AUTHN_LEVEL_PKT_PRIVACY));
    {
        TCallContextScope outer({"peer", RPC_C_AUTHN_LEVEL_PKT_INTEGRITY});
        EXPECT_EQ(CurrentCallContext().Account, "peer");
        // A scope applies to its own thread, so a new thread still sees the process account.
        // Leaving the inner scope below brings back the outer one, not the process account.
        std::thread([&] { EXPECT_EQ(CurrentCallContext().Account, own.Account); }).join();
        {
            TCallContextScope inner({"nested", RPC_C_AUTHN_LEVEL_CONNECT});
            EXPECT_EQ(CurrentCallContext().Account, "nested");
        }
        EXPECT_EQ(CurrentCallContext().AuthenticationLevel, DWORD(RPC_C_AUTHN_LEVEL_PKT_INTEGRITY));
    }
    EXPECT_EQ(CurrentCallContext().Account, own.Account);
}

TEST(Categories, ClassCategoriesLiveInTheKeyStore) {
    TProgramDataFolder data;
    EXPECT_TRUE(RegisterCategory(CATID_OPCDAServer20, "OPC Data Access Servers Version 2.0"));
    // Registering a category describes it but links no class to it; that takes the separate call
    // below.
    EXPECT_FALSE(ClassImplementsCategory(kClass, CATID_OPCDAServer20));
    EXPECT_TRUE(RegisterClassImplCategory(kClass, CATID_OPCDAServer20));
    EXPECT_TRUE(ClassImplementsCategory(kClass, CATID_OPCDAServer20));
    win::TKeyStore store = win::TKeyStore::ClassesRoot();
    EXPECT_EQ(store.GetValue("Component Categories\\{63D5F432-CFE4-11D1-B2C8-0060083BA1FB}", "409"),
              "OPC Data Access Servers Version 2.0");
    EXPECT_TRUE(UnRegisterClassImplCategory(kClass, CATID_OPCDAServer20));
    EXPECT_FALSE(ClassImplementsCategory(kClass, CATID_OPCDAServer20));
}
