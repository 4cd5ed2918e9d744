// End to end: a protocol "GEN" made in the tool's model, its package saved
// by the tool, the C source the tool generates for its device and tag
// properties compiled as the package's plug-in around a small source that
// plays the author's part, the package taken by the server's catalogue, and
// a project with a GEN device on a TCPIP node run in run mode against a
// libmodbus server: the registers arrive in the tags with quality 192 and
// the stop closes the plug-in.
#include <gtest/gtest.h>

#include <filesystem>

#include "BuilderFixture.h"
#include "DrivercraftTestSupport.h"
#include "GeneratedSources.h"
#include "ModbusTcpServer.h"
#include "WaitFor.h"
#include "config/TreeAccess.h"
#include "core/ComPortTable.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "drivers/PluginCatalogue.h"
#include "drivers/PluginHost.h"
#include "model/NewProtocolTree.h"
#include "package/ProtocolPackage.h"
#include "properties/PluginCodeGenerator.h"
#include "properties/PropertyColumns.h"
#include "properties/PropertyJson.h"
#include "runtime/NodeDrivers.h"
#include "runtime/RunMode.h"
#include "tree/ProtocolNodeFactories.h"
#include "win/Files.h"

namespace qrv::drivercraft::testing {
namespace {

using drivers::testing::WaitFor;

// The author's part: entry points around the generated functions and
// loops, and a read of the device's holding registers by each tag's Offset.
constexpr const char* kAuthorSource = R"(#include <stdio.h>
#include "plugin-common.h"

OpcQX_status_t PLUGIN_INIT(OpcQX_plugin_t *plugin);
OpcQX_status_t PLUGIN_CLOSE(OpcQX_plugin_t *plugin);
void InitTags(OpcQX_plugin_t *plugin);
void CloseTags(OpcQX_plugin_t *plugin);

extern "C" {

OPCQX_PLUGIN_API PluginInfo *OPCQX_PLUGIN_CREATE(OpcQX_Int32) {
    PluginInfo *info = qrv_plugin_info_create();
    qrv_setProtocolName(info, "GEN");
    return info;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t *plugin) {
    InitTags(plugin);
    return PLUGIN_INIT(plugin);
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t *plugin) {
    device_D1_data *device = (device_D1_data *)qrv_getPluginData(plugin);
    OpcQX_SendAndReceiveMethod exchange = qrv_getSendAndReceive(plugin);
    if (!device || !exchange || device->Count < 1 || device->Count > 125) return 1;
    static unsigned transaction = 0;
    transaction = (transaction + 1) & 0xFFFF;
    const unsigned char request[12] = {
        (unsigned char)(transaction >> 8), (unsigned char)transaction, 0, 0, 0, 6,
        (unsigned char)device->Unit, 3, (unsigned char)(device->Start >> 8),
        (unsigned char)device->Start, 0, (unsigned char)device->Count};
    unsigned char answer[260];
    const int expected = 9 + 2 * device->Count;
    if (exchange(plugin, request, 12, answer, expected) != expected || answer[7] != 3) return 1;
    for (int i = 0, n = qrv_getPluginNumberTags(plugin); i < n; ++i) {
        OpcQX_tag_t *tag = qrv_getPluginTag(plugin, i);
        my_tagdata *data = (my_tagdata *)qrv_getTagData(tag);
        if (!data || data->Offset < 0 || data->Offset >= device->Count) continue;
        const int at = 9 + 2 * data->Offset;
        qrv_setTagAsInt(tag, answer[at] * 256 + answer[at + 1], 192, NULL);
    }
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_CLOSE(OpcQX_plugin_t *plugin) {
    device_D1_data *device = (device_D1_data *)qrv_getPluginData(plugin);
    OpcQX_plugin_t *sub = qrv_getPluginSubDeviceByNumber(plugin, 0);
    FILE *mark = fopen(GEN_CLOSE_MARK, "a");
    if (mark) {
        fprintf(mark, "close %s %s\n", device && device->Label ? device->Label : "-",
                sub && qrv_getPluginData(sub) ? "S1" : "-");
        fclose(mark);
    }
    CloseTags(plugin);
    return PLUGIN_CLOSE(plugin);
}

}
)";

// A file that is missing or cannot be read gives empty text, so a plug-in that never wrote its
// close mark fails the comparison in the test.
std::string TextFile(const std::string& path) { return win::ReadFile(path).value_or(std::string()); }

// Holds both halves of the story. The tool's half is the document with its device and tag nodes,
// the folder of sources and the compiler call; the server's half is the catalogue, the plug-in
// host and the run mode. They meet in the inpout folder, where the package and the compiled
// library lie side by side under one base name. The order is fixed: protocol, package, sources,
// library, catalogue, project, run.
class GeneratedPluginRunTest : public qrv::testing::BuilderTest {
protected:
    GeneratedPluginRunTest() : document(ProgramServices{nullptr, &messages}) {
        Runtime.Serving = nullptr;
        Core.Settings.SystemScanningKwant = 10;
        // The host is built over the catalogue member, so it resolves GEN after the test has
        // loaded that catalogue, not at this point.
        Core.PluginHost = &host;
        // The catalogue is later given just the data folder, so the package and the library have
        // to lie in this subfolder of it. The folder is made here, before anything is saved there.
        inpout = Data.Path() + "/SERVERPLUGINS/INPOUT/";
        std::filesystem::create_directories(inpout);
    }

    // The columns are filled by position: the type comes first and the default value fifth. Moving
    // one would silently give the generator another column's text.
    PropertyRow Row(const std::string& name, const std::string& type, const std::string& value) {
        return {name, {type, "NO", EditColumnText(services, true), ViewColumnText(services, 0), value, "", ""}};
    }
    void Give(TreeNode* node, std::vector<PropertyRow> list) {
        PropertyRowList rows;
        rows.Rows = std::move(list);
        StorePropertyList(rows, node->Properties(), services);
    }
    // Reads the rows back from the node's stored text, so the generator works on what storing and
    // parsing leave, not on the list handed to Give.
    PropertyRowList RowsOf(const TreeNode* node) {
        PropertyRowList rows;
        FillPropertyList(rows, services, node->Properties().Value("Properties"));
        return rows;
    }

    // The protocol as an author makes it in the tool.
    void MakeProtocol() {
        BuildNewProtocolTree(document.Tree, services);
        TreeNode* protocol = document.Tree.Tree.GetFirst()->FirstChild();
        // The same name is set by the author's source with qrv_setProtocolName and is used for the
        // catalogue lookup and as SubTypeDevice in the project; they have to change together.
        protocol->Properties().SetValue("Name", "GEN");
        device = protocol->FirstChild();
        // The id becomes part of the structure's name. The author's source uses device_D1_data, so
        // another id would no longer compile with it.
        device->Properties().SetValue("DeviceID", "D1");
        // The author's read function uses Unit, Start and Count as members of the generated
        // structure, and refuses a Count outside 1 to 125. Label returns in the close mark, which
        // shows that a string property reached the plug-in.
        Give(device, {Row("Unit", "int32", "1"), Row("Start", "int32", "0"), Row("Count", "int32", "3"),
                      Row("Label", "string", "plc")});
        TreeNode* statics = device->LastChild();
        // The subdevice has no properties of its own, yet its data must still be allocated: the
        // close mark names S1 only if the data is there.
        AddProtocolSubDeviceNode(document.Tree, statics)->Properties().SetValue("SubDeviceID", "S1");
        tag = AddProtocolTagNode(document.Tree, statics);
        // Offset picks the register a tag shows. Note is never read by the author's source, but as
        // a string it gives the generated close loop something to free besides the structure.
        Give(tag, {Row("Offset", "int32", "0"), Row("Note", "string", "n")});
        document.Pages[NodeSetText] = {"4"};
    }

    // The texts in the three files and the author's source beside them.
    void WriteSources(const GeneratedCode& deviceCode, const GeneratedCode& tagCode) {
        // A failed assertion leaves just this helper and the test goes on, so a failed write shows
        // up again as a failed compile.
        ASSERT_TRUE(WriteGeneratedSources(sources.Path(), TextsOf(deviceCode), TextsOf(tagCode)));
        // The author's source includes plugin-common.h, which the compiler finds because this
        // folder is on its include path.
        ASSERT_TRUE(win::WriteFileAtomic(Source("author.cpp"), kAuthorSource));
    }
    std::string Source(const std::string& name) const { return sources.Path() + "/" + name; }

    int Compile(const std::string& output) {
        // The library's folder is used twice below: to link, and as run path, so that the finished
        // plug-in finds the library when the server loads it, with no environment set.
        const std::string library = std::filesystem::path(QRV_PLUGIN_LIBRARY).parent_path().string();
        // The quotes are part of the macro's value, so that fopen in the author's source receives
        // a string literal. The library is named after the sources, because a linker working from
        // left to right needs the open symbols first.
        return RunCompiler(sources.Path(), {"-shared", "-DGEN_CLOSE_MARK=\"" + Source("closed") + "\"",
                                            Source("author.cpp"), Source("plugin-init.cpp"),
                                            Source("plugin-close.cpp"), "-o", output, "-L" + library,
                                            "-lqrvPlugin", "-Wl,-rpath," + library});
    }

    // A project: a TCPIP node on the server's port, the GEN device with the
    // properties of the description, its subdevice, three tags at offsets 0 to 2.
    void MakeProject(uint16_t port, const std::string& count) {
        qrv_Object* description = catalogue.FindPluginDeviceDescription("GEN", "NewDevice");
        ASSERT_NE(description, nullptr);
        // The description belongs to the catalogue and is looked up again for the second project.
        // The edit of Count is therefore made on a copy, which JsonPtr frees on return.
        const config::JsonPtr properties(cJSON_Duplicate(reinterpret_cast<cJSON*>(description), true));
        // cJSON gives null for a lookup in a null object, so a missing properties member also ends
        // at the assertion below.
        cJSON* countMember = cJSON_GetObjectItem(cJSON_GetObjectItem(properties.get(), "properties"), "Count");
        ASSERT_NE(countMember, nullptr);
        // The replaced item is freed and the new one is owned by the tree. The value goes in as
        // text, since the rows keep their defaults as text too.
        cJSON_ReplaceItemInObject(countMember, "inival", cJSON_CreateString(count.c_str()));
        config::TreeNode* node = Add(Main(), {"Category=Bus", "NameInTree=N", "TypeNode=TCPIP", "Enabled=true",
                                              "IPAddress=127.0.0.1", "IPPort=" + std::to_string(port)});
        // PluginProperties carries the edited copy, so the Count in force at run time is the
        // project's and not the 3 compiled in as the default.
        config::TreeNode* dev =
            Add(node, {"Category=Device", "NameInTree=Dev", "Enabled=true", "TypeDevice=PLUGIN",
                       "SubTypeDevice=GEN", "DeviceID=D1", "ReadingInterval=30", "TReadingInterval=ms",
                       "AnswerTimeOut=500", "PluginProperties=" + *config::PrintJson(properties.get())});
        // The generated init compares this id with S1 before it calls subdevice_S1_init. Under
        // another id the subdevice would get no data and the close mark would show a dash.
        Add(dev, {"Category=SubDevice", "NameInTree=S1", "Level=3", "Enabled=true", "TypeDevice=PLUGIN",
                  "SubTypeDevice=GEN", "SubDeviceID=S1"});
        for (int offset = 0; offset < 3; ++offset) {
            // The set is parsed anew for each tag, so one tag's offset never leaks into the next.
            // The list taken from it is borrowed and lives as long as set does.
            const config::JsonPtr set = config::ParseJson(tag->Properties().Value("Properties"));
            cJSON* list = cJSON_GetObjectItem(set.get(), "properties");
            cJSON_ReplaceItemInObject(cJSON_GetObjectItem(list, "Offset"), "inival",
                                      cJSON_CreateString(std::to_string(offset).c_str()));
            const std::string tagSet = R"({"tag":{"name":"tag","properties":)" +
                                       *config::PrintJson(list) + "}}";
            Add(dev, {"Category=Teg", "NameInTree=R" + std::to_string(offset), "Level=3", "Enabled=true",
                      "Type=int32", "Access=ReadOnly", "PluginProperties=" + tagSet});
        }
    }

    // A tag that does not exist yet, or has no request record, gives -1 for both. That never
    // equals quality 192, so a waiting caller just goes on polling. Value and quality are read
    // under one lock and so belong to the same moment.
    std::pair<int32_t, int32_t> ValueAndQuality(const std::string& name) {
        TTeg* found = Core.Registries.FindTagByName(name);
        if (!found || !found->RequestRecord) return {-1, -1};
        win::CriticalSectionLock lock(found->RequestRecord->Lock);
        return {found->RequestRecord->ValueInt32, found->RequestRecord->Quality};
    }
    bool Good(const std::string& name, int32_t value) {
        return ValueAndQuality(name) == std::pair<int32_t, int32_t>{value, 192};
    }

    // The declaration order matters: messages comes before the services and the document that
    // point to it, the catalogue before the host built on it, and the factory before the run mode
    // that uses it.
    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    ProtocolDocument document;
    TreeNode* device = nullptr;
    TreeNode* tag = nullptr;
    TTempFolder sources;
    std::string inpout;
    drivers::TPluginCatalogue catalogue{drivers::TPluginHostServices{}};
    drivers::TPluginHost host{catalogue};
    TNodeDriverFactory factory{Runtime.Router, ProcessComPorts()};
    TRunMode run{Runtime, factory};
};

TEST_F(GeneratedPluginRunTest, TheGeneratedPluginPollsARealPeer) {
    MakeProtocol();
    ASSERT_TRUE(SaveProtocolFile(document, inpout + "qrvplugin-gen.pcf"));
    // The generator functions are called directly here, without the command that would refuse a
    // bad name, so the names are checked first. On failure the offending name is printed.
    const std::optional<std::string> unusable = FirstUnusableDeviceName(device, services);
    ASSERT_FALSE(unusable) << *unusable;
    ASSERT_FALSE(FirstUnusableTagName(RowsOf(tag)));
    WriteSources(GenerateDeviceCode(device, services), GenerateTagCode(RowsOf(tag)));
    ASSERT_EQ(Compile(inpout + "qrvplugin-gen.spl"), 0);
    EXPECT_TRUE(messages.shown.empty());

    catalogue.LoadPluginCatalogue(Data.Path());
    // GEN is the sole package in the data folder, so its index is 0.
    ASSERT_EQ(catalogue.FindPluginIndex("GEN"), 0);
    ASSERT_NE(host.GetPluginDllPath("GEN"), "");

    drivers::testing::TModbusTcpServer peer;
    // The registers hold 10, 20 and 30, all different, so a tag reading the wrong offset is
    // noticed. For offset 2 the plug-in looks at byte 9 + 2 * 2 = 13 of a 15-byte answer and
    // computes 0 * 256 + 30.
    for (int i = 0; i < 3; ++i) peer.SetRegister(i, uint16_t(10 * (i + 1)));
    MakeProject(peer.Port(), "3");
    // StartRunMode returns an error text, and an empty one means the run has started.
    ASSERT_EQ(run.StartRunMode(Tree), "");
    EXPECT_TRUE(WaitFor([&] { return Good("N.Dev.R0", 10) && Good("N.Dev.R1", 20) && Good("N.Dev.R2", 30); }, 5000))
        << ValueAndQuality("N.Dev.R0").first << " " << ValueAndQuality("N.Dev.R2").second;
    EXPECT_EQ(run.StopRunMode(5000), 0);
    // Read after the stop, since the mark is written by the plug-in's close function. A single
    // line means it closed once, with the device's Label and the subdevice's data still allocated
    // at that moment.
    EXPECT_EQ(TextFile(Source("closed")), "close plc S1\n");

    // The project's own Count: two registers read, the third tag never good.
    Tree.Clear();
    // With Count 2 the third tag's offset 2 is not below the count, so the plug-in skips it and
    // never sets its quality. The library is not rebuilt, so the change can come from the project
    // alone.
    MakeProject(peer.Port(), "2");
    // Taken before the start, so that requests of the first run do not count. More than two
    // further requests give the third tag several polls in which it could wrongly have become
    // good.
    const long before = peer.Requests();
    ASSERT_EQ(run.StartRunMode(Tree), "");
    EXPECT_TRUE(WaitFor(
        [&] { return Good("N.Dev.R0", 10) && Good("N.Dev.R1", 20) && peer.Requests() > before + 2; }, 5000));
    EXPECT_NE(ValueAndQuality("N.Dev.R2").second, 192);
    EXPECT_EQ(run.StopRunMode(5000), 0);
    // The mark file is opened for appending, so the first run's line remains and the second run
    // adds exactly one.
    EXPECT_EQ(TextFile(Source("closed")), "close plc S1\nclose plc S1\n");
}

}  // namespace
}  // namespace qrv::drivercraft::testing
