#include <gtest/gtest.h>

#include "OPCUAFixture.h"
#include "serving/ua/OPCUAConfigFiles.h"
#include "serving/ua/OPCUAStatus.h"

namespace qrv::serving::testing {
namespace {

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "text after the last CR LF";
    return lines;
}

std::string Entry(const USStringList* list, int index) {
    const char* text = list ? static_cast<const char*>(list->Get(index)) : nullptr;
    return text ? text : "<none>";
}

class OPCUANodeSetTest : public OPCUATest {
protected:
    void BuildTags() {
        config::TreeNode* device = UADevice();
        Tag(device, "Small", "sbyte", {"Comment=Малый"});
        Tag(device, "Kept", "double", {"Access=ReadOnly", "IsHDA=true"});
        Tag(device, "Name", "string", {"Access=WriteOnly"});
        BuildRunMode();
    }
    const USStringList* Variables() { return *const_cast<TOPCUANodeSet&>(Binding.NodeSet()).Variables(); }
    const USStringList* Folders() { return *const_cast<TOPCUANodeSet&>(Binding.NodeSet()).Folders(); }
};

TEST_F(OPCUANodeSetTest, TheConfigurationFileForPort4840) {
    BuildTags();
    ASSERT_TRUE(Runtime.OPCUAConfigured);
    const auto lines = SplitCrLf(ReadWholeFile(UAFolder() + "ConfigOPCUA.xml"));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_EQ(lines[1], "<ServerConfig xmlns=\"./RCLServerConfig.xsd\" ServerName=\"QXUAServer\">");
    EXPECT_EQ(lines[2], "<Trace Level=\"ERROR\" Output=\"FILE\"></Trace>");
    EXPECT_EQ(lines[3], "<Binding  Protocol=\"TCP\" Port=\"4840\" Encoding=\"Binary\"/>");
    EXPECT_EQ(lines[4], "<FileNodeSet FullFileName=\"" + UAFolder() + "NodeSet1.xml\"/>");
    EXPECT_EQ(lines[5], "<FileNodeSet FullFileName=\"" + UAFolder() + "NodeSet2.xml\"/>");
    EXPECT_EQ(lines[6], "<FileNodeSet FullFileName=\"" + UAFolder() + "NodeSet3.xml\"/>");
    EXPECT_EQ(lines[7], "<FileNodeSet FullFileName=\"" + UAFolder() + "ServerNodeSet.xml\"/>");
    EXPECT_EQ(lines[8], "</ServerConfig>");
    EXPECT_EQ(Binding.NodeSet().PortText(), "4840");
    EXPECT_EQ(Binding.NodeSet().ConfigFolder(), UAFolder());
}

TEST_F(OPCUANodeSetTest, TheNodeSetFileHasItsFiftyLinesWhateverTheTags) {
    BuildTags();
    EXPECT_FALSE(std::filesystem::exists(UAFolder() + "ServerNodeSet.xml"));
    Binding.StartOpcUaServer();  // no library: the node set is written all the same
    const std::string text = ReadWholeFile(UAFolder() + "ServerNodeSet.xml");
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
    const auto lines = SplitCrLf(text.substr(3));
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines, ServerNodeSetLines());
    EXPECT_EQ(lines[6], "<Alias Alias=\"Boolean\">i=1</Alias>");
    EXPECT_EQ(lines[17], "<Alias Alias=\"DateTime\">i=13</Alias>");
    EXPECT_EQ(lines[40], "<Alias Alias=\"HasDescription\">i=39</Alias>");
    EXPECT_EQ(lines[42], "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"Data\" EventNotifier=\"1\">");
    EXPECT_EQ(lines[45], "<Reference ReferenceType=\"Organizes\" IsForward=\"false\">i=85</Reference>");
    EXPECT_EQ(lines[49], "</UAObject>");
    EXPECT_EQ(text.find("</UANodeSet>"), std::string::npos);
}

TEST_F(OPCUANodeSetTest, NothingIsWrittenUnlessARunModeBuildMayStartOPCUA) {
    struct Case {
        const char* why;
        std::vector<std::string> main;
        bool runBuild;
    };
    const Case cases[] = {
        {"port 0", {"OPCUAEnable=true", "OPCUAPort=0"}, true},
        {"switched off", {"OPCUAEnable=false", "OPCUAPort=4840"}, true},
        {"design mode", {"OPCUAEnable=true", "OPCUAPort=4840"}, false},
    };
    for (const Case& c : cases) {
        Tree.Clear();
        Tag(Device(c.main), "T", "int32");
        Core.Shell.StartActionDisabled = c.runBuild;
        Threads.clear();
        BuildRun();
        Core.Shell.StartActionDisabled = false;
        EXPECT_FALSE(Runtime.OPCUAConfigured) << c.why;
        EXPECT_FALSE(std::filesystem::exists(UAFolder() + "ConfigOPCUA.xml")) << c.why;
        EXPECT_EQ(Core.Registries.FindUANode("N.D.T"), nullptr) << c.why;
        EXPECT_EQ(Tree.GetFirst()->Child(0)->Child(0)->Child(0)->Properties().IndexOfName("NodeId"), -1) << c.why;
        EXPECT_EQ(Binding.NodeSet().PortText(), "0") << c.why;
    }
}

TEST_F(OPCUANodeSetTest, APortOutsideOneTo65535IsRefusedWithAnError) {
    for (const char* port : {"65536", "-1"}) {
        Tree.Clear();
        Tag(Device({"OPCUAEnable=true", std::string("OPCUAPort=") + port}), "T", "int32");
        Runtime.Router.CreateMessageLists();
        BuildRunMode();
        EXPECT_FALSE(Runtime.OPCUAConfigured) << port;
        EXPECT_FALSE(std::filesystem::exists(UAFolder() + "ConfigOPCUA.xml")) << port;
        const auto lines = Runtime.Router.IncomingLines(MessageListKind::Main);
        ASSERT_EQ(lines.size(), 1u) << port;
        EXPECT_NE(lines[0].Text.find(std::string("Server:OPC UA port \"") + port + "\" is not a number"),
                  std::string::npos)
            << lines[0].Text;
        Runtime.Router.FreeMessageLists();
    }
    Tree.Clear();
    Tag(Device({"OPCUAEnable=true", "OPCUAPort=65535"}), "T", "int32");
    BuildRunMode();
    EXPECT_TRUE(Runtime.OPCUAConfigured);
}

TEST_F(OPCUANodeSetTest, TheBuilderDescribesFoldersAndVariables) {
    BuildTags();
    const USStringList* folders = Folders();
    ASSERT_NE(folders, nullptr);
    ASSERT_EQ(folders->Count, 10);
    const std::vector<std::string> node = {Entry(folders, 0), Entry(folders, 1), Entry(folders, 2),
                                           Entry(folders, 3), Entry(folders, 4)};
    EXPECT_EQ(node, (std::vector<std::string>{"ns=1;i=2", "ns=1;i=1", "N", "N", "N"}));
    const std::vector<std::string> device = {Entry(folders, 5), Entry(folders, 6), Entry(folders, 7)};
    EXPECT_EQ(device, (std::vector<std::string>{"ns=1;i=3", "ns=1;i=2", "D"}));
    for (int i = 0; i < folders->Count; ++i) EXPECT_EQ(folders->Items[i]->Value, 0) << i;

    const USStringList* variables = Variables();
    ASSERT_NE(variables, nullptr);
    ASSERT_EQ(variables->Count, 30);
    std::vector<std::string> small;
    for (int i = 0; i < 10; ++i) small.push_back(Entry(variables, i));
    EXPECT_EQ(small, (std::vector<std::string>{"ns=1;s=N.D.Small", "ns=1;i=3", "Small", "Small", "Малый", "Int32",
                                               "3", "3", "false", "1"}));
    EXPECT_EQ(reinterpret_cast<_ZaprosFT*>(variables->Items[9]->Value), &Record("Small"));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(variables->Items[i]->Value, 0) << i;
    EXPECT_EQ(Entry(variables, 14), "Kept") << "an empty comment gives the name";
    EXPECT_EQ(Entry(variables, 15), "Double");
    EXPECT_EQ(Entry(variables, 16), "5");
    EXPECT_EQ(Entry(variables, 17), "5");
    EXPECT_EQ(Entry(variables, 18), "true");
    EXPECT_EQ(Entry(variables, 25), "String");
    EXPECT_EQ(Entry(variables, 26), "2");

    EXPECT_EQ(Core.Registries.FindUANode("N.D.Kept"), TagOf("Kept"));
    config::TreeNode* tag = Tree.GetFirst()->Child(0)->Child(0)->Child(1);
    EXPECT_EQ(tag->Properties().Value("NodeId"), "N.D.Kept");
    EXPECT_EQ(Runtime.Lists.Bindings[size_t(TagOf("Kept")->ViewIndex)].NodeIdText, "N.D.Kept");
    EXPECT_EQ(Tree.GetFirst()->Properties().Value("OPCUAWatchdogPeriod"), "5000");
}

TEST_F(OPCUANodeSetTest, EveryBuildNumbersFromTwoAndAStopFreesTheLists) {
    BuildTags();
    BuildRunMode();
    EXPECT_EQ(Entry(Folders(), 0), "ns=1;i=2");
    EXPECT_EQ(Folders()->Count, 10);
    Binding.StopOpcUaServer();
    EXPECT_EQ(Folders(), nullptr);
    EXPECT_EQ(Variables(), nullptr);
    std::filesystem::remove(UAFolder() + "ServerNodeSet.xml");
    Binding.StartOpcUaServer();
    EXPECT_FALSE(std::filesystem::exists(UAFolder() + "ServerNodeSet.xml")) << "no body after a stop";
}

TEST(OPCUANames, TypesAccessAndNodeIdentifiers) {
    const std::pair<const char*, const char*> types[] = {
        {"bool", "Boolean"}, {"sbyte", "Int32"},   {"byte", "Int32"},     {"int16", "Int16"},
        {"uint16", "UInt16"}, {"int32", "Int32"},  {"uint32", "UInt32"},  {"int64", "Int64"},
        {"uint64", "UInt64"}, {"float", "Float"},  {"double", "Double"},  {"string", "String"},
        {"bytestring", "ByteString"}, {"datetime", "DateTime"}, {"", "Int32"},
    };
    for (const auto& [type, name] : types) EXPECT_STREQ(UADataTypeName(type), name) << type;
    EXPECT_EQ(UAAccessLevel("ReadWrite", false), 3);
    EXPECT_EQ(UAAccessLevel("ReadOnly", true), 5);
    EXPECT_EQ(UAAccessLevel("WriteOnly", true), 6);
    EXPECT_EQ(UANodeIdentifier("Node1.Dev1.T1"), "ns=1;s=Node1.Dev1.T1");
    EXPECT_EQ(UANodeIdentifier("i=2259"), "i=2259");
    EXPECT_EQ(UANodeIdentifier("X"), "ns=1;s=X");
    EXPECT_EQ(UANodeIdentifier(""), "ns=1;s=");
}

TEST(OPCUANames, QualityToStatus) {
    const std::pair<int32_t, uint32_t> cases[] = {
        {192, 0},           {0xFFFE, 0x808D0000}, {20, 0x808D0000}, {193, 0},          {0, 0x80000000},
        {4, 0x80890000},    {8, 0x808A0000},      {12, 0x808B0000}, {16, 0x808C0000},  {24, 0x80310000},
        {28, 0x808D0000},   {32, 0x80320000},     {64, 0x40000000}, {68, 0x40900000},  {80, 0x40930000},
        {84, 0x40940000},   {88, 0x40950000},     {216, 0x00960000}, {219, 0x00960000}, {72, 0},
        {0xFFFF, 0},
    };
    for (const auto& [quality, status] : cases) EXPECT_EQ(QualityToUAStatus(quality), status) << quality;
}

}  // namespace
}  // namespace qrv::serving::testing
