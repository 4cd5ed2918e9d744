// The item sets of design and run mode, their teardown, the look-ups of the
// callbacks, and the COM registration of the HDA class.
#include <gtest/gtest.h>

#include "HDAFixture.h"
#include "WtHDAsvrApp.h"
#include "com/Categories.h"
#include "com/Guid.h"
#include "serving/hda/HDAHistoryCallbacks.h"
#include "win/Folders.h"
#include "win/Registry.h"

namespace qrv::serving::testing {
namespace {

using namespace com;

const char* const kTags[] = {"N.D.T1", "N.D.B", "N.D.Byte", "N.D.S"};

class HDAServingTest : public HDATest {
protected:
    void SetUp() override { BuildRun(); }

    static hda::CHostCallbackTable& Functions() { return hda::App().Callbacks().Functions; }
    static bool HistoryCallbacks() {
        auto& f = Functions();
        return f.GetTimeStamp && f.GetPreviousTimeStamp && f.GetNextTimeStamp && f.ReadAt && f.PrepareAggregates &&
               f.ReadProcessed;
    }
    static bool NoHistoryCallbacks() {
        auto& f = Functions();
        return !f.GetTimeStamp && !f.GetPreviousTimeStamp && !f.GetNextTimeStamp && !f.ReadAt &&
               !f.PrepareAggregates && !f.ReadProcessed;
    }
    static bool AttributeCallbacks() {
        return Functions().ReadCurrentAttribute == OnHDAReadCurrentAttribute &&
               Functions().ReadAttributeAt == OnHDAReadAttributeAt;
    }
    // Every tag is an item of the library with the handle the table holds.
    void ExpectItems() {
        const auto& handles = Hda.Items().Handles();
        ASSERT_EQ(handles.size(), 5u);
        for (size_t j = 0; j < 4; ++j) {
            const auto item = hda::App().Tables().FindItem(kTags[j]);
            ASSERT_TRUE(item) << kTags[j];
            EXPECT_EQ(item->Handle, handles[j]);
            EXPECT_NE(handles[j], kInvalidHDAItem);
        }
        EXPECT_EQ(handles[4], 0u);
    }
};

}  // namespace

TEST(HDAItemTypes, VariantTypeOfEveryTypeName) {
    const std::pair<const char*, VARTYPE> cases[] = {
        {"DOUBLE", VT_R8},      {"FLOAT", VT_R4},          {"BOOLEAN", VT_BOOL},     {"BYTE", VT_UI1},
        {"SBYTE", VT_I1},       {"INTEGER16", VT_I2},      {"UINTEGER16", VT_UI2},   {"INTEGER32", VT_I4},
        {"UINTEGER32", VT_UI4}, {"INTEGER64", VT_I8},      {"UINTEGER64", VT_UI8},   {"STRING", VT_BSTR},
        {"QRVDATETIME", VT_DATE}, {"BYTESTRING", VT_BSTR}, {"XYZ", VT_R4},           {"byte", VT_R4},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(HDAVariantType(name), type) << name;
}

TEST_F(HDAServingTest, TheDesignSetIsBrowseOnly) {
    Hda.DefineHDAItems();
    EXPECT_EQ(hda::App().ServerStatus(), OPCHDA_DOWN);
    const auto attributes = hda::App().Tables().Attributes();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].Identifier, 1u);
    EXPECT_EQ(attributes[0].Name, "Data Type");
    EXPECT_EQ(attributes[0].Description, "Тип данных");
    EXPECT_EQ(attributes[0].DataType, VT_I2);
    EXPECT_EQ(attributes[1].Name, "Description");
    EXPECT_EQ(attributes[1].Description, "Описание");
    EXPECT_EQ(attributes[1].DataType, VT_BSTR);
    EXPECT_EQ(hda::App().Tables().Qualifier(), '.');
    EXPECT_TRUE(AttributeCallbacks());
    EXPECT_TRUE(NoHistoryCallbacks());
    ExpectItems();
}

TEST_F(HDAServingTest, TheRunSetReplacesTheDesignSet) {
    Hda.DefineHDAItems();
    const auto design = Hda.Items().Handles();
    Hda.StartHDAServer();
    EXPECT_EQ(hda::App().ServerStatus(), OPCHDA_UP);
    EXPECT_TRUE(AttributeCallbacks());
    EXPECT_TRUE(HistoryCallbacks());
    EXPECT_EQ(hda::App().Tables().Attributes().size(), 2u) << "the design attributes went";
    ExpectItems();
    EXPECT_NE(Hda.Items().Handles(), design) << "the items were made again";
    EXPECT_EQ(Hda.Items().DataTypes(), (std::vector<uint16_t>{VT_R8, VT_BOOL, VT_UI1, VT_BSTR, 65000}));
    EXPECT_EQ(Hda.Items().GetHDAItemDataType(Hda.Items().Handles()[2]), VT_UI1);

    Hda.StartHDAServer();
    ExpectItems();
    EXPECT_TRUE(HistoryCallbacks()) << "a second start replaces the run set too";
}

TEST_F(HDAServingTest, TheStopLeavesNoItemAndNoHistoryCallback) {
    Hda.StartHDAServer();
    const HDAItemHandle first = Hda.Items().Handles()[0];
    Hda.StopHDAServer();
    EXPECT_EQ(hda::App().ServerStatus(), OPCHDA_DOWN);
    EXPECT_TRUE(NoHistoryCallbacks());
    EXPECT_FALSE(Functions().ReadCurrentAttribute);
    for (const char* tag : kTags) EXPECT_FALSE(hda::App().Tables().FindItem(tag)) << tag;
    EXPECT_TRUE(hda::App().Tables().Attributes().empty());
    EXPECT_TRUE(Hda.Items().Handles().empty());
    EXPECT_EQ(Hda.Items().GetHDAItemName(first), "UNKNOWN Item");
    Hda.StopHDAServer();
}

TEST_F(HDAServingTest, UnknownHandlesHaveNoNameDescriptionOrType) {
    Hda.StartHDAServer();
    const auto& items = Hda.Items();
    const HDAItemHandle t1 = items.Handles()[0];
    EXPECT_EQ(items.FindHDAItemIndex(t1), 0);
    EXPECT_EQ(items.GetHDAItemName(t1), "N.D.T1");
    EXPECT_EQ(items.GetHDAItemDescription(t1), "Температура");
    for (HDAItemHandle unknown : {HDAItemHandle(0), HDAItemHandle(0x7777), kInvalidHDAItem}) {
        EXPECT_EQ(items.FindHDAItemIndex(unknown), -1);
        EXPECT_EQ(items.GetHDAItemName(unknown), "UNKNOWN Item");
        EXPECT_EQ(items.GetHDAItemDescription(unknown), "");
        EXPECT_EQ(items.GetHDAItemDataType(unknown), -1);
    }
}

TEST_F(HDAServingTest, WithoutHistorizedTagsThereAreNoItems) {
    Runtime.Lists.HDATagList.clear();
    Hda.StartHDAServer();
    EXPECT_TRUE(Hda.Items().Handles().empty());
    EXPECT_TRUE(Hda.Items().DataTypes().empty());
    EXPECT_EQ(hda::App().ServerStatus(), OPCHDA_UP);
}

TEST_F(HDAServingTest, ASecondServingObjectIsRefused) {
    Hda.StartHDAServer();
    EXPECT_THROW(THDAServing(Runtime, Identity), std::logic_error);
    FILETIME stamp;
    VARIANT name;
    VariantInit(&name);
    HRESULT result = E_FAIL;
    OnHDAReadCurrentAttribute(HandleOf("T1"), 13, &stamp, &name, &result);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(name.vt, VT_BSTR) << "the callbacks still answer for the first";
    EXPECT_EQ(std::u16string(name.bstrVal), u"N.D.T1");
    VariantClear(&name);
}

TEST_F(HDAServingTest, RegistrationWritesAndRemovesEveryKey) {
    auto store = win::TKeyStore::ClassesRoot();
    const std::string progId = "Kavro.PlurexSDKTandilServer.HDA";
    const std::string id = GuidToLowerText(Identity.HDAServer().ClassId);
    ASSERT_EQ(id.size(), 38u);
    THDAServing::RegisterHDAServer(Identity, std::nullopt);
    EXPECT_EQ(store.GetValue(progId, ""), "Kavro Plurex SDK Tandil Server HDA");
    EXPECT_EQ(store.GetValue(progId + "\\CLSID", ""), id);
    EXPECT_TRUE(store.KeyExists(progId + "\\HDA"));
    EXPECT_EQ(store.GetValue("AppID\\" + id, ""), progId);
    EXPECT_FALSE(store.GetValue("AppID\\" + id, "LocalService"));
    EXPECT_EQ(store.GetValue("CLSID\\" + id, ""), progId);
    EXPECT_EQ(store.GetValue("CLSID\\" + id, "AppID"), id);
    EXPECT_EQ(store.GetValue("CLSID\\" + id + "\\LocalServer32", ""), win::ProgramFilePath());
    EXPECT_EQ(store.GetValue("CLSID\\" + id + "\\ProgID", ""), progId);
    EXPECT_TRUE(ClassImplementsCategory(Identity.HDAServer().ClassId, CATID_OPCHDAServer10));

    THDAServing::RegisterHDAServer(Identity, "Kavro.PlurexSDK.Server.Service");
    EXPECT_EQ(store.GetValue("AppID\\" + id, "LocalService"), "Kavro.PlurexSDK.Server.Service");

    THDAServing::RemoveHDARegistration(Identity);
    for (const std::string& key : {progId, progId + "\\CLSID", progId + "\\HDA", "AppID\\" + id, "CLSID\\" + id})
        EXPECT_FALSE(store.KeyExists(key)) << key;
    EXPECT_FALSE(ClassImplementsCategory(Identity.HDAServer().ClassId, CATID_OPCHDAServer10));
    THDAServing::RemoveHDARegistration(Identity);
}

TEST_F(HDAServingTest, RegistrationFollowsTheIdentity) {
    Identity.SetHDAServerIdentity("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", "Other.HDA", "Другой сервер");
    THDAServing::RegisterHDAServer(Identity, std::nullopt);
    auto store = win::TKeyStore::ClassesRoot();
    EXPECT_EQ(store.GetValue("Other.HDA", ""), "Другой сервер");
    EXPECT_EQ(store.GetValue("Other.HDA\\CLSID", ""), "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
    EXPECT_FALSE(store.KeyExists("Kavro.PlurexSDKTandilServer.HDA"));
    THDAServing::RemoveHDARegistration(Identity);
    EXPECT_FALSE(store.KeyExists("Other.HDA"));
    EXPECT_FALSE(store.KeyExists("AppID\\{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"));
}

}  // namespace qrv::serving::testing
