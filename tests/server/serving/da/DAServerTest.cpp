#include <gtest/gtest.h>

#include "com/Guid.h"
#include "server/serving/ServingFixture.h"
#include "serving/da/DAClassFactory.h"
#include "win/Registry.h"

namespace qrv::serving::testing {
namespace {

using namespace com;
using datest::TTaskArray;

class DAServerTest : public ServingTest {
protected:
    void SetUp() override {
        config::TreeNode* device = Device();
        Tag(device, "T1", "int32", {"Comment=Level in tank 1"});
        Tag(device, "T2", "string");
        BuildDesign();
    }
};

TEST_F(DAServerTest, StatusStatesAndClientCounts) {
    datest::TDaClient* first = Connect();
    ASSERT_NE(first, nullptr);
    TTaskArray<OPCSERVERSTATUS> status;
    ASSERT_EQ(first->server->GetStatus(status.Out()), S_OK);
    EXPECT_EQ(std::u16string(status[0].szVendorInfo), u"Kavro Plurex SDK Tandil Server");
    CoTaskMemFree(status[0].szVendorInfo);
    EXPECT_EQ(status[0].wMajorVersion, 4);
    EXPECT_EQ(status[0].wMinorVersion, 3);
    EXPECT_EQ(status[0].wBuildNumber, 2);
    EXPECT_EQ(status[0].dwServerState, OPC_STATUS_RUNNING);

    DA.SetAllTagsOutOfService();
    EXPECT_EQ(Connect()->State(), OPC_STATUS_SUSPENDED);
    EXPECT_EQ(first->State(), OPC_STATUS_RUNNING);
    DA.ClearTagsOutOfServiceFlag();
    EXPECT_EQ(Connect()->State(), OPC_STATUS_RUNNING);
    Clients.resize(2);
    EXPECT_EQ(DA.GetDAClientCount(), 3);

    TComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(Identity.DAServer().ClassId, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                               factory.OutVoid()), S_OK);
    factory->LockServer(TRUE);
    EXPECT_EQ(DA.GetDAClientCount(), 4);
    factory->LockServer(FALSE);
    EXPECT_EQ(DA.GetDAClientCount(), 3);
    void* same = nullptr;
    EXPECT_EQ(factory->QueryInterface(IID_IClassFactory, &same), S_OK);
    EXPECT_EQ(same, factory.Get());
    void* other = &same;
    EXPECT_EQ(factory->QueryInterface(IOPCServer::Iid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    void* aggregated = nullptr;
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(first->server.Get()), IOPCServer::Iid, &aggregated),
              CLASS_E_NOAGGREGATION);

    Clients.clear();
    EXPECT_EQ(DA.GetDAClientCount(), 1);
    Serving.StopOPCDAThread();
    EXPECT_EQ(DA.GetDAClientCount(), 0);
    void* late = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &late), E_FAIL);
    EXPECT_EQ(Connect(), nullptr);
}

TEST_F(DAServerTest, RefusedClientsWhileTheServerCloses) {
    DA.SetRefuseNewClients(true);
    EXPECT_EQ(Connect(), nullptr);
    EXPECT_EQ(LastConnect, E_FAIL);
    DA.SetRefuseNewClients(false);
    EXPECT_NE(Connect(), nullptr);
}

TEST_F(DAServerTest, DesignModeItemsBrowseReadEmptyAndRefuseWrites) {
    datest::TDaClient* client = Connect();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Browse(OPC_FLAT), (std::vector<std::u16string>{u"N.D.T1", u"N.D.T2"}));
    ASSERT_EQ(client->browse->ChangeBrowsePosition(OPC_BROWSE_TO, u"N.D"), S_OK);
    EXPECT_EQ(client->Browse(OPC_LEAF), (std::vector<std::u16string>{u"T1", u"T2"}));

    auto group = client->AddGroup(50);
    auto handles = group->Add({u"N.D.T1", u"N.D.T2"});
    EXPECT_EQ(group->Canonical, (std::vector<VARTYPE>{VT_I4, VT_BSTR}));
    auto values = group->Read(handles);
    for (const auto& v : values) {
        EXPECT_EQ(v.Value.vt, VT_EMPTY);
        EXPECT_EQ(v.Quality, OPC_QUALITY_OUT_OF_SERVICE);
    }
    char16_t item[] = u"N.D.T1";
    DWORD wanted[] = {101};
    TTaskArray<VARIANT> properties;
    TTaskArray<HRESULT> errors;
    ASSERT_EQ(client->properties->GetItemProperties(item, 1, wanted, properties.Out(), errors.Out()), S_OK);
    EXPECT_EQ(std::u16string(properties[0].bstrVal), u"Level in tank 1");
    VariantClear(&properties[0]);

    auto written = group->Write({handles[0]}, {datest::MakeVariant(VT_I4, 5)});
    EXPECT_EQ(group->LastResult, S_FALSE);
    EXPECT_EQ(written[0], E_FAIL);
}

TEST_F(DAServerTest, RegistrationUnderTheIdentity) {
    Identity.SetDAServerIdentity("{6A4B7D2E-1F3C-4B5A-9E8D-7C6B5A4F3E2D}", std::string(300, 'P'), "Described");
    TDAServer::RegisterDAServer(Identity, std::string("svc"));
    auto store = win::TKeyStore::ClassesRoot();
    const std::string clsid = "{6A4B7D2E-1F3C-4B5A-9E8D-7C6B5A4F3E2D}";
    EXPECT_EQ(store.GetValue(std::string(255, 'P') + "\\CLSID", ""), clsid);
    EXPECT_FALSE(store.KeyExists(std::string(300, 'P')));
    const auto command = store.GetValue("CLSID\\" + clsid + "\\LocalServer32", "");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->front(), '"');
    EXPECT_EQ(command->back(), '"');
    EXPECT_TRUE(store.KeyExists("CLSID\\" + clsid + "\\Implemented Categories\\" + GuidToRegistryText(CATID_OPCDAServer20)));
    EXPECT_EQ(store.GetValue("AppID\\" + clsid, "LocalService"), "svc");
    TDAServer::UnregisterDAServer(Identity);
    EXPECT_FALSE(store.KeyExists("CLSID\\" + clsid));
    EXPECT_FALSE(store.KeyExists("AppID\\" + clsid));
    EXPECT_FALSE(store.KeyExists(std::string(255, 'P')));
}

TEST_F(DAServerTest, DefaultProgIdNamesTheClass) {
    TDAServer::RegisterDAServer(Identity, std::nullopt);
    auto store = win::TKeyStore::ClassesRoot();
    const std::string clsid = GuidToRegistryText(Identity.DAServer().ClassId);
    EXPECT_EQ(store.GetValue("Kavro.PlurexSDKTandilServer.DA\\CLSID", ""), clsid);
    EXPECT_FALSE(store.GetValue("AppID\\" + clsid, "LocalService"));
}

}  // namespace
}  // namespace qrv::serving::testing
