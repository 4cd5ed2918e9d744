#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ServerFiles.h"
#include "library/ConfigFile.h"
#include "library/NodeLists.h"
#include "library/NodeSetReader.h"
#include "server/Namespace0.h"

using namespace opcua;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class ServerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (std::filesystem::temp_directory_path() / ("qrv-nodeset-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::create_directories(folder_);
        WriteServerFiles(folder_, 4840);
        BuildNamespace0(space_, ServerIdentity{});
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string folder_;
    AddressSpace space_;
};

TEST_F(ServerFilesTest, ConfigGivesPortAndNodeSetsInOrder) {
    LibraryConfig cfg = ReadConfigFile(folder_ + "ConfigOPCUA.xml");
    EXPECT_EQ(cfg.port, 4840);
    ASSERT_EQ(cfg.nodeSetFiles.size(), 4u);
    EXPECT_EQ(cfg.nodeSetFiles[0], folder_ + "NodeSet1.xml");
    EXPECT_EQ(cfg.nodeSetFiles[3], folder_ + "ServerNodeSet.xml");
}

TEST(ConfigText, WindowsPathsAndBadPorts) {
    LibraryConfig cfg = ParseConfigText(
        "<ServerConfig><Binding  Protocol=\"TCP\" Port=\"55000\" Encoding=\"Binary\"/>"
        "<FileNodeSet FullFileName=\".\\NodeSet1.xml\"/></ServerConfig>");
    EXPECT_EQ(cfg.port, 55000);
    EXPECT_EQ(cfg.nodeSetFiles.at(0), "./NodeSet1.xml");
    EXPECT_EQ(ResolveNodeSetPath("/cfg/", cfg.nodeSetFiles[0]), "/cfg/NodeSet1.xml");
    for (const char* bad : {"<Binding Port=\"0\"/>", "<Binding Port=\"70000\"/>", "<Binding Port=\"12a\"/>", "<x/>"})
        EXPECT_THROW(ParseConfigText(bad), std::runtime_error) << bad;
}

TEST_F(ServerFilesTest, ServerNodeSetWithoutClosingTagGivesDataBelowObjects) {
    std::string text = ReadAll(folder_ + "ServerNodeSet.xml");
    ASSERT_EQ(text.find("</UANodeSet>"), std::string::npos);
    std::vector<std::string> namespaces = {"http://opcfoundation.org/UA/"};
    NodeSetResult r = ReadNodeSet(text, space_, namespaces);
    EXPECT_EQ(r.nodes, 1u);
    EXPECT_TRUE(r.warnings.empty());
    ASSERT_EQ(namespaces.size(), 2u);
    EXPECT_EQ(namespaces[1], "http://opcfoundation.org/UA/GenericServer/");
    const UaNode* data = space_.Find(NodeId(1, 1));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->browseName.name, "Data");
    EXPECT_EQ(data->eventNotifier, 1);
    EXPECT_EQ(space_.TypeDefinition(*data), NodeId(0, 61));
    const UaNode* objects = space_.Find(NodeId(0, 85));
    bool organized = false;
    for (const auto& ref : objects->references)
        organized |= ref.isForward && ref.target == NodeId(1, 1) && ref.typeId == NodeId(0, 35);
    EXPECT_TRUE(organized);
}

TEST_F(ServerFilesTest, NodeListsBuildFoldersAndVariables) {
    std::vector<std::string> namespaces = {"http://opcfoundation.org/UA/"};
    ReadNodeSet(ReadAll(folder_ + "ServerNodeSet.xml"), space_, namespaces);
    NodeListsFixture lists;
    NodeListResult f = AddFolderList(lists.folders.get(), space_);
    NodeListResult v = AddVariableList(lists.variables.get(), space_);
    EXPECT_EQ(f.folders, 2u);
    EXPECT_EQ(v.variables, 3u);
    EXPECT_TRUE(f.warnings.empty());
    const UaNode* t1 = space_.Find(NodeId(1, std::string("Node1.Dev1.T1")));
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->dataType, NodeId(0, 11));
    EXPECT_EQ(t1->accessLevel, 7);
    EXPECT_TRUE(t1->historizing);
    EXPECT_EQ(t1->tagName, "Node1.Dev1.T1");
    EXPECT_EQ(t1->description.text, "T1 comment");
    EXPECT_EQ(space_.FindByHandle(1), t1);
}

TEST(NodeLists, DataTypeNamesOfTheList) {
    EXPECT_EQ(DataTypeOfName("Boolean"), 1u);
    EXPECT_EQ(DataTypeOfName("ByteString"), 15u);
    EXPECT_EQ(DataTypeOfName("DateTime"), 13u);
    EXPECT_EQ(DataTypeOfName("whatever"), 6u);
}

TEST(NodeLists, ShortOrBrokenListsAreSkipped) {
    AddressSpace space;
    BuildNamespace0(space, ServerIdentity{});
    USStringList vars;
    for (const char* t : {"ns=1;i=5", "ns=1;i=3", "x", "x", "x", "Int32", "1", "1", "false", "1"}) vars.Add(t, 0);
    vars.Add("ns=1;s=Half", 0);  // an incomplete second variable
    NodeListResult r = AddVariableList(&vars, space);
    EXPECT_EQ(r.variables, 0u);
    EXPECT_EQ(vars.Items[0]->Value, -1);
    EXPECT_EQ(r.warnings.size(), 1u);
}

}  // namespace
