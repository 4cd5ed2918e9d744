// The folder scan and the catalogue build: which packages are accepted,
// under which names, and what a broken package shows.
#include <gtest/gtest.h>

#include "DriversTestSupport.h"
#include "drivers/PluginCatalogue.h"

namespace qrv::drivers::testing {
namespace {

class CatalogueTest : public ::testing::Test {
protected:
    // Scans the folder as it is now, so a test puts its packages there first; calling it again
    // scans anew.
    TPluginCatalogue& Load() {
        catalogue.LoadPluginCatalogue(folder.Data());
        return catalogue;
    }
    std::vector<std::string> LineTexts() const {
        std::vector<std::string> texts;
        for (const TPluginCatalogueLine& line : catalogue.Lines()) texts.push_back(line.Text);
        return texts;
    }

    TPackageFolder folder;
    // The window and the translator are declared before the catalogue because it is given their
    // addresses and must be destroyed first.
    RecordingWindow window;
    MarkingTranslator translator;
    TPluginCatalogue catalogue{TPluginHostServices{&window, &translator}};
};

TEST_F(CatalogueTest, PackageSpelledInMixedCaseIsCataloguedInLowerCase) {
    folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus");
    Load();
    ASSERT_TRUE(catalogue.IsPluginCatalogueLoaded());
    // The listed text is in lower case, while the library path further down keeps the spelling on
    // disk, which matters where file names are case-sensitive.
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"qrvplugin-modbus.spl"});
    const _PluginProperties& entry = *catalogue.Lines()[0].Entry;
    EXPECT_EQ(entry.Name, "MODBUS");
    EXPECT_STREQ(qrv_getProtocolName(entry.ProtocolInfo), "MODBUS");
    EXPECT_EQ(entry.NodeKinds, NodeKind::Com | NodeKind::TcpIp);
    EXPECT_EQ(catalogue.GetPluginProtocolName(0), "MODBUS");
    // The lookup ignores case: the entry is named "MODBUS" and is found by "modbus".
    EXPECT_EQ(catalogue.GetPluginDllPath("modbus"), folder.Inpout() + "qrvplugin-Modbus.spl");
    EXPECT_TRUE(window.serverMessages.empty());
}

TEST_F(CatalogueTest, PackageFilesAreFoundWithoutRegardToLetterCase) {
    // The two files differ from each other in the case of both name and extension, and still have
    // to be joined into one package.
    folder.CopyPlugin(QRV_PLUGIN_FULL, "QRVPLUGIN-Modbus.SPL");
    folder.Zip("qrvplugin-MODBUS.Pcf", TPackageFolder::DefaultPcf());
    Load();
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"qrvplugin-modbus.spl"});
    EXPECT_EQ(catalogue.GetPluginDllPath("MODBUS"), folder.Inpout() + "QRVPLUGIN-Modbus.SPL");
}

TEST_F(CatalogueTest, MissingOrEmptyFolderLeavesNoCatalogue) {
    Load();
    // No package at all means not loaded, unlike a folder whose packages were all refused, which
    // counts as loaded with no lines.
    EXPECT_FALSE(catalogue.IsPluginCatalogueLoaded());
    TPluginCatalogue elsewhere{TPluginHostServices{&window, &translator}};
    elsewhere.LoadPluginCatalogue(folder.Data() + "/missing");
    EXPECT_FALSE(elsewhere.IsPluginCatalogueLoaded());
}

TEST_F(CatalogueTest, LibraryWithoutPcfIsNotListedAndPcfAloneIsNotLookedAt) {
    folder.CopyPlugin(QRV_PLUGIN_FULL, "qrvplugin-modbus.spl");
    folder.Zip("qrvplugin-other.pcf", TPackageFolder::DefaultPcf());
    Load();
    EXPECT_FALSE(catalogue.IsPluginCatalogueLoaded());
    // The library is not even opened, since a package without its .pcf file is passed over before
    // that.
    EXPECT_FALSE(IsLoaded(folder.Inpout() + "qrvplugin-modbus.spl"));
    EXPECT_TRUE(window.serverMessages.empty());
}

TEST_F(CatalogueTest, DiscardedLibrariesLeaveAnEmptyCatalogueWithoutMessages) {
    folder.AddPackage(QRV_PLUGIN_NO_CREATE, "qrvplugin-nocreate");
    folder.AddPackage(QRV_PLUGIN_CREATE_NULL, "qrvplugin-nullinfo");
    // A .pcf file under a library's name: the pair is complete, but the loader cannot open it as a
    // library.
    folder.CopyPlugin(QRV_SCRIPT_PACKAGE_DIR "/qrvplugin-script.pcf", "qrvplugin-notelf.spl");
    folder.Zip("qrvplugin-notelf.pcf", TPackageFolder::DefaultPcf());
    Load();
    // Complete pairs were found, so the catalogue counts as loaded although none of them made it
    // into a line.
    EXPECT_TRUE(catalogue.IsPluginCatalogueLoaded());
    EXPECT_TRUE(catalogue.Lines().empty());
    EXPECT_TRUE(window.serverMessages.empty());
    EXPECT_TRUE(window.messageBoxes.empty());
    // A library that was opened and then refused must not stay in the process.
    EXPECT_FALSE(IsLoaded(folder.Inpout() + "qrvplugin-nocreate.spl"));
}

TEST_F(CatalogueTest, FirstPackageOfAProtocolNameInListingOrderWins) {
    // Added first but listed second, so the order of adding cannot be what decides. Both names
    // come down to the protocol MODBUS, of which one line is kept.
    folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-modbus");
    folder.AddPackage(QRV_PLUGIN_MINIMAL, "qrvplugin-MODBUS");
    Load();
    ASSERT_EQ(catalogue.Lines().size(), 1u);
    // "M" sorts before "m".
    EXPECT_EQ(catalogue.Lines()[0].LibraryPath, folder.Inpout() + "qrvplugin-MODBUS.spl");
}

TEST_F(CatalogueTest, FaultInCreationShowsTheDriverMessageAndOthersStillLoad) {
    // Its name comes before "qrvplugin-modbus" in the alphabet, so in a sorted listing the working
    // package follows the failing one and shows that the scan goes on.
    folder.AddPackage(QRV_PLUGIN_CREATE_THROWS, "qrvplugin-broken");
    folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-modbus");
    Load();
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"qrvplugin-modbus.spl"});
    EXPECT_EQ(window.serverMessages,
              std::vector<std::string>{"[Ошибка загрузки драйвера ]qrvplugin-broken.spl. "
                                       "[Удалите драйвер из каталога SERVERPLUGINS\\INPOUT]"});
}

TEST_F(CatalogueTest, FreeingDropsEverythingAndReleasesTheLibraries) {
    folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-modbus");
    Load();
    // Checked before the release as well, since the check after it would prove nothing about a
    // library that had never been loaded.
    ASSERT_TRUE(IsLoaded(folder.Inpout() + "qrvplugin-modbus.spl"));
    catalogue.FreePluginCatalogue();
    EXPECT_FALSE(catalogue.IsPluginCatalogueLoaded());
    EXPECT_TRUE(catalogue.Lines().empty());
    EXPECT_FALSE(IsLoaded(folder.Inpout() + "qrvplugin-modbus.spl"));
}

// Both packages are complete and would be listed without a trust list, so whatever is missing in
// these tests was left out by the list.
class TrustListTest : public CatalogueTest {
protected:
    void SetUp() override {
        folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-modbus");
        folder.AddPackage(QRV_PLUGIN_MINIMAL, "qrvplugin-other");
    }
};

TEST_F(TrustListTest, OnlyPackagesNamedInTheListAreReadOrLoaded) {
    // Entries are names without an extension. Case, surrounding blanks, tabs and the carriage
    // return do not count, and a name with no package, like the second one here, adds nothing.
    folder.Write("qrvplugin-trustlist.trl", "  QRVPLUGIN-Modbus \t\r\nqrvplugin-third\r\n");
    Load();
    EXPECT_EQ(LineTexts(), std::vector<std::string>{"qrvplugin-modbus.spl"});
    EXPECT_FALSE(IsLoaded(folder.Inpout() + "qrvplugin-other.spl"));
}

TEST_F(TrustListTest, AnEmptyListTrustsNothingAndNoListTrustsAll) {
    // An existing but empty list is not the same as no list: it lets no package through. Its own
    // file name is found in capitals too.
    folder.Write("QRVPLUGIN-TRUSTLIST.TRL", "");
    Load();
    EXPECT_TRUE(LineTexts().empty());
    EXPECT_FALSE(IsLoaded(folder.Inpout() + "qrvplugin-modbus.spl"));

    // With the file gone, a second scan by the same catalogue takes both packages, so nothing of
    // the earlier list is remembered.
    std::filesystem::remove(folder.Inpout() + "QRVPLUGIN-TRUSTLIST.TRL");
    Load();
    EXPECT_EQ(LineTexts(),
              (std::vector<std::string>{"qrvplugin-modbus.spl", "qrvplugin-other.spl"}));
}

}  // namespace
}  // namespace qrv::drivers::testing
