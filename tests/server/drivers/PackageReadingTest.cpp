// What the catalogue takes from a package's .tim, .tex and .pcf files, and
// what a broken one shows.
#include <gtest/gtest.h>

#include "DriversTestSupport.h"
#include "drivers/PluginCatalogue.h"

namespace qrv::drivers::testing {
namespace {

// Every test starts with a folder holding one complete package. It then adds or replaces archives
// beside the plug-in and calls Load to see what the catalogue makes of them.
class PackageReadingTest : public ::testing::Test {
protected:
    void SetUp() override { folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus"); }
    // The entry of the package, null when it was discarded.
    const _PluginProperties* Load() {
        // Each call reads the folder again, so a test can swap an archive in a loop. The entry is
        // looked up anew after every load rather than kept from the one before.
        catalogue.LoadPluginCatalogue(folder.Data());
        return catalogue.FindPluginEntry("modbus");
    }

    TPackageFolder folder;
    RecordingWindow window;
    MarkingTranslator translator;
    // Holds pointers to the window and the translator, so both are declared before it. 1024 is the
    // size cap in bytes that the tests of large entries count from.
    TPluginHostServices services{&window, &translator, 1024};
    TPluginCatalogue catalogue{services};
};

TEST_F(PackageReadingTest, ImportTemplatesAreNameEqualsTextLinesAndTheFirstMaySetUseUtil) {
    // Each archive entry becomes one line, its name and text joined by "=". The bytes C0 C1 C2 are
    // Windows-1251 and come out as "АБВ" in UTF-8.
    folder.Zip("qrvplugin-Modbus.tim", {{"Main", R"({"Template":{"UseUtil":"true"}})"},
                                        {"Modbus-RTU", "ABC"},
                                        {"Cyrillic", "\xC0\xC1\xC2"}});
    const _PluginProperties* entry = Load();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->UseUtil);
    ASSERT_TRUE(entry->ImportTemplates);
    EXPECT_EQ(*entry->ImportTemplates,
              (TTemplateList{R"(Main={"Template":{"UseUtil":"true"}})", "Modbus-RTU=ABC",
                             "Cyrillic=АБВ"}));
    // The protocol name is matched in any case: "MODBUS", "Modbus" and "modbus" find the same
    // entry.
    EXPECT_TRUE(catalogue.PluginUsesImportUtility("MODBUS"));
    EXPECT_TRUE(catalogue.PluginHasImportTemplates("Modbus"));
    EXPECT_FALSE(catalogue.PluginHasExportTemplates("Modbus"));
}

TEST_F(PackageReadingTest, UseUtilNeedsTheStringTrueInTheFirstEntry) {
    struct Case {
        std::string first, second;
        bool useUtil;
    };
    // Keys match in any case, but the value must be the string "true" exactly: the boolean true
    // and "True" do not count. Text that is not JSON leaves the flag off without discarding the
    // package, and a valid flag in the second entry is ignored.
    const Case cases[] = {
        {R"({"template":{"useutil":"true"}})", "", true},
        {R"({"Template":{"UseUtil":true}})", "", false},
        {R"({"Template":{"UseUtil":"True"}})", "", false},
        {"not json", "", false},
        {R"({"Template":{}})", R"({"Template":{"UseUtil":"true"}})", false},
    };
    for (const Case& c : cases) {
        TEntries entries{{"T1", c.first}};
        if (!c.second.empty()) entries.push_back({"T2", c.second});
        folder.Zip("qrvplugin-Modbus.tim", entries);
        const _PluginProperties* entry = Load();
        ASSERT_NE(entry, nullptr) << c.first;
        EXPECT_EQ(entry->UseUtil, c.useUtil) << c.first;
    }
}

TEST_F(PackageReadingTest, WithoutTemplatePackagesThereAreNoLists) {
    const _PluginProperties* entry = Load();
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->ImportTemplates);
    EXPECT_FALSE(entry->ExportTemplates);
    EXPECT_FALSE(entry->UseUtil);
    EXPECT_FALSE(catalogue.PluginHasImportTemplates("modbus"));
    // Without a list the getter gives null, so a caller has to test the result before using it.
    EXPECT_EQ(catalogue.GetPluginImportTemplates("modbus"), nullptr);
}

TEST_F(PackageReadingTest, ExportTemplatesAreReadLikeImportTemplates) {
    // The archive is found although its base name is in lower case and its extension in upper
    // case, unlike the package's own spelling.
    folder.Zip("qrvplugin-modbus.TEX", {{"Modbus-RTU", "\xC0\xC1\xC2"}});
    const _PluginProperties* entry = Load();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->ExportTemplates);
    EXPECT_EQ(*entry->ExportTemplates, TTemplateList{"Modbus-RTU=АБВ"});
    EXPECT_TRUE(catalogue.PluginHasExportTemplates("modbus"));
}

// Later tests rely on these positions when they replace one entry: index 1 holds the description,
// 2 the licence and 5 the node kinds.
TEST_F(PackageReadingTest, ProtocolPackageEntriesAreTakenByIndex) {
    const _PluginProperties* entry = Load();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->LicenceText, "licence");
    EXPECT_EQ(entry->ProtocolDescription, "protocol text");
    EXPECT_EQ(entry->DriverDescription, "driver text");
    EXPECT_EQ(entry->ShortProtocolDescription, "short");
    EXPECT_EQ(entry->ComDefault, "2;5;3;1;0;50;1");
    EXPECT_EQ(entry->TcpIpDefault, "10.0.0.5;503;10;100");
    EXPECT_NE(entry->Description, nullptr);
}

TEST_F(PackageReadingTest, ZeroEndedTextsEndAtTheirFirstZeroByte) {
    TEntries pcf = TPackageFolder::DefaultPcf();
    // The length 5 is given because a plain literal would end at its leading zero byte and add
    // nothing. The first two entries stay as they are. The node kinds become "6", a zero byte and
    // "rest", which still reads as 6, whereas "6x" discards the package.
    for (size_t i = 2; i < pcf.size(); ++i) pcf[i].second += std::string("\0rest", 5);
    folder.Zip("qrvplugin-Modbus.pcf", pcf);
    const _PluginProperties* entry = Load();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->LicenceText, "licence");
    EXPECT_EQ(entry->ProtocolDescription, "protocol text");
    EXPECT_EQ(entry->DriverDescription, "driver text");
    EXPECT_EQ(entry->NodeKinds, 6u);
    EXPECT_EQ(entry->ShortProtocolDescription, "short");
    EXPECT_EQ(entry->ComDefault, "2;5;3;1;0;50;1");
    EXPECT_EQ(entry->TcpIpDefault, "10.0.0.5;503;10;100");
}

TEST_F(PackageReadingTest, ShortProtocolPackageKeepsTheDefaults) {
    // The archive stops after three entries, so the later fields keep their defaults. Missing node
    // kinds give 0, while an entry that is present but empty discards the package. The broken JSON
    // costs only the description, and the bytes CB E8 F6 are "Лиц" in Windows-1251.
    folder.Zip("qrvplugin-Modbus.pcf",
               {{"Protocol", "x"}, {"Properties", "{not json"}, {"Licenze", "\xCB\xE8\xF6"}});
    const _PluginProperties* entry = Load();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Description, nullptr);
    EXPECT_EQ(entry->LicenceText, "Лиц");
    EXPECT_EQ(entry->NodeKinds, 0u);
    EXPECT_EQ(entry->ComDefault, "1;4;3;0;0;100;0");
    EXPECT_EQ(entry->TcpIpDefault, "127.0.0.1;502;10;100");
}

TEST_F(PackageReadingTest, NodeKindsThatAreNoIntegerDiscardThePackageWithTheDriverMessage) {
    // The whole entry has to be a number: nothing at all, letters, a letter behind the digit and a
    // line break before it are each refused.
    for (const char* kinds : {"", "abc", "6x", "\r\n6"}) {
        TEntries pcf = TPackageFolder::DefaultPcf();
        pcf[5].second = kinds;
        folder.Zip("qrvplugin-Modbus.pcf", pcf);
        window.serverMessages.clear();
        EXPECT_EQ(Load(), nullptr) << kinds;
        EXPECT_EQ(window.serverMessages,
                  std::vector<std::string>{"[Ошибка загрузки драйвера ]qrvplugin-modbus.spl. "
                                           "[Удалите драйвер из каталога SERVERPLUGINS\\INPOUT]"})
            << kinds;
    }
}

TEST_F(PackageReadingTest, BrokenArchivesShowTheirMessageAndDiscardThePackage) {
    struct Case {
        std::string file;
        std::vector<std::string> serverMessages, messageBoxes;
    };
    // A broken export archive is reported in a message box, the other two as server messages. Both
    // lists are compared, so a message sent the wrong way fails the test.
    const Case cases[] = {
        {"qrvplugin-Modbus.tim", {"[Ошибка загрузки шаблона импорта]"}, {}},
        {"qrvplugin-Modbus.tex", {}, {"[Ошибка загрузки шаблона экспорта]"}},
        {"qrvplugin-Modbus.pcf", {"[Ошибка загрузки описания протокола]"}, {}},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the broken archive of the previous one from causing
        // the message.
        TPackageFolder broken;
        broken.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus");
        // Starts with the signature of a zip entry, but no archive structure follows.
        broken.Write(c.file, "PK\x03\x04 this is no archive");
        window.serverMessages.clear();
        window.messageBoxes.clear();
        catalogue.LoadPluginCatalogue(broken.Data());
        // The load as a whole counts as done even though its only package was discarded and no
        // line is left.
        EXPECT_TRUE(catalogue.IsPluginCatalogueLoaded()) << c.file;
        EXPECT_TRUE(catalogue.Lines().empty()) << c.file;
        EXPECT_EQ(window.serverMessages, c.serverMessages) << c.file;
        EXPECT_EQ(window.messageBoxes, c.messageBoxes) << c.file;
    }
}

// An entry over the cap is never unpacked, and its package and entry are
// named: a template package stops the reading; a protocol package keeps
// the protocol without the entry, and a description so lost is said again
// by the catalogue to whoever adds a device of it.
TEST_F(PackageReadingTest, EntriesOverTheSizeCapAreNamedWithTheirPackage) {
    const std::string big(1025, 'x');
    // The message gives the size, the cap and the excess: 1025 - 1024 = 1.
    const std::string over = ": 1025 [байт при допустимых] 1024 ([больше на] 1)";
    folder.Zip("qrvplugin-Modbus.tim", {{"Big", big}});
    EXPECT_EQ(Load(), nullptr);
    // An oversized template entry goes to a message box, while an unreadable .tim archive is
    // reported as a server message.
    EXPECT_EQ(window.messageBoxes,
              std::vector<std::string>{"[Ошибка загрузки шаблона импорта]: qrvplugin-Modbus.tim, [раздел] \"Big\"" +
                                       over});

    // Left in place, the oversized template would go on discarding the package, and the protocol
    // archives below could not be checked.
    std::filesystem::remove(folder.Inpout() + "qrvplugin-Modbus.tim");
    struct Case {
        size_t index;
        std::string entry;
    };
    for (const Case& c : {Case{2, "Licenze"}, Case{1, "Properties"}}) {
        TEntries pcf = TPackageFolder::DefaultPcf();
        pcf[c.index].second = big;
        folder.Zip("qrvplugin-Modbus.pcf", pcf);
        // The window collects messages across loads, so it is emptied before each one to compare
        // just the new message.
        window.serverMessages.clear();
        const _PluginProperties* entry = Load();
        ASSERT_NE(entry, nullptr) << c.entry;
        const std::string message =
            "[Ошибка загрузки описания протокола]: qrvplugin-Modbus.pcf, [раздел] \"" + c.entry + "\"" + over;
        EXPECT_EQ(window.serverMessages, std::vector<std::string>{message});
        EXPECT_EQ(entry->DriverDescription, "driver text");
        EXPECT_EQ(entry->LicenceText, c.index == 2 ? "" : "licence");
        EXPECT_EQ(entry->Description == nullptr, c.index == 1) << c.entry;
        // The fault is kept for the lost description only; a lost licence is reported once at load
        // and leaves it empty. Index 0 is the folder's single package.
        EXPECT_EQ(catalogue.GetPluginDescriptionFault(0), c.index == 1 ? message : "") << c.entry;
    }
    // One byte fewer is read.
    TEntries pcf = TPackageFolder::DefaultPcf();
    pcf[2].second = std::string(1024, 'x');
    folder.Zip("qrvplugin-Modbus.pcf", pcf);
    window.serverMessages.clear();
    const _PluginProperties* read = Load();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->LicenceText.size(), 1024u);
    EXPECT_TRUE(window.serverMessages.empty());
}

// A description is taken only when every device, subdevice, group and tag
// in it keeps the server's name rule; one that does not is refused whole,
// naming the element and the names above it.
TEST_F(PackageReadingTest, ADescriptionWhoseNamesBreakTheServersRuleIsRefused) {
    // The second argument is pasted behind the name, so it has to start with a comma or be empty.
    // With "RTU" and "" the device is {"name":"RTU"}.
    const auto description = [](const std::string& device, const std::string& inside) {
        return R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":")" + device + R"(")" + inside + "}}}";
    };
    // The bad name sits in the second of two members both called "tag", so the check must go past
    // the first one and cope with repeated keys.
    const std::string group = R"(,"groups":{"group":{"name":"G","tags":{"tag":{"name":"T"},"tag":{"name":"a.b"}}}})";
    struct Case {
        std::string properties;
        std::string refusal;  // empty: taken
    };
    // The brackets at the end of a refusal list the names above the element, outermost first, such
    // as RTU/G for a tag in a group. A device has nothing above it, so its message ends at the
    // name.
    const Case cases[] = {
        {description("RTU", group), "[В имени тега не должно быть точки]: \"a.b\" (RTU/G)"},
        {description("R.TU", ""), "[В имени устройства не должно быть точки]: \"R.TU\""},
        {description("RTU", R"(,"subdevices":{"subdevice":{"name":"S\"1"}})"),
         "[В имени подустройства не должно быть кавычек]: \"S\"1\" (RTU)"},
        {description("RTU", R"(,"groups":{"group":{"name":"G.1"}})"),
         "[В имени группы не должно быть точки]: \"G.1\" (RTU)"},
        {description("RTU", R"(,"singletags":{"tag":{"name":"x.y"}})"),
         "[В имени тега не должно быть точки]: \"x.y\" (RTU)"},
        // As the main window reads them: keys in any case, any member of a list.
        {description("RTU", R"(,"Tags":{"other":{"Name":"p.q"}})"),
         "[В имени тега не должно быть точки]: \"p.q\" (RTU)"},
        {"{not json", "[не является JSON]"},
        {description("RTU", R"(,"groups":{"group":{"name":"G","description":"a.b \" c"}})"), ""},
    };
    // The last case is taken although its group's description text holds a dot and a quote: the
    // rule applies to names alone.
    for (const Case& c : cases) {
        TEntries pcf = TPackageFolder::DefaultPcf();
        pcf[1].second = c.properties;
        folder.Zip("qrvplugin-Modbus.pcf", pcf);
        window.serverMessages.clear();
        const _PluginProperties* entry = Load();
        // A refused description does not discard the package: the entry stays, with a null
        // description and the reason in its fault text, the same text the window gets.
        ASSERT_NE(entry, nullptr) << c.properties;
        const std::string fault =
            c.refusal.empty() ? ""
                              : "[Ошибка загрузки описания протокола]: qrvplugin-Modbus.pcf, [раздел] \"Properties\": " +
                                    c.refusal;
        EXPECT_EQ(entry->Description == nullptr, !c.refusal.empty()) << c.properties;
        EXPECT_EQ(entry->DescriptionFault, fault) << c.properties;
        EXPECT_EQ(window.serverMessages, c.refusal.empty() ? std::vector<std::string>{} : std::vector{fault})
            << c.properties;
    }
}

}  // namespace
}  // namespace qrv::drivers::testing
