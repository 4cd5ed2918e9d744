// The server's own plug-in catalogue loads the protocol and template
// packages the tool saved, beside a test plug-in, as the server would at
// its start.
#include <gtest/gtest.h>

#include "DriversTestSupport.h"
#include "PackageTestSupport.h"
#include "config/TreeAccess.h"
#include "dialogs/core/CommNodeAdd.h"
#include "package/ProtocolPackage.h"
#include "server/dialogs/FakeDialogHost.h"
#include "package/TemplatePackage.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft::testing {
namespace {

using drivers::testing::MarkingTranslator;
using drivers::testing::RecordingWindow;
using drivers::testing::TPackageFolder;

// Writes a protocol package and a template package with the tool's own save functions, then loads
// them with the server's catalogue and compares what it reports with what the document held. A
// test sets up the document first and calls SaveForServer after, since later changes would not
// reach the files. The last test builds a folder and a catalogue of its own for each case and
// follows the serial defaults one step further, into a new communication node.
class ServerCatalogue : public PackageTest {
protected:
    // Saves as the tool's save commands name the files: the protocol package
    // in lower case, the template package as the name was entered.
    void SaveForServer() {
        // A failed assertion here leaves just this helper, and the calling test runs on. The
        // lower-case name also has the catalogue pair files whose names differ in case.
        ASSERT_TRUE(SaveProtocolFile(document, packages.Inpout() + "qrvplugin-newprotocol.pcf"));
        SaveDynamicTagTemplates(document, packages.Inpout() + "qrvplugin-NewProtocol.tim");
        packages.CopyPlugin(QRV_PLUGIN_FULL, "qrvplugin-NewProtocol.spl");
        // Comes last, as the packages and the plug-in must be in the folder when the catalogue
        // reads it.
        catalogue.LoadPluginCatalogue(packages.Data());
    }

    TPackageFolder packages;
    RecordingWindow window;
    MarkingTranslator translator;
    // Declared after the window and the translator because it is given their addresses: they are
    // built before it and destroyed after it.
    drivers::TPluginCatalogue catalogue{drivers::TPluginHostServices{&window, &translator}};
};

TEST_F(ServerCatalogue, TakesTheTextsNodeKindsAndDefaultsAsSaved) {
    document.Pages[NodeSetText] = {"6"};
    document.ConnectionDefaults.ComPort = 2;
    document.ConnectionDefaults.ComSpeedIndex = 5;
    document.ConnectionDefaults.NetAddress = "10.0.0.5";
    document.ConnectionDefaults.NetPort = 503;
    SaveForServer();
    // Loading must raise no complaint; a rejected package could otherwise show up just as a
    // missing value further down.
    EXPECT_TRUE(window.serverMessages.empty());
    EXPECT_TRUE(window.messageBoxes.empty());
    ASSERT_EQ(catalogue.FindPluginIndex("NewProtocol"), 0);
    EXPECT_EQ(catalogue.GetPluginNodeKinds(0), 6u);
    // The 2 and the 5 are the port and speed index set above; the other fields keep the document's
    // defaults. The plug-in is found although the name is given in lower case.
    EXPECT_EQ(catalogue.GetPluginDefaultConnection("newprotocol", "COM"), "2;5;3;0;0;100;0");
    EXPECT_EQ(catalogue.GetPluginDefaultConnection("newprotocol", "TCPIP"), "10.0.0.5;503;10;100");
    std::string licence;
    // Each licence line ends in a line break, the last one included.
    for (const std::string& line : document.Pages[LicenceText]) licence += line + "\r\n";
    EXPECT_EQ(catalogue.GetPluginAgreementText("newprotocol"), licence);
    EXPECT_EQ(catalogue.GetPluginProtocolDescription("newprotocol", false), "");
    const qrv_Object* device = catalogue.FindPluginDeviceDescription("newprotocol", "NewDevice");
    ASSERT_NE(device, nullptr);
    // The lookup takes a non-const object, so the const is cast away; the object is just read.
    EXPECT_STREQ(qrv_getValueItem(qrv_getObjectItem(const_cast<qrv_Object*>(device), "deviceid")), "NewDevice");
    // The document has no dynamic tag, so no template package was written for the catalogue to
    // find.
    EXPECT_FALSE(catalogue.PluginHasImportTemplates("NewProtocol"));
}

TEST_F(ServerCatalogue, TakesTheImportTemplatesOfTheDynamicTags) {
    const std::string first = R"({"Template":{"Name":"Счётчик газа","UseUtil":"true","Comment":"Расход"}})";
    const std::string second = R"({"Template":{"Name":"Второй","UseUtil":"false"}})";
    AddProtocolDynamicTagNode(document.Tree, Dynamics())->Properties().SetValue("Template", first);
    TreeNode* unused = AddProtocolDynamicTagNode(document.Tree, Dynamics());
    unused->Properties().SetValue("Template", R"({"Template":{"Name":"Unused"}})");
    // Exactly "false" keeps this tag's template out of the package, so "Unused" must not appear in
    // the list below.
    unused->Properties().SetValue("UseTemplate", "false");
    TreeNode* used = AddProtocolDynamicTagNode(document.Tree, Dynamics());
    used->Properties().SetValue("Template", second);
    used->Properties().SetValue("UseTemplate", "true");
    SaveForServer();
    EXPECT_TRUE(window.serverMessages.empty());
    const drivers::TTemplateList* templates = catalogue.GetPluginImportTemplates("NewProtocol");
    ASSERT_NE(templates, nullptr);
    // Each item is the template's own Name, an equals sign and its whole text, in the order the
    // tags were added. The Cyrillic names come back as UTF-8.
    EXPECT_EQ(*templates, (drivers::TTemplateList{"Счётчик газа=" + first, "Второй=" + second}));
    // The first template asks for the utility and the second does not; the plug-in as a whole
    // counts as using it.
    EXPECT_TRUE(catalogue.PluginUsesImportUtility("NewProtocol"));
}

// The serial defaults chosen in the tool reach a new COM node of the
// protocol as chosen: saved, catalogued and read by the server's node adder.
TEST_F(ServerCatalogue, ANewComNodeTakesTheParityAndStopBitsChosenInTheTool) {
    struct Case {
        int32_t parity, stop;
        const char* comParitet;  // as the fake host translates it
        const char* comStop;
    };
    // Together the rows cover parity indices 0 to 4 and stop bit indices 0 to 2. The stop index is
    // no bit count: 0 means 1, 1 means 1.5 and 2 means 2. The brackets mark a text as translated.
    const Case cases[] = {
        {2, 0, "[Чет]", "1"},   {0, 2, "[Не используется]", "2"}, {1, 1, "[Нечет]", "1.5"},
        {3, 2, "[Марк]", "2"},  {4, 0, "[Пробел]", "1"},          {0, 0, "[Не используется]", "1"},
    };
    for (const Case& c : cases) {
        document.ConnectionDefaults.ComParityIndex = c.parity;
        document.ConnectionDefaults.ComStopBitsIndex = c.stop;
        // A new folder and catalogue for each case, so that no package of an earlier case can
        // supply the values.
        TPackageFolder server;
        ASSERT_TRUE(SaveProtocolFile(document, server.Inpout() + "qrvplugin-newprotocol.pcf"));
        server.CopyPlugin(QRV_PLUGIN_FULL, "qrvplugin-NewProtocol.spl");
        drivers::TPluginCatalogue loaded{drivers::TPluginHostServices{&window, &translator}};
        loaded.LoadPluginCatalogue(server.Data());
        dialogs::testing::TFakeDialogHost host;
        dialogs::TDialogsContext context{host, &loaded};
        config::TreeNode* main = dialogs::testing::AddElement(host.tree, nullptr, {"Category=Main", "NameInTree=Main"});
        ASSERT_TRUE(dialogs::AddCommNodeForProtocol(context, host.tree, main, "COM", "NewProtocol"));
        // The adder appends, so the new node is the last child of Main.
        const config::TreeNode* node = main->LastChild();
        EXPECT_EQ(config::GetNodeValue(node, "COMParitet"), c.comParitet) << c.parity << " " << c.stop;
        EXPECT_EQ(config::GetNodeValue(node, "COMStop"), c.comStop) << c.parity << " " << c.stop;
    }
}

}  // namespace
}  // namespace qrv::drivercraft::testing
