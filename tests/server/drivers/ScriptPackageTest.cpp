// The server's own "SCRIPT" package: installed into the package folder,
// catalogued like any other, and driving script devices.
#include "drivers/ScriptPackageInstall.h"

#include <gtest/gtest.h>

#include "DriversTestSupport.h"
#include "drivers/DevicePluginCalls.h"

namespace qrv::drivers::testing {
namespace {

class ScriptPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed install ends SetUp here, and the test body is then not run.
        ASSERT_TRUE(InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, folder.Data()));
        catalogue.LoadPluginCatalogue(folder.Data());
    }

    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TDevicePluginCalls calls{catalogue};
};

TEST_F(ScriptPackageTest, IsCataloguedAsProtocolScriptOnEveryNodeKind) {
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(catalogue.Lines().size(), 1u);
    EXPECT_EQ(catalogue.Lines()[0].Text, "qrvplugin-script.spl");
    const _PluginProperties* entry = catalogue.FindPluginEntry("SCRIPT");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->NodeKinds, 239u);
    // Asks with a lower-case protocol name, so the lookup has to ignore letter case.
    EXPECT_NE(catalogue.FindPluginDeviceDescription("script", "SCRIPT"), nullptr);
    EXPECT_EQ(entry->ShortProtocolDescription, "Устройство со скриптами");
    EXPECT_EQ(catalogue.GetPluginDefaultConnection("SCRIPT", "COM"), "1;4;3;0;0;100;0");
    EXPECT_EQ(catalogue.GetPluginDefaultConnection("SCRIPT", "TCPIP"), "127.0.0.1;502;10;100");
    // Loading the package must not have raised any message to the server window.
    EXPECT_TRUE(window.serverMessages.empty());
}

TEST_F(ScriptPackageTest, InstallKeepsPackageFilesThatAreThereInAnyLetterCase) {
    TPackageFolder other;
    // Stands for a package file the user already has, in capitals. The install must add the
    // missing .spl and create no second .pcf in lower case beside this one.
    other.Write("QRVPLUGIN-SCRIPT.PCF", "users own");
    ASSERT_TRUE(InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, other.Data()));
    EXPECT_TRUE(std::filesystem::exists(other.Inpout() + "qrvplugin-script.spl"));
    EXPECT_FALSE(std::filesystem::exists(other.Inpout() + "qrvplugin-script.pcf"));
    // A source folder that does not exist makes the install report failure.
    EXPECT_FALSE(InstallScriptPackage(other.Data() + "/nowhere", folder.Data() + "/fresh"));
}

// A device record with two tags handed to the write entry point and one
// subdevice record with one more.
class ScriptWriteTest : public ScriptPackageTest {
protected:
    // The tag belongs to device, but is queued for writing on owner; the two differ for the
    // subdevice's tag. Quality starts at 0, so a later 192 can only come from the write.
    OpcQX_tag_t* WriteTag(OpcQX_plugin_t* owner, OpcQX_plugin_t* device) {
        OpcQX_tag_t* tag = qrv_createPluginTag(device, 0, OPCQX_TYPE_INT32);
        qrv_addPluginAllTag(device, tag);
        qrv_addPluginWriteTag(owner, tag);
        qrv_setTagQwality(tag, 0);
        qrv_setTagIBW(tag);
        return tag;
    }
};

TEST_F(ScriptWriteTest, ScriptDeviceInitialisesReadsWithoutErrorsAndConfirmsWrites) {
    TFakePluginDevice device("SCRIPT", catalogue.GetPluginDllPath("SCRIPT"));
    void* module = device.module = calls.InitDevicePlugin(device);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(device.log, (Log{"inf: QRV plugin init", "inf: QRV plugin init OK"}));

    // Emptied between steps so that each comparison sees only the lines of its own call; a read
    // without errors adds none.
    device.log.clear();
    EXPECT_EQ(calls.ReadDevicePlugin(device), 0);
    EXPECT_TRUE(device.log.empty());

    OpcQX_plugin_t* record = device.PluginRecord();
    OpcQX_plugin_t* sub = qrv_initPluginData();
    qrv_addPluginSubDevice(record, sub);
    // Both write lists are set up before WriteTag adds to them, the subdevice's as well as the
    // device's.
    qrv_initPluginWriteTags(record);
    qrv_initPluginWriteTags(sub);
    // Two tags wait on the device itself and one on the subdevice, yet a single write call has to
    // confirm all three.
    OpcQX_tag_t* tags[] = {WriteTag(record, record), WriteTag(record, record), WriteTag(sub, record)};
    EXPECT_EQ(calls.WriteDevicePlugin(device), 0);
    for (OpcQX_tag_t* tag : tags) {
        EXPECT_TRUE(qrv_isTagHBW(tag));
        EXPECT_EQ(qrv_getTagQwality(tag), 192);
    }
    // One pair of lines for the whole write, not one for each tag or record.
    EXPECT_EQ(device.log, (Log{"inf: QRV plugin write", "inf: QRV plugin write OK"}));
    EXPECT_EQ(calls.CloseDevicePlugin(device), 0);
    // The test created this record and frees it, after the close, because the device record still
    // refers to it until then. The library is unloaded last.
    qrv_freePluginData(sub);
    TDevicePluginCalls::UnloadPluginDll(module);
}

}  // namespace
}  // namespace qrv::drivers::testing
