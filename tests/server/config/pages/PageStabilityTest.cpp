// Stores over an untouched page change nothing, and what a page stores in
// one language the builder reads in another.
#include "PageTestSupport.h"
#include "core/CommNode.h"
#include "runtime/RunTimeModelBuilder.h"
#include "server/runtime/BuilderFixture.h"
#include "support/MoFile.h"

namespace qrv::config::testing {
namespace {

// Builds one JSON property, using the name as description too and 0 as the lower limit. Nothing is
// escaped, so the arguments must hold no quotes or backslashes.
std::string Property(const std::string& name, const std::string& type, const std::string& inival,
                     const std::string& comboval = "", const std::string& maxval = "100") {
    return "\"" + name + "\": {\"type\": \"" + type + "\", \"inival\": \"" + inival +
           "\", \"minval\": \"0\", \"maxval\": \"" + maxval + "\", \"comboval\": \"" + comboval +
           "\", \"description\": \"" + name + "\", \"visible\": \"true\"}";
}

// A set with many property types at once. The item data of Kind is split at commas to match its
// choices, so a gets "int32;float$ReadOnly$#Skip#" and b gets "x". Having a selected limits the
// type to int32 or float and the access to ReadOnly, and hides Skip, so stores also run over a
// hidden property.
std::string PluginSet(const std::string& member) {
    return "PluginProperties={\"" + member + "\": {\"name\": \"" + member +
           "\", \"properties\": {" + Property("_type_", "combo", "int32", "int32,float") + ", " +
           Property("_access_", "combo", "ReadWrite", "ReadWrite,ReadOnly") + ", " +
           Property("Kind", "combodata", "a", "a,b", "int32;float$ReadOnly$#Skip#,x") + ", " +
           Property("Skip", "int32", "1") + ", " + Property("Flag", "bool", "1") + ", " +
           Property("Gain", "double", "0.333333333") + ", " + Property("Name", "string", "x") +
           ", " + Property("Mode", "combo", "m2", "m1,m2") + "}}}";
}

// Parts are separated by {:}; the second is the caption, the third the type and the fourth the
// value. A double with nine significant digits and switches written in Russian would show it if a
// store wrote an untouched value in another form.
const std::vector<std::string> kExtraEntries{"Property{:}0=h{:}Hide{:}PropertyHide{:}Ложь{:}1{:} ",
                                             "Property{:}1=a{:}A{:}String{:}v{:}1{:}2",
                                             "Property{:}2=b{:}B{:}Double{:}1.23456789{:}0{:}9",
                                             "Property{:}3=c{:}C{:}TrueFalse{:}Истина{:} {:} "};

// The lines are taken by value, so the extra ones are added to a copy, which is then moved into
// the list.
TPropertyList WithLines(std::vector<std::string> lines, const std::vector<std::string>& more = {}) {
    lines.insert(lines.end(), more.begin(), more.end());
    return TPropertyList(std::move(lines));
}

class PageStabilityTest : public PageTest {
protected:
    // Turns on the host switches and the edit lock before a page is shown, so that the stores run
    // over the rows that depend on them. The host gets pointers to node and device, so a test can
    // change either list between two pages.
    PageStabilityTest() {
        host.serverLog = true;
        host.iec104 = true;
        host.mqtt = true;
        host.node = &node;
        host.device = &device;
        config.EditLock.CfgPswOn = true;
    }

    // The first store may still bring values into their stored form, so the reference is taken
    // after it. The 1000 stores that follow must leave the lines and their order as they were; a
    // value that lost a little at each rewrite would have drifted by then. The list is a copy, so
    // nothing passes from one page to the next. A message from the grid fails the check too.
    void ExpectStableStores(TPropertyList list, const std::string& what) {
        Show(list);
        Store(list);
        const TPropertyList first = list;
        for (int i = 0; i < 1000; ++i) Store(list);
        EXPECT_EQ(list.Lines(), first.Lines()) << what;
        EXPECT_TRUE(notifier.messages.empty()) << what;
    }

    TPropertyList node{{"Category=Bus", "TypeNode=COM", "GSMModem=true"}};
    TPropertyList device{{"Category=Device", "NameDevice=MODBUS"}};
};

TEST_F(PageStabilityTest, StoresOverAnUntouchedPageChangeNothing) {
    // The leading zeros, the quote entities and the old keys are forms that the first pass may
    // change, but later stores may not.
    ExpectStableStores(WithLines({"Category=Main", "Comment=a &quot;b&quot;", "CreateLogFile=true",
                                  "MaxSizeRecords=300", "FPPrecisionKoefficient=007",
                                  "SystemScanningKwant=30", "RZ1=pw", "RZ9=x"}),
                       "main");
    ExpectStableStores(WithLines({"Category=Group", "Comment=&QUOT;"}), "group");
    // The parity is stored as a Russian word and the comment has bare quotes; both have to settle
    // after one store.
    ExpectStableStores(
        WithLines({"Category=Bus", "TypeNode=COM", "COMPort=3", "COMParitet=Чет", "GSMModem=true",
                   "ModemWaitConnect=5", "ModemBreakTimeOutEnable=true", "ModemBreakTimeOut=9",
                   "TypePlugin=Script", "EnableScript=true", "SourceCodeScript=xyz",
                   "Comment=\"q\""}),
        "serial node");
    ExpectStableStores(
        WithLines({"Category=Bus", "TypeNode=UDP", "IPPort=9", "ConnectOfSlave=true"}),
        "network node");
    ExpectStableStores(
        WithLines({"Category=Device", "SubTypeDevice=Script", "ReadingInterval=2",
                   "TReadingInterval=s", "BReadingInterval=0", "OwnerPhoneEnable=true",
                   "EnableScript=true", "CreateLogFile=3", PluginSet("dev")},
                  kExtraEntries),
        "device");
    // 4294967295 is 2^32 - 1, the largest uint32, and would not fit a signed 32-bit field. This
    // set also has the bare shape, with name and properties at the top level.
    ExpectStableStores(
        WithLines({"Category=SubDevice", "ReadingIntervalTakt=2",
                   "PluginProperties={\"name\": \"s\", \"properties\": {" +
                       Property("Addr", "uint32", "4294967295", "", "4294967295") + "}}"}),
        "subdevice");
    ExpectStableStores(
        WithLines({"Category=Teg", "Type=int32", "Access=ReadWrite", "TegCalculation=true",
                   "KoffA=2.50", "IsBoundMin=true", "IsBoundMax=true", "IsHDA=true",
                   "HDACountRecords=100", "IEC104_Connect=true", "MQTT_Publish=true",
                   "MQTT_Subscribe=true", PluginSet("tag")}),
        "tag");
    // The next tag belongs to a device named script, set through the list the host points to, and
    // carries a write script of its own.
    device.SetValue("NameDevice", "script");
    ExpectStableStores(WithLines({"Category=Teg", "Type=bool", "Access=WriteOnly",
                                  "EnableProgramBeforeTagWrite=true", "SourceCodeWrite=abc"}),
                       "script device tag");
    // The device page is repeated with a parent node of the PROGRAM kind, again with the plugin
    // set and the extra entries together.
    node.SetValue("TypeNode", "PROGRAM");
    ExpectStableStores(WithLines({"Category=Device", "SubTypeDevice=PROTO", "ReadingInterval=1",
                                  "BReadingInterval=1", PluginSet("dev")},
                                 kExtraEntries),
                       "device of a program node");
}

// Gives the pages the builder's own text catalogue, so that both translate from the same loaded
// file. It keeps a reference, so the catalogue must outlive it.
class CatalogueTranslator : public TextTranslator {
public:
    explicit CatalogueTranslator(const TTextCatalogue& texts) : texts_(texts) {}
    std::string TranslateText(std::string_view literal) const override {
        return texts_.TranslateTextUtf8(literal);
    }

private:
    const TTextCatalogue& texts_;
};

// Puts the pages and the run-time builder over one catalogue. C++ constructs members in the order
// of their declaration, and each one here is passed to a later one: translator and window to
// config, config and host to context, globals and translator to grid. Keep that order when adding
// members.
class StoredLanguageTest : public qrv::testing::BuilderTest {
protected:
    // The parity names and the time units are translated as whole comma lists. The English lists
    // keep the order of the Russian ones, so a position means the same in both: Нечет and Odd are
    // both at 1, counted from 0. A failed assertion ends only this function, not the test that
    // called it.
    void LoadEnglish() {
        const std::string mo = Data.Path() + "/default.mo";
        WriteWholeFile(mo, qrv::testing::MakeMo({{"Не используется,Нечет,Чет,Марк,Пробел",
                                                  "Not used,Odd,Even,Mark,Space"},
                                                 {"Нечет", "Odd"},
                                                 {"мс,с,мин,час", "ms,s,min,h"}}));
        ASSERT_TRUE(Core.Texts.LoadMoFile(mo));
    }

    CatalogueTranslator translator{Core.Texts};
    RecordingWindow window;
    ConfigContext config{translator, window};
    FakePageHost host;
    TPageContext context{config, host};
    TPropertyGridGlobals globals{6, 0};
    FieldSet grid{globals, translator};
};

TEST_F(StoredLanguageTest, ParityStoredInRussianStillOddAfterAnEnglishStore) {
    LoadEnglish();
    // The word is stored in Russian while the English catalogue is loaded, as after a change of
    // language.
    TreeNode* node = Add(
        Main(), {"Category=Bus", "NameInTree=N", "TypeNode=COM", "COMPort=1", "COMParitet=Нечет"});
    ShowObjectProperties(context, node->Properties(), grid);
    StoreObjectProperties(context, node->Properties(), grid);
    // Show and Store have turned the stored Нечет into its counterpart in the loaded language.
    EXPECT_EQ(node->Properties().Value("COMParitet"), "Odd");
    ASSERT_EQ(Build(), "");
    // Odd is the second of the translated names, so the builder must arrive at 1, the number that
    // Нечет has in the Russian list.
    EXPECT_EQ(Runtime.Model->Nodes[0]->COMParitet, 1);
}

TEST_F(StoredLanguageTest, UnitsKeepTheirPositionInAnyLanguage) {
    LoadEnglish();
    TPropertyList nodeList({"Category=Bus", "TypeNode=PROGRAM"});
    host.node = &nodeList;
    // Each pair is the stored unit and the one expected after a store. The Cyrillic с is at
    // position 1 of the Russian list and becomes s, час at position 3 becomes h, and s is already
    // English. The unknown x falls back to position 0, ms.
    for (const auto& [stored, shown] :
         {std::pair{"с", "s"}, {"s", "s"}, {"час", "h"}, {"x", "ms"}}) {
        TPropertyList device({"Category=Device", "SubTypeDevice=P", "ReadingInterval=1",
                              "BReadingInterval=0", std::string("TReadingInterval=") + stored});
        ShowObjectProperties(context, device, grid);
        StoreObjectProperties(context, device, grid);
        EXPECT_EQ(device.Value("TReadingInterval"), shown) << stored;
    }
}

}  // namespace
}  // namespace qrv::config::testing
