#include "ServerFiles.h"

#include <fstream>
#include <vector>

#include "support/FreeLoopbackPort.h"

namespace {

void WriteLines(const std::string& path, const std::vector<std::string>& lines, bool bom) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (bom) f << "\xEF\xBB\xBF";
    for (const auto& l : lines) f << l << "\r\n";
}

void AddFolder(USStringList& list, int number, int parent, const std::string& name) {
    list.Add(("ns=1;i=" + std::to_string(number)).c_str(), 0);
    list.Add(("ns=1;i=" + std::to_string(parent)).c_str(), 0);
    list.Add(name.c_str(), 0);
    list.Add(name.c_str(), 0);
    list.Add(name.c_str(), 0);
}

void AddVariable(USStringList& list, const std::string& full, const std::string& own, int parent,
                 const std::string& type, int access, bool historized) {
    list.Add(("ns=1;s=" + full).c_str(), 0);
    list.Add(("ns=1;i=" + std::to_string(parent)).c_str(), 0);
    list.Add(own.c_str(), 0);
    list.Add(own.c_str(), 0);
    list.Add((own + " comment").c_str(), 0);
    list.Add(type.c_str(), 0);
    list.Add(std::to_string(access).c_str(), 0);
    list.Add(std::to_string(access).c_str(), 0);
    list.Add(historized ? "true" : "false", 0);
    list.Add(std::to_string(parent - 2).c_str(), 0);
}

}  // namespace

void WriteServerFiles(const std::string& folder, int port) {
    WriteLines(folder + "ConfigOPCUA.xml",
               {"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                "<ServerConfig xmlns=\"./RCLServerConfig.xsd\" ServerName=\"QXUAServer\">",
                "<Trace Level=\"ERROR\" Output=\"FILE\"></Trace>",
                "<Binding  Protocol=\"TCP\" Port=\"" + std::to_string(port) + "\" Encoding=\"Binary\"/>",
                "<FileNodeSet FullFileName=\"" + folder + "NodeSet1.xml\"/>",
                "<FileNodeSet FullFileName=\"" + folder + "NodeSet2.xml\"/>",
                "<FileNodeSet FullFileName=\"" + folder + "NodeSet3.xml\"/>",
                "<FileNodeSet FullFileName=\"" + folder + "ServerNodeSet.xml\"/>", "</ServerConfig>"},
               false);
    std::vector<std::string> set = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<UANodeSet xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">",
        "<NamespaceUris>", "<Uri>http://opcfoundation.org/UA/GenericServer/</Uri>", "</NamespaceUris>", "<Aliases>"};
    const char* aliases[][2] = {
        {"Boolean", "i=1"},        {"SByte", "i=2"},           {"Byte", "i=3"},           {"Int16", "i=4"},
        {"UInt16", "i=5"},         {"Int32", "i=6"},           {"UInt32", "i=7"},         {"Int64", "i=8"},
        {"UInt64", "i=9"},         {"Float", "i=10"},          {"Double", "i=11"},        {"DateTime", "i=13"},
        {"String", "i=12"},        {"ByteString", "i=15"},     {"Guid", "i=14"},          {"XmlElement", "i=16"},
        {"NodeId", "i=17"},        {"ExpandedNodeId", "i=18"}, {"QualifiedName", "i=20"}, {"LocalizedText", "i=21"},
        {"StatusCode", "i=19"},    {"Structure", "i=22"},      {"Number", "i=26"},        {"Integer", "i=27"},
        {"UInteger", "i=28"},      {"HasComponent", "i=47"},   {"HasProperty", "i=46"},   {"Organizes", "i=35"},
        {"HasEventSource", "i=36"}, {"HasNotifier", "i=48"},   {"HasSubtype", "i=45"},    {"HasTypeDefinition", "i=40"},
        {"HasModellingRule", "i=37"}, {"HasEncoding", "i=38"}, {"HasDescription", "i=39"}};
    for (const auto& a : aliases) set.push_back(std::string("<Alias Alias=\"") + a[0] + "\">" + a[1] + "</Alias>");
    for (const char* l :
         {"</Aliases>", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"Data\" EventNotifier=\"1\">",
          "<DisplayName>Data</DisplayName>", "<References>",
          "<Reference ReferenceType=\"Organizes\" IsForward=\"false\">i=85</Reference>",
          "<Reference ReferenceType=\"HasModellingRule\">i=78</Reference>",
          "<Reference ReferenceType=\"HasTypeDefinition\">i=61</Reference>", "</References>", "</UAObject>"})
        set.push_back(l);
    WriteLines(folder + "ServerNodeSet.xml", set, true);
}

NodeListsFixture::NodeListsFixture() {
    AddFolder(*folders, 2, 1, "Node1");
    AddFolder(*folders, 3, 2, "Dev1");
    AddVariable(*variables, "Node1.Dev1.T1", "T1", 3, "Double", 3 + 4, true);
    AddVariable(*variables, "Node1.Dev1.Flag", "Flag", 3, "Boolean", 1, false);
    AddVariable(*variables, "Node1.Dev1.Name", "Name", 3, "String", 3, false);
    folderList = folders.get();
    variableList = variables.get();
}

int FreePort() { return qrvtest::FreeLoopbackPort(); }
