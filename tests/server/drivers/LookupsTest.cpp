// The look-ups by position, entry name and library file name, with and
// without a catalogue.
#include <gtest/gtest.h>

#include "DriversTestSupport.h"
#include "drivers/PluginCatalogue.h"

namespace qrv::drivers::testing {
namespace {

// One package is loaded into `catalogue` for each test, while `empty` never gets a
// LoadPluginCatalogue call and so shows the answers given without a catalogue.
class LookupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The .pcf gets the nine entries of DefaultPcf, and most texts and settings expected below
        // are taken from there.
        folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus");
        catalogue.LoadPluginCatalogue(folder.Data());
        // The tests rely on the package being at position 0. A failure here is fatal, so the test
        // body is not run against a catalogue without that line.
        ASSERT_EQ(catalogue.Lines().size(), 1u);
    }

    // Members are destroyed in reverse order: both catalogues go before the window they point to,
    // and the folder with the library file is removed last.
    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TPluginCatalogue empty{TPluginHostServices{&window, nullptr}};
};

TEST_F(LookupsTest, DefaultConnectionByNodeKind) {
    struct Case {
        const char* protocol;
        const char* kind;
        const char* answer;
    };
    // For TCPIP and COM the answer is the package's own settings entry. The other known kinds get
    // values that are not in the package. The protocol matches in any letter case but the kind
    // only exactly, so "com" gives "0" like an unknown kind.
    const Case cases[] = {
        {"MODBUS", "TCPIP", "10.0.0.5;503;10;100"},
        {"modbus", "TCPIPSLAVE", "127.0.0.1;502;10;100"},
        {"Modbus", "UDP", "127.0.0.1;502;10;100"},
        {"modbus", "UDPSLAVE", "127.0.0.1;502;10;100"},
        {"modbus", "COM", "2;5;3;1;0;50;1"},
        {"modbus", "COMSLAVE", "1;4;3;0;0;100;0"},
        {"modbus", "PROGRAM", "0"},
        {"modbus", "com", "0"},
        {"other", "TCPIP", "0"},
        {"", "TCPIP", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue.GetPluginDefaultConnection(c.protocol, c.kind), c.answer)
            << c.protocol << " " << c.kind;
        EXPECT_EQ(empty.GetPluginDefaultConnection(c.protocol, c.kind), "0");
    }
}

TEST_F(LookupsTest, ByPosition) {
    EXPECT_EQ(catalogue.GetPluginProtocolName(0), "MODBUS");
    // With a single line only position 0 exists; -1 and 1 lie just outside it on either side.
    EXPECT_EQ(catalogue.GetPluginProtocolName(-1), "");
    EXPECT_EQ(catalogue.GetPluginProtocolName(1), "");
    // The entry holds "6\r\nrest", so the number comes from its first line and the text after it
    // is ignored.
    EXPECT_EQ(catalogue.GetPluginNodeKinds(0), 6u);
    EXPECT_EQ(catalogue.GetPluginNodeKinds(1), 0u);
    EXPECT_NE(catalogue.GetPluginDescription(0), nullptr);
    EXPECT_EQ(catalogue.GetPluginDescription(1), nullptr);
    EXPECT_EQ(empty.GetPluginProtocolName(0), "");
}

TEST_F(LookupsTest, ByEntryNameInAnyLetterCase) {
    for (const char* name : {"modbus", "MODBUS", "Modbus"}) {
        EXPECT_EQ(catalogue.FindPluginIndex(name), 0) << name;
        // Comparing pointers shows that the look-up hands out the entry held by the line, not a
        // copy.
        EXPECT_EQ(catalogue.FindPluginEntry(name), catalogue.Lines()[0].Entry.get());
    }
    EXPECT_EQ(catalogue.FindPluginIndex("other"), -1);
    EXPECT_EQ(catalogue.FindPluginIndex(""), -1);
    // A name that is given but not catalogued answers false, whereas an empty name answers true in
    // the next test.
    EXPECT_FALSE(catalogue.PluginHasImportTemplates("other"));
    EXPECT_FALSE(catalogue.PluginUsesImportUtility("other"));
}

TEST_F(LookupsTest, AnEmptyNameOrNoCatalogueAnswersAsWithoutCatalogue) {
    const config::PluginCatalogue* asked[] = {&catalogue, &empty};
    for (const config::PluginCatalogue* c : asked) {
        EXPECT_TRUE(c->PluginHasImportTemplates(""));
        EXPECT_TRUE(c->PluginHasExportTemplates(""));
        EXPECT_TRUE(c->PluginUsesImportUtility(""));
    }
    // Without a catalogue even a named protocol answers true, while a loaded catalogue answers
    // false for a name it lacks.
    EXPECT_TRUE(empty.PluginHasImportTemplates("modbus"));
    EXPECT_FALSE(empty.IsPluginCatalogueLoaded());
    EXPECT_EQ(empty.FindPluginIndex("modbus"), -1);
    EXPECT_EQ(empty.FindPluginEntry("modbus"), nullptr);
    EXPECT_EQ(empty.GetPluginDllPath("modbus"), "");
    EXPECT_EQ(empty.GetPluginProtocolLock("modbus"), nullptr);
}

TEST_F(LookupsTest, Texts) {
    // The flag chooses between the long text (true) and the short one (false).
    EXPECT_EQ(catalogue.GetPluginProtocolDescription("modbus", true), "protocol text");
    EXPECT_EQ(catalogue.GetPluginProtocolDescription("modbus", false), "short");
    EXPECT_EQ(catalogue.GetPluginDriverDescription("MODBUS"), "driver text");
    EXPECT_EQ(catalogue.GetPluginAgreementText("modbus"), "licence");
    // "0" is the answer for a missing text, both for an unknown protocol and without a catalogue.
    EXPECT_EQ(catalogue.GetPluginProtocolDescription("other", true), "0");
    EXPECT_EQ(empty.GetPluginDriverDescription("modbus"), "0");
    EXPECT_EQ(empty.GetPluginAgreementText("modbus"), "0");
    EXPECT_EQ(catalogue.GetPluginReservedValue("modbus"), 0);
}

TEST_F(LookupsTest, DeviceDescriptionByExactTypeName) {
    qrv_Object* tcp = catalogue.FindPluginDeviceDescription("modbus", "TCP");
    ASSERT_NE(tcp, nullptr);
    // Both devices in the Properties entry stand under the same key "device", so only their "name"
    // value tells TCP from RTU.
    EXPECT_STREQ(qrv_getValueItem(qrv_getObjectItem(tcp, "name")), "TCP");
    EXPECT_NE(catalogue.FindPluginDeviceDescription("modbus", "RTU"), nullptr);
    EXPECT_EQ(catalogue.FindPluginDeviceDescription("modbus", "tcp"), nullptr);
    EXPECT_EQ(catalogue.FindPluginDeviceDescription("other", "TCP"), nullptr);
}

TEST_F(LookupsTest, TheProtocolLockIsOneObjectThatStaysUsable) {
    win::TCriticalSection* lock = catalogue.GetPluginProtocolLock("modbus");
    ASSERT_NE(lock, nullptr);
    lock->Enter();
    // Asking again in other letters, while the lock is held, must give the same object; a second
    // lock for one protocol would exclude nobody.
    EXPECT_EQ(catalogue.GetPluginProtocolLock("MODBUS"), lock);
    lock->Leave();
    EXPECT_EQ(catalogue.GetPluginProtocolLock("other"), nullptr);
}

TEST_F(LookupsTest, DllPathOnlyForCataloguedProtocols) {
    EXPECT_EQ(catalogue.GetPluginDllPath("Modbus"), folder.Inpout() + "qrvplugin-Modbus.spl");
    // A path is given only when the name is found in the catalogue, so a name with path parts
    // gives an empty string.
    EXPECT_EQ(catalogue.GetPluginDllPath("../modbus"), "");
    EXPECT_EQ(catalogue.GetPluginDllPath(""), "");
}

}  // namespace
}  // namespace qrv::drivers::testing
