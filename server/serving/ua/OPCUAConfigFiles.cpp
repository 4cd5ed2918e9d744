/*
 * Builds the texts of the library's configuration and node-set files as lists of lines, and writes
 * such lists to disk. The line builders touch no file and keep no state, so their output depends
 * on their arguments and the alias table alone. WriteLinesFile adds the line ends, which the lines
 * themselves must not carry.
 */
#include "serving/ua/OPCUAConfigFiles.h"

#include <stdexcept>
#include <system_error>

#include "win/Files.h"

namespace qrv::serving {

namespace {

std::string FileNodeSetLine(const std::string& path) { return "<FileNodeSet FullFileName=\"" + path + "\"/>"; }

// Pairs of alias name and node id, written in this order, which is not that of the ids: DateTime,
// 13, stands before String, 12. An id without "ns=" lies in namespace 0, that of OPC UA itself.
constexpr const char* kAliases[][2] = {
    {"Boolean", "i=1"},           {"SByte", "i=2"},          {"Byte", "i=3"},
    {"Int16", "i=4"},             {"UInt16", "i=5"},         {"Int32", "i=6"},
    {"UInt32", "i=7"},            {"Int64", "i=8"},          {"UInt64", "i=9"},
    {"Float", "i=10"},            {"Double", "i=11"},        {"DateTime", "i=13"},
    {"String", "i=12"},           {"ByteString", "i=15"},    {"Guid", "i=14"},
    {"XmlElement", "i=16"},       {"NodeId", "i=17"},        {"ExpandedNodeId", "i=18"},
    {"QualifiedName", "i=20"},    {"LocalizedText", "i=21"}, {"StatusCode", "i=19"},
    {"Structure", "i=22"},        {"Number", "i=26"},        {"Integer", "i=27"},
    {"UInteger", "i=28"},         {"HasComponent", "i=47"},  {"HasProperty", "i=46"},
    {"Organizes", "i=35"},        {"HasEventSource", "i=36"}, {"HasNotifier", "i=48"},
    {"HasSubtype", "i=45"},       {"HasTypeDefinition", "i=40"}, {"HasModellingRule", "i=37"},
    {"HasEncoding", "i=38"},      {"HasDescription", "i=39"},
};

}  // namespace

// The folder is joined to the file names as it stands: "/data/" gives "/data/NodeSet1.xml", but
// "/data" would give "/dataNodeSet1.xml". The port is not checked here; WriteOPCUAConfig does that
// before.
std::vector<std::string> ConfigOPCUALines(const std::string& port, const std::string& folder) {
    return {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<ServerConfig xmlns=\"./RCLServerConfig.xsd\" ServerName=\"QXUAServer\">",
        "<Trace Level=\"ERROR\" Output=\"FILE\"></Trace>",
        "<Binding  Protocol=\"TCP\" Port=\"" + port + "\" Encoding=\"Binary\"/>",
        FileNodeSetLine(folder + "NodeSet1.xml"),
        FileNodeSetLine(folder + "NodeSet2.xml"),
        FileNodeSetLine(folder + "NodeSet3.xml"),
        FileNodeSetLine(folder + kServerNodeSetFileName),
        "</ServerConfig>",
    };
}

std::vector<std::string> ServerNodeSetLines() {
    std::vector<std::string> lines = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<UANodeSet xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">",
        "<NamespaceUris>",
        "<Uri>http://opcfoundation.org/UA/GenericServer/</Uri>",
        "</NamespaceUris>",
        "<Aliases>",
    };
    // Six lines stand before the aliases and nine follow, so the 35 pairs make 50 lines; another
    // alias changes that total.
    for (const auto& [name, id] : kAliases)
        lines.push_back(std::string("<Alias Alias=\"") + name + "\">" + id + "</Alias>");
    // "ns=1" refers to the one Uri listed above, as index 0 is taken by OPC UA itself. The
    // Organizes reference is not forward: it says that i=85, the Objects folder, organizes Data.
    lines.insert(lines.end(), {
                                  "</Aliases>",
                                  "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"Data\" EventNotifier=\"1\">",
                                  "<DisplayName>Data</DisplayName>",
                                  "<References>",
                                  "<Reference ReferenceType=\"Organizes\" IsForward=\"false\">i=85</Reference>",
                                  "<Reference ReferenceType=\"HasModellingRule\">i=78</Reference>",
                                  "<Reference ReferenceType=\"HasTypeDefinition\">i=61</Reference>",
                                  "</References>",
                                  "</UAObject>",
                              });
    return lines;
}

void WriteLinesFile(const std::string& path, const std::vector<std::string>& lines, bool byteOrderMark) {
    std::string text = byteOrderMark ? "\xEF\xBB\xBF" : "";
    // The last line gets its CR LF too: "a" and "b" make 6 bytes, or 9 with the byte order mark.
    // No lines at all make an empty file or the mark alone.
    for (const std::string& line : lines) text += line + "\r\n";
    std::error_code error;
    if (!win::WriteFileAtomic(path, text, &error))
        throw std::runtime_error("Cannot write " + path + ": " + error.message());
}

}  // namespace qrv::serving
