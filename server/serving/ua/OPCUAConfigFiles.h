#pragma once
// The two files the OPC UA server library reads at its start: the
// configuration file with the port and the node-set files it names, and
// the node set that puts the object "Data" below Objects. Texts are UTF-8,
// lines end with CR LF.
#include <string>
#include <vector>

namespace qrv::serving {

inline constexpr const char* kOPCUAConfigFileName = "ConfigOPCUA.xml";
inline constexpr const char* kServerNodeSetFileName = "ServerNodeSet.xml";

// The nine lines of ConfigOPCUA.xml; folder ends with "/".
std::vector<std::string> ConfigOPCUALines(const std::string& port, const std::string& folder);
// The 50 lines of ServerNodeSet.xml, without the closing UANodeSet line.
std::vector<std::string> ServerNodeSetLines();

// Writes the lines, each ended by CR LF, under a temporary name renamed
// over the file; with `byteOrderMark` the file starts with one. Throws
// std::runtime_error naming the file when it cannot be written.
void WriteLinesFile(const std::string& path, const std::vector<std::string>& lines, bool byteOrderMark);

}  // namespace qrv::serving
