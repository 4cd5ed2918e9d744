// The server's own plug-in catalogue loads the protocol and template
// packages the tool saved, beside a test plug-in, as the server would at
// its start.
#include <gtest/gtest.h>

#include "DriversTestSupport.h"
#include "PackageTestSupport.h"
#include "package/ProtocolPackage.h"
#include "package/TemplatePackage.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft::testing {
namespace {

using drivers::testing::MarkingTranslator;
using drivers::testing::RecordingWindow;
using drivers::testing::TPackageFolder;

class ServerCatalogue : public PackageTest {
protected:
    // Saves as the tool's save commands name the files: the protocol package
    // in lower case, the template package as the name was entered.
    void SaveForServer() {
        ASSERT_TRUE(SaveProtocolFile(document, packages.Inpout() + "qrvplugin-newprotocol.pcf"));
        SaveDynamicTagTemplates(document, packages.Inpout() + "qrvplugin-NewProtocol.tim");
        packages.CopyPlugin(QRV_PLUGIN_FULL, "qrvplugin-NewProtocol.spl");
        catalogue.LoadPluginCatalogue(packages.Data());
    }

    TPackageFolder packages;
    RecordingWindow window;
    MarkingTranslator translator;
    drivers::TPluginCatalogue catalogue{drivers::TPluginHostServices{&window, &translator}};
};

TEST_F(ServerCatalogue, TakesTheTextsNodeKindsAndDefaultsAsSaved) {
    document.Pages[NodeSetText] = {"6"};
    document.ConnectionDefaults.ComPort = 2;
    document.ConnectionDefaults.ComSpeedIndex = 5;
    document.ConnectionDefaults.NetAddress = "10.0.0.5";
    document.ConnectionDefaults.NetPort = 503;
    SaveForServer();
    EXPECT_TRUE(window.serverMessages.empty());
    EXPECT_TRUE(window.messageBoxes.empty());
    ASSERT_EQ(catalogue.FindPluginIndex("NewProtocol"), 0);
    EXPECT_EQ(catalogue.GetPluginNodeKinds(0), 6u);
    EXPECT_EQ(catalogue.GetPluginDefaultConnection("newprotocol", "COM"), "2;5;3;0;0;100;0");
    EXPECT_EQ(catalogue.GetPluginDefaultConnection("newprotocol", "TCPIP"), "10.0.0.5;503;10;100");
    std::string licence;
    for (const std::string& line : document.Pages[LicenceText]) licence += line + "\r\n";
    EXPECT_EQ(catalogue.GetPluginAgreementText("newprotocol"), licence);
    EXPECT_EQ(catalogue.GetPluginProtocolDescription("newprotocol", false), "");
    const qrv_Object* device = catalogue.FindPluginDeviceDescription("newprotocol", "NewDevice");
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(qrv_getValueItem(qrv_getObjectItem(const_cast<qrv_Object*>(device), "deviceid")), "NewDevice");
    EXPECT_FALSE(catalogue.PluginHasImportTemplates("NewProtocol"));
}

TEST_F(ServerCatalogue, TakesTheImportTemplatesOfTheDynamicTags) {
    const std::string first = R"({"Template":{"Name":"Счётчик газа","UseUtil":"true","Comment":"Расход"}})";
    const std::string second = R"({"Template":{"Name":"Второй","UseUtil":"false"}})";
    AddProtocolDynamicTagNode(document.Tree, Dynamics())->Properties().SetValue("Template", first);
    TreeNode* unused = AddProtocolDynamicTagNode(document.Tree, Dynamics());
    unused->Properties().SetValue("Template", R"({"Template":{"Name":"Unused"}})");
    unused->Properties().SetValue("UseTemplate", "false");
    TreeNode* used = AddProtocolDynamicTagNode(document.Tree, Dynamics());
    used->Properties().SetValue("Template", second);
    used->Properties().SetValue("UseTemplate", "true");
    SaveForServer();
    EXPECT_TRUE(window.serverMessages.empty());
    const drivers::TTemplateList* templates = catalogue.GetPluginImportTemplates("NewProtocol");
    ASSERT_NE(templates, nullptr);
    EXPECT_EQ(*templates, (drivers::TTemplateList{"Счётчик газа=" + first, "Второй=" + second}));
    EXPECT_TRUE(catalogue.PluginUsesImportUtility("NewProtocol"));
}

}  // namespace
}  // namespace qrv::drivercraft::testing
